/*
 * Checks how a zoom gesture decides which point a run of events zooms towards. Each case replays
 * events with made-up times and aims, and compares the target after every one. A last test covers
 * the flag that marks the start of a pinch.
 */
#include "ZoomGesture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessivo {

namespace {

using namespace std::chrono_literals;
using Clock = ZoomGesture::Clock;

struct ZoomEvent {
    Clock::duration after; // since the previous event
    QPointF aimed;
    bool gestureBegins;
    QPointF target;
};

struct BurstCase {
    const char* name;
    std::vector<ZoomEvent> events;
};

void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

class ZoomBurstTest : public ::testing::TestWithParam<BurstCase> {};

// A run of zoom events keeps drifting to where it started unless it pauses
// or the pointer jumps.
TEST_P(ZoomBurstTest, RunOfZoomEventsKeepsItsFirstAim) {
    ZoomGesture gesture;
    // Time is advanced by hand from the clock's epoch, so the pauses cost no real waiting.
    Clock::time_point now{};
    int index = 0;
    for (const ZoomEvent& event : GetParam().events) {
        now += event.after;
        gesture.wheelTurned(event.gestureBegins);
        const QPointF target = gesture.targetFor(event.aimed, event.gestureBegins, now);
        EXPECT_EQ(target, event.target) << "event " << index++;
    }
}

// A 100 ms gap with the aim at most 0.08 from the first keeps the old target; a 300 ms gap, or a
// move of 0.15, takes the new aim.
const BurstCase kBursts[] = {
    {"quick and close",
     {{0ms, {0.5, 0.5}, false, {0.5, 0.5}},
      {100ms, {0.55, 0.5}, false, {0.5, 0.5}},
      {100ms, {0.5, 0.58}, false, {0.5, 0.5}}}},
    {"pause", {{0ms, {0.5, 0.5}, false, {0.5, 0.5}}, {300ms, {0.55, 0.5}, false, {0.55, 0.5}}}},
    {"jump", {{0ms, {0.5, 0.5}, false, {0.5, 0.5}}, {100ms, {0.65, 0.5}, false, {0.65, 0.5}}}},
    {"trackpad touch, then close",
     {{0ms, {0.5, 0.5}, true, {0.5, 0.5}}, {100ms, {0.55, 0.55}, false, {0.5, 0.5}}}},
};

INSTANTIATE_TEST_SUITE_P(Values, ZoomBurstTest, ::testing::ValuesIn(kBursts));

TEST(ZoomGesture, OnlyTheFirstPinchEventBeginsAGesture) {
    ZoomGesture gesture;
    EXPECT_FALSE(gesture.takePinchBegin());
    gesture.pinchBegins();
    EXPECT_TRUE(gesture.takePinchBegin());
    // Taking the flag clears it, so a second take finds nothing.
    EXPECT_FALSE(gesture.takePinchBegin());
}

} // namespace

} // namespace tessivo

#include "SubjectCleanup.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessivo {

namespace {

// Marks cover the top-left pixel of their row's area only, so that a piece
// is judged by touching a mark rather than by being covered by one.
enum class Mark { None, Keep, Remove, Both };

// One area of a scene, painted in table order, and what it must come out as
// with and without the scene's keep marks.
struct Area {
    const char* what;
    cv::Rect rect;
    uchar drawn;
    Mark mark;
    uchar withKeepMarks;
    uchar withoutKeepMarks;
};

struct Scene {
    cv::Mat kept, keepMarks, removeMarks;
    cv::Mat owner; // index of the row that painted each pixel last, kNoRow for none
};

constexpr uchar kNoRow = 255;

Scene paint(const cv::Size& size, const std::vector<Area>& rows, bool keepMarks) {
    Scene scene{cv::Mat::zeros(size, CV_8UC1), cv::Mat::zeros(size, CV_8UC1),
                cv::Mat::zeros(size, CV_8UC1), cv::Mat(size, CV_8UC1, cv::Scalar(kNoRow))};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Area& row = rows[i];
        scene.kept(row.rect).setTo(row.drawn);
        scene.owner(row.rect).setTo(int(i));
        const cv::Point corner = row.rect.tl();
        if (keepMarks && (row.mark == Mark::Keep || row.mark == Mark::Both))
            scene.keepMarks.at<uchar>(corner) = 255;
        if (row.mark == Mark::Remove || row.mark == Mark::Both)
            scene.removeMarks.at<uchar>(corner) = 255;
    }
    return scene;
}

// Where a scene is drawn: `scale` times larger, then moved by `offset`.
struct Placement {
    int scale = 1;
    cv::Point offset;

    cv::Rect operator()(const cv::Rect& rect) const {
        // A single pixel stays one.
        const auto side = [this](int length) { return length == 1 ? 1 : length * scale; };
        return {rect.tl() * scale + offset, cv::Size(side(rect.width), side(rect.height))};
    }
};

// Cleans the scene up and checks every pixel: each against the row that
// painted it last, the rest against the background staying removed.
void expectCleanedUp(const cv::Size& size, std::vector<Area> rows, bool keepMarks,
                     const Placement& placement = {}) {
    for (Area& row : rows)
        row.rect = placement(row.rect);
    const cv::Size canvas(size.width * placement.scale + placement.offset.x,
                          size.height * placement.scale + placement.offset.y);
    Scene scene = paint(canvas, rows, keepMarks);
    cleanUpSubject(scene.kept, scene.keepMarks, scene.removeMarks);
    for (size_t i = 0; i <= rows.size(); ++i) {
        const bool background = i == rows.size();
        const uchar expected = background  ? 0
                               : keepMarks ? rows[i].withKeepMarks
                                           : rows[i].withoutKeepMarks;
        const cv::Mat mine = scene.owner == (background ? kNoRow : int(i));
        const cv::Mat wrong = (scene.kept != expected) & mine;
        EXPECT_EQ(cv::countNonZero(wrong), 0)
            << (background ? "background" : rows[i].what) << " should be " << int(expected)
            << (keepMarks ? " with keep marks" : " without keep marks") << ", scale "
            << placement.scale << ", offset " << placement.offset;
    }
}

// A 200 x 150 scene. The subject: a body with a handle whose opening is a
// real gap. Its longer side is 115, so "far" is beyond 23 pixels; its area
// is about 8100, so a speck is below about 160 pixels and a hole below 81.
// The keep-marked bits in two corners must not make it wider.
const std::vector<Area> kScene = {
    {"body", {30, 30, 80, 90}, 255, Mark::Keep, 255, 255},
    {"handle", {110, 45, 35, 60}, 255, Mark::None, 255, 255},
    {"opening of the handle", {116, 51, 23, 48}, 0, Mark::None, 0, 0},
    {"small hole", {45, 45, 3, 3}, 0, Mark::None, 255, 255},
    {"hole above the share of the subject", {45, 70, 10, 10}, 0, Mark::None, 0, 0},
    {"small hole touching a remove mark", {80, 45, 3, 3}, 0, Mark::Remove, 0, 0},
    {"notch in the subject's lowest edge", {90, 117, 3, 3}, 0, Mark::None, 0, 0},
    {"remove mark on the body", {60, 100, 1, 1}, 255, Mark::Remove, 0, 0},
    {"pixel marked both ways", {70, 110, 1, 1}, 255, Mark::Both, 0, 0},
    {"keep mark on the background", {190, 5, 1, 1}, 0, Mark::Keep, 255, 0},
    {"small far speck", {180, 10, 3, 3}, 255, Mark::None, 0, 0},
    {"small near speck", {30, 24, 3, 3}, 255, Mark::None, 0, 255},
    {"large near piece", {150, 60, 14, 14}, 255, Mark::None, 255, 255},
    {"large far piece", {170, 120, 14, 14}, 255, Mark::None, 0, 255},
    {"small far keep-marked piece", {5, 5, 4, 4}, 255, Mark::Keep, 255, 0},
};

} // namespace

// Also six times larger, where distances are measured on a coarser grid, and
// away from the image's corner, where they are measured on a crop.
const Placement kPlacements[] = {{1, {}}, {6, {}}, {1, {200, 150}}};

TEST(SubjectCleanup, KeepMarksSayWhatTheSubjectIs) {
    for (const Placement& placement : kPlacements)
        expectCleanedUp({200, 150}, kScene, true, placement);
}

TEST(SubjectCleanup, WithoutKeepMarksOnlySmallFarSpecksGo) {
    for (const Placement& placement : kPlacements)
        expectCleanedUp({200, 150}, kScene, false, placement);
}

TEST(SubjectCleanup, HolesInALargeSubjectAreBoundedInPixels) {
    // About 621 000 subject pixels: one percent would fill the 70 x 70 hole.
    const std::vector<Area> rows = {
        {"subject", {0, 0, 900, 700}, 255, Mark::None, 255, 255},
        {"hole below the pixel bound", {100, 100, 60, 60}, 0, Mark::None, 255, 255},
        {"hole above the pixel bound", {300, 300, 70, 70}, 0, Mark::None, 0, 0},
        {"small notch in the border", {0, 350, 3, 3}, 0, Mark::None, 0, 0},
    };
    expectCleanedUp({900, 700}, rows, false);
}

TEST(SubjectCleanup, EmptyAndFullMasksStayAsTheyAre) {
    for (uchar value : {uchar(0), uchar(255)}) {
        const std::vector<Area> rows = {
            {"everything", {0, 0, 40, 30}, value, Mark::None, value, value}};
        expectCleanedUp({40, 30}, rows, false);
    }
}

} // namespace tessivo

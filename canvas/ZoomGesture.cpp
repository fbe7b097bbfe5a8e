#include "ZoomGesture.h"

#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace tessivo {

using namespace std::chrono_literals;

namespace {

// Wheel deltas are counted in the units of a classic wheel line. One notch
// (120 eighths of a degree) counts 5 of them: a zoom step of 0.1, and a pan
// of 1 % to 5 % of the image depending on the zoom.
constexpr double kDeltaPerNotch = 5.0;
constexpr double kEighthsPerNotch = 120.0;
// Trackpads report pixels; about ten make one line.
constexpr double kPixelsPerDelta = 10.0;
constexpr double kZoomDeltaDivisor = 50.0;
constexpr double kPanDeltaDivisor = 500.0;

// Zoom events closer than this, aiming at about the same point, belong to
// one gesture and keep drifting to the point it started at.
constexpr auto kZoomBurst = 250ms;
constexpr double kTargetJump = 0.1;

} // namespace

QPointF ZoomGesture::wheelDelta(const QWheelEvent& event) {
    if (!event.pixelDelta().isNull())
        return QPointF(event.pixelDelta()) / kPixelsPerDelta;
    return QPointF(event.angleDelta()) / kEighthsPerNotch * kDeltaPerNotch;
}

double ZoomGesture::zoomLines(const QWheelEvent& event, const QPointF& delta) {
    return event.inverted() ? -delta.y() : delta.y();
}

double ZoomGesture::zoomDelta(const QWheelEvent& event, const QPointF& delta) {
    return zoomLines(event, delta) / kZoomDeltaDivisor;
}

QPointF ZoomGesture::panStep(const QPointF& delta, double scale) {
    return delta * ((scale + 1.0) / kPanDeltaDivisor);
}

void ZoomGesture::wheelTurned(bool gestureBegins) {
    if (_lastZoomDate)
        _gesture = false;
    if (gestureBegins)
        _gesture = true;
}

bool ZoomGesture::takePinchBegin() {
    return std::exchange(_pinchBegins, false);
}

QPointF ZoomGesture::targetFor(const QPointF& aimed, bool gestureBegins, Clock::time_point now) {
    if (gestureBegins || !_gesture) {
        if (!_lastZoomDate || now - *_lastZoomDate > kZoomBurst ||
            std::abs(aimed.x() - _target.x()) > kTargetJump ||
            std::abs(aimed.y() - _target.y()) > kTargetJump)
            _target = aimed;
        _lastZoomDate = now;
    }
    return _target;
}

} // namespace tessivo

#pragma once

#include <QPointF>

#include <chrono>
#include <optional>

class QWheelEvent;

namespace tessivo {

// Turns wheel turns, trackpad scrolls and pinches into zoom and pan steps,
// and remembers the anchor a run of zoom events drifts towards.
class ZoomGesture {
public:
    using Clock = std::chrono::steady_clock;

    // The event's movement in classic wheel lines, signed as Qt reports it: y
    // is positive for a wheel turned away from the user.
    static QPointF wheelDelta(const QWheelEvent& event);
    // The wheel lines of `delta` that zoom in (negative: out).
    static double zoomLines(const QWheelEvent& event, const QPointF& delta);
    // The change of scale for a wheel event moving `delta` lines.
    static double zoomDelta(const QWheelEvent& event, const QPointF& delta);
    // The pan, in image fractions, for `delta` lines at `scale`.
    static QPointF panStep(const QPointF& delta, double scale);

    // A wheel zoom event arrives; `gestureBegins` for a trackpad touch.
    void wheelTurned(bool gestureBegins);
    void pinchBegins() { _pinchBegins = true; }
    // Whether this pinch event is the first of its gesture.
    bool takePinchBegin();
    // The anchor to drift to for a zoom event aimed at `aimed` at `now`.
    // Events of one gesture, or close in time and aim, keep the first aim.
    QPointF targetFor(const QPointF& aimed, bool gestureBegins, Clock::time_point now);

private:
    QPointF _target;
    std::optional<Clock::time_point> _lastZoomDate;
    bool _gesture = false;
    bool _pinchBegins = false;
};

} // namespace tessivo

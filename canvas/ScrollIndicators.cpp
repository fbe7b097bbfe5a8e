#include "ScrollIndicators.h"

#include "CanvasGeometry.h"

#include <QPainter>
#include <QTimer>

namespace tessivo {

using namespace std::chrono_literals;

namespace {

constexpr double kScrollBarInset = 3.0;
constexpr double kScrollBarThickness = 5.0;
constexpr double kScrollBarEndMargin = 8.0;
constexpr double kScrollBarRadius = 2.5;
constexpr auto kScrollBarIdle = 100ms;

struct BarSpan {
    double length;
    double position; // from the start of the view, before the end margins
};

// One scroll indicator along a view side of `side`, for a displayed image
// of `length` whose unscaled frame is centred by `offset`; `room` is the
// view's length less the image's.
BarSpan scrollBarSpan(double side, double length, double anchor, double offset, double room) {
    const double r = offset != 0.0 ? (room - offset) / length * anchor : 0.0;
    const double barLength = side * side / length;
    return {barLength, (r + anchor) * (side - barLength)};
}

// The frame and the antialiased fringe around it.
QRect repaintRect(const QRectF& frame) {
    return frame.toAlignedRect().adjusted(-1, -1, 1, 1);
}

} // namespace

ScrollIndicators::ScrollIndicators(QObject* parent) : QObject(parent), _timer(new QTimer(this)) {
    _timer->setInterval(kScrollBarIdle);
    connect(_timer, &QTimer::timeout, this, &ScrollIndicators::hideWhenIdle);
}

void ScrollIndicators::showForGeometry(const CanvasGeometry& geometry) {
    const QRectF tr = geometry.transformRect();
    const QRectF vis = geometry.visibleRect();
    const QPointF offset = geometry.contentOffset();
    const QPointF a = geometry.anchorPoint();
    const QSizeF image = geometry.imageSize();
    const double bw = geometry.viewportSize().width();
    const double bh = geometry.viewportSize().height();
    const bool horizontal = tr.width() > vis.width();
    const bool vertical = tr.height() > vis.height();
    if (horizontal) {
        const BarSpan span =
            scrollBarSpan(bw, tr.width(), a.x(), offset.x(), vis.width() - image.width());
        const double x = span.position + kScrollBarEndMargin - 2.0 * kScrollBarEndMargin * a.x();
        setIndicator(_horizontal, QRectF(x, bh - kScrollBarInset - kScrollBarThickness, span.length,
                                         kScrollBarThickness));
    }
    if (vertical) {
        const BarSpan span =
            scrollBarSpan(bh, tr.height(), a.y(), offset.y(), vis.height() - image.height());
        // The anchor counts from the bottom, the view from the top.
        const double y = bh + kScrollBarEndMargin - 2.0 * kScrollBarEndMargin * (1.0 - a.y()) -
                         span.length - span.position;
        setIndicator(_vertical, QRectF(bw - kScrollBarInset - kScrollBarThickness, y,
                                       kScrollBarThickness, span.length));
    }
    if (horizontal || vertical)
        restartIdleTimer();
}

void ScrollIndicators::setIndicator(Indicator& indicator, const QRectF& frame) {
    emit needsDisplay(repaintRect(indicator.frame));
    indicator.frame = frame;
    indicator.shown = true;
    emit needsDisplay(repaintRect(frame));
}

void ScrollIndicators::restartIdleTimer() {
    _date = Clock::now();
    if (!_timer->isActive())
        _timer->start();
}

void ScrollIndicators::hideWhenIdle() {
    if (Clock::now() - _date <= kScrollBarIdle)
        return;
    _timer->stop();
    for (Indicator* indicator : {&_horizontal, &_vertical}) {
        indicator->shown = false;
        emit needsDisplay(repaintRect(indicator->frame));
    }
}

void ScrollIndicators::draw(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1.0));
    painter.setBrush(Qt::lightGray);
    for (const Indicator* indicator : {&_horizontal, &_vertical}) {
        if (indicator->shown)
            painter.drawRoundedRect(indicator->frame.adjusted(0.5, 0.5, -0.5, -0.5),
                                    kScrollBarRadius, kScrollBarRadius);
    }
    painter.restore();
}

} // namespace tessivo

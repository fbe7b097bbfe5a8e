#include "ScrollIndicators.h"

#include "CanvasGeometry.h"

#include <QPainter>

#include <utility>

namespace tessivo {

namespace {

constexpr double kScrollBarInset = 3.0;
constexpr double kScrollBarThickness = 5.0;
constexpr double kScrollBarEndMargin = 8.0;
constexpr double kScrollBarRadius = 2.5;

struct BarSpan {
    double length;
    double position; // from the start of the view, before the end margins
};

// One scroll indicator along a view side of `side`, for a displayed image
// of `length`; `shift` moves it on beyond where the anchor puts it, as a
// share of its travel.
BarSpan scrollBarSpan(double side, double length, double anchor, double shift) {
    const double barLength = side * side / length;
    return {barLength, (anchor + shift) * (side - barLength)};
}

// The frame and the antialiased fringe around it.
QRect repaintRect(const QRectF& frame) {
    return frame.toAlignedRect().adjusted(-1, -1, 1, 1);
}

} // namespace

ScrollIndicators::ScrollIndicators(QObject* parent) : QObject(parent) {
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
    // An image centred in the view at its own size pushes a bar on towards
    // the right or the top end, the further the nearer the anchor is to it.
    const QPointF room(vis.width() - image.width(), vis.height() - image.height());
    const QPointF push(offset.x() != 0.0 ? (room.x() - offset.x()) / tr.width() : 0.0,
                       offset.y() != 0.0 ? (room.y() - offset.y()) / tr.height() : 0.0);
    if (horizontal) {
        const BarSpan span = scrollBarSpan(bw, tr.width(), a.x(), push.x() * a.x());
        const double x = span.position + kScrollBarEndMargin - 2.0 * kScrollBarEndMargin * a.x();
        setIndicator(_horizontal, QRectF(x, bh - kScrollBarInset - kScrollBarThickness, span.length,
                                         kScrollBarThickness));
    } else {
        hideIndicator(_horizontal);
    }
    if (vertical) {
        const BarSpan span = scrollBarSpan(bh, tr.height(), a.y(), -push.y() * (1.0 - a.y()));
        const double y = span.position + kScrollBarEndMargin - 2.0 * kScrollBarEndMargin * a.y();
        setIndicator(_vertical, QRectF(bw - kScrollBarInset - kScrollBarThickness, y,
                                       kScrollBarThickness, span.length));
    } else {
        hideIndicator(_vertical);
    }
}

void ScrollIndicators::setIndicator(Indicator& indicator, const QRectF& frame) {
    emit needsDisplay(repaintRect(indicator.frame));
    indicator.frame = frame;
    indicator.shown = true;
    emit needsDisplay(repaintRect(frame));
}

void ScrollIndicators::hideIndicator(Indicator& indicator) {
    if (!std::exchange(indicator.shown, false))
        return;
    emit needsDisplay(repaintRect(indicator.frame));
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

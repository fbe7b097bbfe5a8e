#include "CanvasGeometry.h"

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

constexpr double kFitMargin = 0.95;
// The anchor stops a hair short of the right and the top edge.
constexpr double kRightmostAnchor = 0.999999;
constexpr double kTopmostAnchor = 1.0 - kRightmostAnchor;

double validatedAnchorX(double x) {
    if (x < 0.0)
        return 0.0;
    return x >= 1.0 ? kRightmostAnchor : x;
}

double validatedAnchorY(double y) {
    if (y > 1.0)
        return 1.0;
    return y <= 0.0 ? kTopmostAnchor : y;
}

// Moves an anchor coordinate halfway towards the pointer's, or, once the
// image's far edge would come inside the view, only by that edge's gap.
double driftedAnchor(double anchor, double target, double length, double gap) {
    const double half = std::abs(anchor - target) * 0.5;
    const double direction = target > anchor ? 1.0 : (anchor > target ? -1.0 : 0.0);
    if (length * half + gap > 0.0)
        return anchor - direction * gap / length;
    return anchor + direction * half;
}

// Position of `location` inside [start, start + length], as 0 to 1.
double relativePosition(double location, double start, double length) {
    if (location > start + length)
        return 1.0;
    if (location < start)
        return 0.0;
    return (location - start) / length;
}

} // namespace

void CanvasGeometry::setScale(double scale) {
    // Not std::clamp: a photo smaller than the view fits above the maximum,
    // and the maximum wins.
    _scale = std::min(std::max(scale, minimumScale()), kMaximumScale);
}

void CanvasGeometry::updateFitScale() {
    if (hasImage())
        _fitScale = fittingScale(_imageSize, _viewportSize);
}

double CanvasGeometry::fittingScale(const QSizeF& imageSize, const QSizeF& viewportSize) {
    return std::min(viewportSize.width(), viewportSize.height()) /
           std::max(imageSize.width(), imageSize.height()) * kFitMargin;
}

void CanvasGeometry::setAnchorPoint(const QPointF& anchor) {
    _anchorPoint = validatedAnchorPoint(anchor);
}

QPointF CanvasGeometry::validatedAnchorPoint(const QPointF& anchor) {
    return QPointF(validatedAnchorX(anchor.x()), validatedAnchorY(anchor.y()));
}

QPointF CanvasGeometry::centerAnchorPoint(const QPointF& anchor) const {
    const QRectF tr = transformRect();
    const QRectF vis = visibleRect();
    return QPointF(tr.width() > vis.width() ? anchor.x() : 0.5,
                   tr.height() > vis.height() ? anchor.y() : 0.5);
}

QPointF CanvasGeometry::anchorPointAt(const QPointF& documentPoint) const {
    const QRectF tr = transformRect();
    return QPointF(relativePosition(documentPoint.x(), tr.x(), tr.width()),
                   relativePosition(documentPoint.y(), tr.y(), tr.height()));
}

// Only a move towards the right or the top edge stops there; the validation
// of the anchor stops the others.
QPointF CanvasGeometry::pannedAnchorPoint(const QPointF& step) const {
    const QRectF tr = transformRect();
    const QPointF gap = farEdgeGaps();
    QPointF a = _anchorPoint;
    if (tr.width() > _viewportSize.width()) {
        const double m = step.x() * tr.width();
        a.setX(gap.x() - m > 0.0 ? a.x() - gap.x() / tr.width() : a.x() - step.x());
    }
    if (tr.height() > _viewportSize.height()) {
        const double m = step.y() * tr.height();
        a.setY(m + gap.y() > 0.0 ? a.y() + gap.y() / tr.height() : a.y() - step.y());
    }
    return a;
}

QPointF CanvasGeometry::driftedAnchorPoint(const QPointF& target) const {
    const QRectF tr = transformRect();
    const QPointF gap = farEdgeGaps();
    QPointF anchor = centerAnchorPoint(QPointF(0, 0));
    if (tr.width() > _viewportSize.width())
        anchor.setX(driftedAnchor(_anchorPoint.x(), target.x(), tr.width(), gap.x()));
    if (tr.height() > _viewportSize.height())
        anchor.setY(driftedAnchor(_anchorPoint.y(), target.y(), tr.height(), gap.y()));
    return anchor;
}

QPointF CanvasGeometry::farEdgeGaps() const {
    const QRectF tr = transformRect();
    // The document plane is as tall as the image or the viewport, whichever is taller.
    const double planeHeight = std::max(_imageSize.height(), _viewportSize.height());
    return QPointF(_viewportSize.width() - tr.right(),
                   tr.top() - (planeHeight - _viewportSize.height()));
}

QPointF CanvasGeometry::contentOffset() const {
    const double w = _viewportSize.width();
    const double h = _viewportSize.height();
    return QPointF(w > _imageSize.width() ? (w - _imageSize.width()) / 2.0 : 0.0,
                   h > _imageSize.height() ? (h - _imageSize.height()) / 2.0 : 0.0);
}

QRectF CanvasGeometry::transformRect() const {
    const QPointF offset = contentOffset();
    const double w = _scale * _imageSize.width();
    const double h = _scale * _imageSize.height();
    const QPointF a = _anchorPoint;
    return QRectF(offset.x() + a.x() * _imageSize.width() - a.x() * w,
                  offset.y() + a.y() * _imageSize.height() - a.y() * h, w, h);
}

QPointF CanvasGeometry::draggedAnchorPoint(const QPointF& viewportDelta) const {
    // The visible rectangle lies at anchor * (image - viewport): a drag moves
    // it against the pointer, in proportion to what overflows.
    const QRectF tr = transformRect();
    const QSizeF overflow(tr.width() - _viewportSize.width(), tr.height() - _viewportSize.height());
    QPointF a = _anchorPoint;
    if (overflow.width() > 0.0)
        a.rx() -= viewportDelta.x() / overflow.width();
    if (overflow.height() > 0.0)
        a.ry() -= viewportDelta.y() / overflow.height();
    return validatedAnchorPoint(a);
}

QRectF CanvasGeometry::visibleRect() const {
    const QRectF tr = transformRect();
    const QPointF a = _anchorPoint;
    const double w = _viewportSize.width();
    const double h = _viewportSize.height();
    return QRectF(tr.x() + a.x() * (tr.width() - w), tr.y() + a.y() * (tr.height() - h), w, h);
}

QPointF CanvasGeometry::documentPoint(const QPointF& viewportPoint) const {
    return visibleRect().topLeft() + viewportPoint;
}

QTransform CanvasGeometry::imageTransform() const {
    const QPointF shift = transformRect().topLeft() - visibleRect().topLeft();
    return QTransform(_scale, 0, 0, _scale, shift.x(), shift.y());
}

QPointF CanvasGeometry::imagePoint(const QPointF& viewportPoint) const {
    return imageTransform().inverted().map(viewportPoint);
}

QRectF CanvasGeometry::viewportImageRect() const {
    return imageTransform().mapRect(QRectF(QPointF(0, 0), _imageSize));
}

QRect CanvasGeometry::viewportRectOfImageRect(const QRectF& imageRect) const {
    return imageTransform().mapRect(imageRect).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRect CanvasGeometry::withFilterReach(const QRectF& rect) {
    return rect.toAlignedRect().adjusted(-2, -2, 2, 2);
}

} // namespace tessivo

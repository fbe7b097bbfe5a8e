/*
 * Turns a drag into a stroke in the document and asks for a cut-out when the drag ends. A press
 * starts a stroke that is held back until its painted area reaches the photo; later moves then
 * extend the recorded stroke, which is the last one in the document. Changes to the stroke layer
 * are made inside keeping(), and each new piece is drawn into the cached layers directly. The
 * circle's place and size are worked out again on each move.
 */
#include "BrushTool.h"

#include "BrushCursor.h"
#include "Canvas.h"
#include "Document.h"
#include "Stroke.h"
#include "StrokeLayer.h"
#include "StrokeLayerCache.h"

#include <QLineF>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tessivo {

namespace {

// Projects p onto the segment and clamps the result to its ends. From (0, 0) to (10, 0), the point
// (13, 4) gives t = 1.3, clamped to 1, and a distance of 5. A segment of no length counts as its
// first point.
double distanceToSegment(const QPointF& p, const QLineF& segment) {
    const QPointF d = segment.p2() - segment.p1();
    const double lengthSquared = QPointF::dotProduct(d, d);
    const double t =
        lengthSquared > 0.0
            ? std::clamp(QPointF::dotProduct(p - segment.p1(), d) / lengthSquared, 0.0, 1.0)
            : 0.0;
    const QPointF nearest = segment.p1() + t * d;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

double distanceToRect(const QPointF& p, const QRectF& rect) {
    // Each term is 0 while p lies between the two edges, so a point inside the rectangle has
    // distance 0.
    const double dx = std::max({rect.left() - p.x(), 0.0, p.x() - rect.right()});
    const double dy = std::max({rect.top() - p.y(), 0.0, p.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

// Whether a round pen of `radius` along `segment` paints inside `rect`.
bool segmentTouchesRect(const QLineF& segment, const QRectF& rect, double radius) {
    if (distanceToRect(segment.p1(), rect) <= radius ||
        distanceToRect(segment.p2(), rect) <= radius)
        return true;
    // Both ends can be far off while the middle still paints inside: the segment then crosses a
    // side or passes within the radius of a corner.
    const std::array<QPointF, 4> corners = {rect.topLeft(), rect.topRight(), rect.bottomRight(),
                                            rect.bottomLeft()};
    for (size_t i = 0; i < corners.size(); ++i) {
        const QLineF side(corners[i], corners[(i + 1) % corners.size()]);
        if (distanceToSegment(corners[i], segment) <= radius ||
            segment.intersects(side, nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

bool strokeTouchesRect(const Stroke& stroke, const QRectF& rect) {
    const QPainterPath& path = stroke.path();
    const double radius = stroke.thickness() / 2.0;
    // A single element makes no segment, so the loop below would miss the dot of a plain click.
    if (path.elementCount() == 1)
        return distanceToRect(path.elementAt(0), rect) <= radius;
    for (int i = 1; i < path.elementCount(); ++i) {
        if (segmentTouchesRect(QLineF(path.elementAt(i - 1), path.elementAt(i)), rect, radius))
            return true;
    }
    return false;
}

} // namespace

BrushTool::BrushTool(Canvas& canvas, StrokeLayerCache& strokeLayers)
    : _canvas(canvas), _strokeLayers(strokeLayers) {
}

void BrushTool::setActive(bool active) {
    // Strokes show only while the pointer is over the canvas, whatever
    // re-selected the brush meanwhile.
    _strokeLayers.keeping([&] { _canvas.strokeLayer()->setHidden(!active || !_pointerInside); });
    // Activating does not show the circle; that is left to setPointerInside().
    if (!active)
        _canvas.brushView()->hide();
}

void BrushTool::press(const Pointer& pointer) {
    startStroke(pointer.imagePoint);
}

void BrushTool::move(const Pointer& pointer, bool dragging) {
    placeBrushView(pointer.viewportPoint);
    if (dragging)
        extendStroke(pointer.imagePoint);
}

void BrushTool::release(const Pointer&) {
    // A stroke that never reached the photo is dropped here, without having touched the document.
    _heldBack.reset();
    if (std::exchange(_recorded, false) && _canvas.strokeLayer()->canGrabcut())
        _canvas.document().requestGrabcut();
}

void BrushTool::enter(const Pointer& pointer) {
    // Placed before it is shown, so the circle does not appear at its old position.
    placeBrushView(pointer.viewportPoint);
    setPointerInside(true);
}

void BrushTool::leave() {
    setPointerInside(false);
}

void BrushTool::placeBrushView(const QPointF& position) {
    BrushCursor& brush = *_canvas.brushView();
    const double d = _canvas.strokeLayer()->thickness() * _canvas.scale();
    brush.setSize(d);
    // With d = 10 and the pointer at x = 100 the widget starts at 94; the rings' centre, 6.5
    // further in, falls at 100.5.
    brush.setGeometry(
        QRectF(position.x() - d / 2.0 - 1.0, position.y() - d / 2.0 - 1.0, d + 10.0, d + 10.0)
            .toRect());
    brush.update();
}

void BrushTool::setPointerInside(bool inside) {
    _pointerInside = inside;
    _canvas.brushView()->setVisible(inside);
    _canvas.setWorkingImageShown(inside);
    _strokeLayers.keeping([&] { _canvas.strokeLayer()->setHidden(!inside); });
}

void BrushTool::startStroke(const QPointF& point) {
    _recorded = false;
    _heldBack = _canvas.strokeLayer()->newStroke(point);
    recordIfOnPhoto();
}

void BrushTool::recordIfOnPhoto() {
    StrokeLayer& overlay = *_canvas.strokeLayer();
    if (!strokeTouchesRect(*_heldBack, QRectF(QPointF(0, 0), overlay.size())))
        return;
    const std::shared_ptr<Stroke> stroke = std::exchange(_heldBack, nullptr);
    _strokeLayers.keeping([&] { overlay.addStroke(stroke); });
    // Draws the whole stroke, since none of the points gathered while it was held back has been
    // painted yet.
    _strokeLayers.drawSegment(*stroke);
    _recorded = true;
}

void BrushTool::extendStroke(const QPointF& point) {
    if (_heldBack) {
        _heldBack->addPoint(point);
        recordIfOnPhoto();
        return;
    }
    // Without a stroke of this drag, going on would lengthen the last stroke of an earlier one.
    if (!_recorded)
        return;
    const auto& strokes = _canvas.document().strokes();
    if (strokes.empty())
        return;
    const QPointF previous = strokes.back()->path().currentPosition();
    _strokeLayers.keeping([&] { _canvas.strokeLayer()->extendStroke(point); });
    drawStrokeSegment(previous, point);
}

// The overlay asked for no repaint of the layers: the segment is drawn into
// them directly.
void BrushTool::drawStrokeSegment(const QPointF& from, const QPointF& to) {
    const auto& strokes = _canvas.document().strokes();
    if (strokes.empty())
        return;
    // A throwaway stroke of two points in the recorded stroke's brush, so the cost of a move does
    // not grow with the stroke's length.
    Stroke segment(from);
    segment.setBrushType(strokes.back()->brushType());
    segment.setThickness(strokes.back()->thickness());
    segment.addPoint(to);
    _strokeLayers.drawSegment(segment);
}

} // namespace tessivo

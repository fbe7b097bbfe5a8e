/*
 * Turns pointer events on the canvas into brush strokes and moves the brush circle along with the
 * pointer. A press starts a stroke in the overlay, drags extend it, and the release asks the
 * document for a new cut-out. Changes to the overlay run inside keeping(), and each new piece of a
 * stroke is then drawn straight into the stroke layers.
 */
#include "LQBrushTool.h"

#include "ASCSquiggle.h"
#include "ASCSquiggleView.h"
#include "LQBrushView.h"
#include "LQScrollView.h"
#include "LQStrokeLayerCache.h"
#include "LQUndoManager.h"

LQBrushTool::LQBrushTool(LQScrollView& canvas, LQStrokeLayerCache& strokeLayers)
    : _canvas(canvas), _strokeLayers(strokeLayers) {
}

void LQBrushTool::setActive(bool active) {
    _strokeLayers.keeping([&] { _canvas.squiggleView()->setHidden(!active); });
    if (!active)
        _canvas.brushView()->hide();
}

void LQBrushTool::press(const Pointer& pointer) {
    startStroke(pointer.imagePoint);
}

void LQBrushTool::move(const Pointer& pointer, bool dragging) {
    placeBrushView(pointer.viewportPoint);
    if (dragging)
        extendStroke(pointer.imagePoint);
}

void LQBrushTool::release(const Pointer&) {
    // The cut-out is asked for once per stroke, at its end, and only if the overlay says it can be
    // made.
    if (_canvas.squiggleView()->canGrabcut())
        _canvas.document().requestGrabcut();
}

void LQBrushTool::enter(const Pointer& pointer) {
    placeBrushView(pointer.viewportPoint);
    setPointerInside(true);
}

void LQBrushTool::leave() {
    setPointerInside(false);
}

void LQBrushTool::placeBrushView(const QPointF& position) {
    LQBrushView& brush = *_canvas.brushView();
    // Thickness is in image pixels and the circle in viewport pixels. A thickness of 20 at scale
    // 0.5 gives d = 10; with the pointer at (100, 100) the view starts at (94, 94) and is 20 wide,
    // leaving room for the outline.
    const double d = _canvas.squiggleView()->thickness() * _canvas.scale();
    brush.setSize(d);
    brush.setGeometry(
        QRectF(position.x() - d / 2.0 - 1.0, position.y() - d / 2.0 - 1.0, d + 10.0, d + 10.0)
            .toRect());
    brush.update();
}

void LQBrushTool::setPointerInside(bool inside) {
    _canvas.brushView()->setVisible(inside);
    _canvas.setWorkingImageShown(inside);
    _strokeLayers.keeping([&] { _canvas.squiggleView()->setHidden(!inside); });
}

void LQBrushTool::startStroke(const QPointF& point) {
    ASCSquiggleView& overlay = *_canvas.squiggleView();
    _strokeLayers.keeping([&] {
        overlay.newSquiggleWithPoint(point);
        overlay.drawSquiggleWithPoint(point);
    });
    // A segment from the point to itself, so that a click without a drag is drawn too.
    drawStrokeSegment(point, point);
}

void LQBrushTool::extendStroke(const QPointF& point) {
    const auto& squiggles = _canvas.document().squiggles();
    if (squiggles.empty())
        return;
    // Must be read before the overlay takes the new point: the segment runs from the old end of
    // the path to `point`.
    const QPointF previous = squiggles.back()->path().currentPosition();
    _strokeLayers.keeping([&] { _canvas.squiggleView()->drawSquiggleWithPoint(point); });
    drawStrokeSegment(previous, point);
}

// The overlay asked for no repaint of the layers: the segment is drawn into
// them directly.
void LQBrushTool::drawStrokeSegment(const QPointF& from, const QPointF& to) {
    const auto& squiggles = _canvas.document().squiggles();
    if (squiggles.empty())
        return;
    // A short-lived stroke with the look of the newest one, so that the piece matches what a full
    // redraw would show.
    ASCSquiggle segment(from);
    segment.setBrushType(squiggles.back()->brushType());
    segment.setThickness(squiggles.back()->thickness());
    segment.addPoint(to);
    _strokeLayers.drawSegment(segment);
}

#pragma once

#include "CanvasTool.h"

#include <memory>

namespace tessivo {

class Stroke;
class Canvas;
class StrokeLayerCache;

// Marks what to keep and what to remove: a drag adds a stroke to the
// document through the canvas's stroke overlay, the brush circle follows the
// pointer, and letting go asks for a cut-out. While the pointer is over the
// canvas the strokes and the working image show. A stroke is recorded only
// once it touches the photo: one painted wholly beside it changes nothing.
class BrushTool : public CanvasTool {
public:
    BrushTool(Canvas& canvas, StrokeLayerCache& strokeLayers);

    void setActive(bool active) override;
    void press(const Pointer& pointer) override;
    void move(const Pointer& pointer, bool dragging) override;
    void release(const Pointer& pointer) override;
    void enter(const Pointer& pointer) override;
    void leave() override;

private:
    void placeBrushView(const QPointF& position);
    void setPointerInside(bool inside);
    void startStroke(const QPointF& point);
    void extendStroke(const QPointF& point);
    // Records the held-back stroke once its painted area reaches the photo.
    void recordIfOnPhoto();
    void drawStrokeSegment(const QPointF& from, const QPointF& to);

    Canvas& _canvas;
    StrokeLayerCache& _strokeLayers;
    // The stroke of this drag while it lies wholly beside the photo.
    std::shared_ptr<Stroke> _heldBack;
    bool _recorded = false;
    bool _pointerInside = false;
};

} // namespace tessivo

#include "CanvasOverlay.h"

namespace tessivo {

CanvasOverlay::CanvasOverlay(QWidget* parent) : PhotoDropArea(parent) {
    // Qt drops hover moves at a widget that does not track the mouse instead
    // of passing them on; tracking lets them continue, unhandled, to the canvas.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

} // namespace tessivo

#pragma once

#include "PhotoDropArea.h"

namespace tessivo {

// The transparent top-most view of the canvas: crosshair cursor and file
// drops. Pointer and wheel events pass through it to the canvas below.
class CanvasOverlay : public PhotoDropArea {
    Q_OBJECT
public:
    explicit CanvasOverlay(QWidget* parent = nullptr);
};

} // namespace tessivo

#pragma once

#include "LQDropView.h"

// The transparent top-most view of the canvas: crosshair cursor and file
// drops. Pointer and wheel events pass through it to the canvas below.
class LQEventView : public LQDropView {
    Q_OBJECT
public:
    explicit LQEventView(QWidget* parent = nullptr);
};

#pragma once

#include "LQUndoAction.h"

#include <QRectF>

// One crop: a rectangle in pixels of the working image in effect when it was
// made (lower-left origin, y up).
class LQUndoCropAction : public LQUndoAction {
public:
    explicit LQUndoCropAction(const QRectF& rect) : _rect(rect) {}
    QRectF rect() const { return _rect; }

private:
    QRectF _rect;
};

#pragma once

#include "HistoryStep.h"

#include <QRectF>

namespace tessivo {

// One crop: a rectangle in pixels of the working image in effect when it was
// made.
class CropStep : public HistoryStep {
public:
    explicit CropStep(const QRectF& rect) : _rect(rect) {}
    QRectF rect() const { return _rect; }

private:
    QRectF _rect;
};

} // namespace tessivo

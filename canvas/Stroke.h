#pragma once

#include "HistoryStep.h"

#include <QPainterPath>
#include <QPointF>

#include <cstdint>

class QPainter;

namespace tessivo {

// One brush stroke: a polyline drawn with round caps and joins, in pixels of
// the working image it was drawn on.
class Stroke : public HistoryStep {
public:
    // Detail marks edge detail (hair, fur): its pixels are matted from the
    // photo's colours whatever the hard cut says.
    enum BrushType : int32_t { Remove = 0, Keep = 1, Erase = 2, Detail = 3 };

    explicit Stroke(const QPointF& initialPoint);

    void addPoint(const QPointF& point);
    // Paints the displayed path; `painter` maps the pixels of an image
    // `imageHeight` high.
    void draw(QPainter& painter, double imageHeight) const;
    // The displayed path becomes the path as drawn again.
    void resetTransform();
    // Moves the displayed path (the document re-places strokes after crops).
    void translate(double dx, double dy);

    const QPainterPath& path() const { return _path; }
    const QPainterPath& basePath() const { return _basePath; }
    double thickness() const { return _thickness; }
    void setThickness(double thickness) { _thickness = thickness; }
    int32_t brushType() const { return _brushType; }
    void setBrushType(int32_t brushType) { _brushType = brushType; }
    // Bounds of the painted area of the displayed path, pen included.
    QRectF paintedBounds() const;

private:
    QPainterPath _path;
    QPainterPath _basePath;
    double _thickness = 10.0;
    int32_t _brushType = Remove;
};

} // namespace tessivo

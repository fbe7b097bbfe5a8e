#include "Stroke.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QTransform>

namespace tessivo {

namespace {

QColor paintFor(int32_t brushType) {
    switch (brushType) {
    case Stroke::Remove:
        return QColor::fromRgbF(0.8f, 0.0f, 0.0f);
    case Stroke::Keep:
        return QColor::fromRgbF(0.0f, 0.8f, 0.0f);
    case Stroke::Detail:
        // The segmenter reads more blue than red and green as edge detail;
        // pure blue keeps every antialiased fringe pixel on that side.
        return QColor(0, 0, 255);
    default:
        return Qt::transparent;
    }
}

} // namespace

Stroke::Stroke(const QPointF& initialPoint) {
    _path.moveTo(initialPoint);
    _basePath.moveTo(initialPoint);
}

void Stroke::addPoint(const QPointF& point) {
    _path.lineTo(point);
    _basePath.lineTo(point);
}

void Stroke::draw(QPainter& painter, double imageHeight) const {
    painter.setCompositionMode(_brushType == Erase ? QPainter::CompositionMode_Clear
                                                   : QPainter::CompositionMode_SourceOver);
    // Qt's antialiasing of a stroke and of its mirror image differ by a level
    // here and there, and segmentation reads every fringe pixel: the path is
    // stroked upside down and turned into place, so that the marks stay
    // exactly the ones Tessivo has always drawn.
    const QTransform upsideDown(1, 0, 0, -1, 0, imageHeight);
    const QTransform placed = painter.transform();
    painter.setTransform(upsideDown * placed);
    const QPainterPath path = upsideDown.map(_path);
    const QColor color = paintFor(_brushType);
    const QRectF extent = path.controlPointRect();
    if (extent.width() == 0.0 && extent.height() == 0.0) {
        // Qt strokes nothing for a path without length, even with round caps:
        // a click is painted as the dot the round cap would have made.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(extent.topLeft(), _thickness / 2.0, _thickness / 2.0);
    } else {
        painter.setPen(QPen(color, _thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.setTransform(placed);
}

void Stroke::resetTransform() {
    _path = _basePath;
}

void Stroke::translate(double dx, double dy) {
    _path.translate(dx, dy);
}

QRectF Stroke::paintedBounds() const {
    // One more pixel for the antialiased fringe.
    const double margin = _thickness / 2.0 + 1.0;
    return _path.controlPointRect().adjusted(-margin, -margin, margin, margin);
}

} // namespace tessivo

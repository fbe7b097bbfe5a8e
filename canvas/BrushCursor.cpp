/*
 * Paints the brush circle as concentric one-point rings, repainting when setSize() changes the
 * diameter.
 */
#include "BrushCursor.h"

#include <QPainter>
#include <QPen>

namespace tessivo {

BrushCursor::BrushCursor(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BrushCursor::setSize(double size) {
    if (_size == size)
        return;
    _size = size;
    update();
}

void BrushCursor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // All three rings share the centre ((s + 3) / 2, (s + 3) / 2).
    const double s = _size;
    // For s = 20 the squares start at 1, 2 and 3 with sides 21, 19 and 17, so each is centred on
    // 11.5 and the rings touch without gaps.
    const struct {
        Qt::GlobalColor color;
        double inset;
        double side;
    } rings[] = {{Qt::black, 1, s + 1}, {Qt::white, 2, s - 1}, {Qt::black, 3, s - 3}};
    for (const auto& ring : rings) {
        painter.setPen(QPen(ring.color, 1.0));
        painter.drawEllipse(QRectF(ring.inset, ring.inset, ring.side, ring.side));
    }
}

} // namespace tessivo

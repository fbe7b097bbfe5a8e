/*
 * Draws a plus sign in place of a thumbnail and takes its mouse handling from BackdropTile, so a
 * plain left click emits chosen() with its index. It is not removable, so it offers no menu.
 */
#include "AddBackdropTile.h"

#include <QPainter>

namespace tessivo {

AddBackdropTile::AddBackdropTile(int index, QWidget* parent)
    : BackdropTile(index, QString(), false, parent) {
}

void AddBackdropTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), isSelected() ? accentColor() : QColor(80, 80, 80));
    painter.setPen(QPen(Qt::white, 4.0, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = QRectF(rect()).center();
    constexpr double kArm = 14.0;
    painter.drawLine(c - QPointF(kArm, 0), c + QPointF(kArm, 0));
    painter.drawLine(c - QPointF(0, kArm), c + QPointF(0, kArm));
}

} // namespace tessivo

/*
 * Paints one selectable square and turns mouse presses into signals that carry its index.
 * Selection and thumbnail are set from outside, and each change asks for a repaint. A click does
 * not select the tile by itself, and Remove does not delete it: both only notify whoever is
 * connected.
 */
#include "BackdropTile.h"

#include "Translations.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace tessivo {

BackdropTile::BackdropTile(int index, const QString& path, bool removable, QWidget* parent)
    : QWidget(parent), _index(index), _path(path), _isRemovable(removable) {
    setFixedSize(kItemSize, kItemSize);
    setCursor(Qt::PointingHandCursor);
}

void BackdropTile::setSelected(bool selected) {
    _selected = selected;
    update();
}

QColor BackdropTile::accentColor() const {
    return palette().color(QPalette::Highlight);
}

void BackdropTile::setThumbnail(const QImage& image) {
    _thumbnail = image;
    update();
}

void BackdropTile::mousePressEvent(QMouseEvent* event) {
    const bool contextClick =
        event->button() == Qt::RightButton ||
        (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
    // Checked before the plain left click, so a control-click returns here and never emits
    // chosen(). On a tile that is not removable it does nothing.
    if (contextClick) {
        if (_isRemovable) {
            // popup() returns while the menu is still open, so the menu has to outlive this call.
            // It is kept until the next context click replaces it or the tile is destroyed.
            delete _menu;
            _menu = new QMenu(QStringLiteral(" "), this);
            _menu->addAction(qtTrId("Montage_Item_Remove"), this, &BackdropTile::removeItem);
            _menu->popup(event->globalPosition().toPoint());
        }
        return;
    }
    if (event->button() == Qt::LeftButton)
        emit chosen(_index);
}

void BackdropTile::removeItem() {
    emit removeRequested(_index);
}

// Aspect fill: the thumbnail covers the square, its overflow cut off.
void BackdropTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(60, 60, 60));
    if (!_thumbnail.isNull()) {
        // A 400 by 300 thumbnail becomes 100 by 75 in the 75 pixel square, and centring it cuts
        // 12.5 pixels off each side.
        const QSizeF filled =
            QSizeF(_thumbnail.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        QRectF target(QPointF(0, 0), filled);
        target.moveCenter(QRectF(rect()).center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, _thumbnail);
    }
    if (!_selected)
        return;
    // A pen is centred on its path, so the path is moved in by half the border to keep the full 6
    // pixels inside the widget.
    const double half = kBorderWidth / 2.0;
    painter.setPen(QPen(accentColor(), kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    // The selection frame: a thin white line inside the ring.
    painter.setPen(QPen(Qt::white, 1.0));
    painter.drawRect(QRectF(rect()).adjusted(kBorderWidth + 0.5, kBorderWidth + 0.5,
                                             -kBorderWidth - 0.5, -kBorderWidth - 0.5));
}

} // namespace tessivo

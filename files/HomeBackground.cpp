/*
 * Paints one vector picture over the whole widget at a set opacity, on top of the palette's
 * background.
 */
#include "HomeBackground.h"

#include "BundledImages.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tessivo {

HomeBackground::HomeBackground(const QString& imageName, double opacity, QWidget* parent)
    : QWidget(parent), _renderer(new QSvgRenderer(bundledImagePath(imageName), this)),
      _opacity(opacity) {
    _renderer->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    setAutoFillBackground(true);
}

void HomeBackground::paintEvent(QPaintEvent*) {
    // A picture that failed to load leaves the plain background.
    if (!_renderer->isValid())
        return;
    QPainter painter(this);
    painter.setOpacity(_opacity);
    _renderer->render(&painter, rect());
}

} // namespace tessivo

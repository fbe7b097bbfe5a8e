/*
 * Paints an SVG picture over the whole widget at a given opacity, above a background that is
 * filled in full strength.
 */
#include "LQHomeBackgroundView.h"

#include "ImageNamed.h"

#include <QPainter>
#include <QSvgRenderer>

LQHomeBackgroundView::LQHomeBackgroundView(const QString& imageName, double opacity,
                                           QWidget* parent)
    : QWidget(parent), _renderer(new QSvgRenderer(LQImagePath(imageName), this)),
      _opacity(opacity) {
    // A square picture in a 300 by 200 widget is scaled to 300 by 300.
    _renderer->setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    setAutoFillBackground(true);
}

void LQHomeBackgroundView::paintEvent(QPaintEvent*) {
    if (!_renderer->isValid())
        return;
    QPainter painter(this);
    painter.setOpacity(_opacity);
    _renderer->render(&painter, rect());
}

#include "LQCanvasLayerPainter.h"

#include "ASCSquiggleView.h"
#include "ImageNamed.h"
#include "LQCanvasGeometry.h"
#include "LQCanvasImageView.h"
#include "LQStrokeLayerCache.h"

#include <QPainter>

namespace {

// The checkerboard shown behind transparent parts of the image.
const QImage& alphaPattern() {
    static const QImage tile = LQBitmapNamed(QStringLiteral("AlphaPattern"));
    return tile;
}

} // namespace

LQCanvasLayerPainter::LQCanvasLayerPainter(QPainter& painter, const LQCanvasGeometry& geometry)
    : _painter(painter), _geometry(geometry) {
}

void LQCanvasLayerPainter::drawLayer(const QImage& copy, const QSizeF& copyPixel,
                                     const QRectF& area, bool filtered) {
    if (copy.isNull() || area.isEmpty())
        return;
    const QTransform toViewport =
        QTransform::fromScale(copyPixel.width(), copyPixel.height()) * _geometry.pixelTransform();
    const QRect source =
        LQCanvasGeometry::withFilterReach(toViewport.inverted().mapRect(area)) & copy.rect();
    _painter.save();
    _painter.setClipRect(area);
    _painter.setTransform(toViewport);
    // Filtering pays only when a copy is reduced on screen; enlarged pixels
    // stay sharp, which is what a brush needs.
    _painter.setRenderHint(QPainter::SmoothPixmapTransform, filtered && toViewport.m11() < 1.0);
    _painter.drawImage(source.topLeft(), copy, source);
    _painter.restore();
}

void LQCanvasLayerPainter::drawImage(const LQCanvasImageView& view, const QRectF& area) {
    const QImage copy = view.imageForScale(_geometry.scale());
    const QSizeF image = _geometry.imageSize();
    if (copy.isNull())
        return;
    // Until its reduced copies are made, a large photo stands in for them
    // unfiltered: filtering all of its pixels down to the screen takes
    // longer than a frame, and the copies replace it moments later.
    const double wanted = LQCanvasImageView::levelForScale(_geometry.scale());
    const bool standIn = copy.width() > 2.0 * wanted * image.width();
    drawLayer(copy, QSizeF(image.width() / copy.width(), image.height() / copy.height()), area,
              !standIn);
}

void LQCanvasLayerPainter::drawAlphaPattern(const QRectF& area) {
    // Screen-sized squares: a scaled checkerboard would flicker at low zoom.
    _painter.setBrushOrigin(_geometry.viewportImageRect().topLeft());
    _painter.fillRect(area, QBrush(alphaPattern()));
}

void LQCanvasLayerPainter::drawStrokes(LQStrokeLayerCache& layers, const ASCSquiggleView& overlay,
                                       const QRectF& area) {
    if (area.isEmpty())
        return;
    const double level = LQCanvasImageView::levelForScale(_geometry.scale());
    const QImage& layer =
        layers.layer(level, _geometry.imageTransform().inverted().mapRect(area), overlay);
    _painter.save();
    _painter.setOpacity(ASCSquiggleView::kScreenOpacity);
    drawLayer(layer, QSizeF(1.0 / level, 1.0 / level), area);
    _painter.restore();
}

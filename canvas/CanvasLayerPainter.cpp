#include "CanvasLayerPainter.h"

#include "BundledImages.h"
#include "CanvasGeometry.h"
#include "CanvasImageLayer.h"
#include "StrokeLayer.h"
#include "StrokeLayerCache.h"

#include <QPaintDevice>
#include <QPainter>

namespace tessivo {

namespace {

// The checkerboard shown behind transparent parts of the image.
const QImage& alphaPattern() {
    static const QImage tile = bundledImage(QStringLiteral("AlphaPattern"));
    return tile;
}

} // namespace

CanvasLayerPainter::CanvasLayerPainter(QPainter& painter, const CanvasGeometry& geometry)
    : _painter(painter), _geometry(geometry) {
}

void CanvasLayerPainter::drawLayer(const QImage& copy, const QSizeF& copyPixel, const QRectF& area,
                                   bool filtered) {
    if (copy.isNull() || area.isEmpty())
        return;
    const QTransform toViewport =
        QTransform::fromScale(copyPixel.width(), copyPixel.height()) * _geometry.imageTransform();
    const QRect source =
        CanvasGeometry::withFilterReach(toViewport.inverted().mapRect(area)) & copy.rect();
    _painter.save();
    _painter.setClipRect(area);
    _painter.setTransform(toViewport);
    // Filtering pays only when a copy is reduced on screen; enlarged pixels
    // stay sharp, which is what a brush needs.
    _painter.setRenderHint(QPainter::SmoothPixmapTransform,
                           filtered && toViewport.m11() * devicePixelRatio() < 1.0);
    _painter.drawImage(source.topLeft(), copy, source);
    _painter.restore();
}

double CanvasLayerPainter::devicePixelRatio() const {
    return _painter.device() ? _painter.device()->devicePixelRatioF() : 1.0;
}

double CanvasLayerPainter::deviceScale() const {
    return _geometry.scale() * devicePixelRatio();
}

void CanvasLayerPainter::drawImage(const CanvasImageLayer& view, const QRectF& area) {
    const QImage copy = view.imageForScale(deviceScale());
    const QSizeF image = _geometry.imageSize();
    if (copy.isNull())
        return;
    // Until its reduced copies are made, a large photo stands in for them
    // unfiltered: filtering all of its pixels down to the screen takes
    // longer than a frame, and the copies replace it moments later.
    const double wanted = CanvasImageLayer::levelForScale(deviceScale());
    const bool standIn = copy.width() > 2.0 * wanted * image.width();
    drawLayer(copy, QSizeF(image.width() / copy.width(), image.height() / copy.height()), area,
              !standIn);
}

void CanvasLayerPainter::drawAlphaPattern(const QRectF& area) {
    // Screen-sized squares: a scaled checkerboard would flicker at low zoom.
    _painter.setBrushOrigin(_geometry.viewportImageRect().topLeft());
    _painter.fillRect(area, QBrush(alphaPattern()));
}

void CanvasLayerPainter::drawStrokes(StrokeLayerCache& layers, const StrokeLayer& overlay,
                                     const QRectF& area) {
    if (area.isEmpty())
        return;
    const double level = CanvasImageLayer::levelForScale(deviceScale());
    const QImage& layer =
        layers.layer(level, _geometry.imageTransform().inverted().mapRect(area), overlay);
    _painter.save();
    _painter.setOpacity(StrokeLayer::kScreenOpacity);
    drawLayer(layer, QSizeF(1.0 / level, 1.0 / level), area);
    _painter.restore();
}

} // namespace tessivo

/*
 * Keeps one picture of the strokes per reduction level, with the region of it that is up to date.
 * invalidate() takes changed areas out of that region, and layer() redraws what a request lacks
 * before returning the picture. drawSegment() paints straight into the existing layers, so its
 * change belongs inside keeping(), or the repaint request would discard that work.
 */
#include "StrokeLayerCache.h"

#include "CanvasGeometry.h"
#include "Stroke.h"
#include "StrokeLayer.h"

#include <QPainter>

#include <cmath>

namespace tessivo {

void StrokeLayerCache::reset(const QSizeF& imageSize) {
    _layers.clear();
    _imageSize = imageSize;
}

void StrokeLayerCache::keeping(const std::function<void()>& change) {
    _keeping = true;
    change();
    _keeping = false;
}

QTransform StrokeLayerCache::imageToLayer(double level) const {
    return QTransform::fromScale(level, level);
}

void StrokeLayerCache::invalidate(const QRectF& imageRect) {
    if (_keeping)
        return;
    // Rounding outwards also drops the layer pixels that the changed area covers only in part.
    for (auto& [level, layer] : _layers)
        layer.valid -= imageToLayer(level).mapRect(imageRect).toAlignedRect();
}

const QImage& StrokeLayerCache::layer(double level, const QRectF& imageArea,
                                      const StrokeLayer& overlay) {
    Layer& layer = _layers[level];
    // Rounded up so that the last partial pixel has room: a width of 101 at level 0.5 gives 51.
    if (layer.image.isNull())
        layer.image = QImage(int(std::ceil(_imageSize.width() * level)),
                             int(std::ceil(_imageSize.height() * level)),
                             QImage::Format_ARGB32_Premultiplied);
    const QTransform toLayer = imageToLayer(level);
    const QRect needed =
        CanvasGeometry::withFilterReach(toLayer.mapRect(imageArea)) & layer.image.rect();
    // One rectangle round all gaps may take in valid pixels too; drawRect() clears it first, so
    // nothing is painted twice.
    const QRect missing = (QRegion(needed) - layer.valid).boundingRect();
    if (!missing.isEmpty()) {
        QPainter painter(&layer.image);
        painter.setTransform(toLayer);
        overlay.drawRect(painter, toLayer.inverted().mapRect(QRectF(missing)));
        layer.valid += missing;
    }
    return layer.image;
}

void StrokeLayerCache::drawSegment(const Stroke& segment) {
    for (auto& [level, layer] : _layers) {
        QPainter painter(&layer.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(imageToLayer(level));
        segment.draw(painter, _imageSize.height());
    }
}

} // namespace tessivo

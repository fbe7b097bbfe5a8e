/*
 * Keeps the strokes as images at several reductions of the picture, so that a repaint draws just
 * what is missing. reset sets the picture size before layers are made. An edit either marks its
 * area through invalidate, for the next layer call to redraw, or runs inside keeping, which leaves
 * the layers valid while drawSegment adds the new piece.
 */
#include "LQStrokeLayerCache.h"

#include "ASCSquiggle.h"
#include "ASCSquiggleView.h"
#include "LQCanvasGeometry.h"

#include <QPainter>

#include <cmath>

void LQStrokeLayerCache::reset(const QSizeF& imageSize) {
    _layers.clear();
    _imageSize = imageSize;
}

void LQStrokeLayerCache::keeping(const std::function<void()>& change) {
    _keeping = true;
    change();
    _keeping = false;
}

// Flips y as it scales: at level 0.5 a picture 1000 high maps y = 0 to 500, the bottom, and y =
// 1000 to row 0.
QTransform LQStrokeLayerCache::imageToLayer(double level) const {
    return QTransform(level, 0, 0, -level, 0, _imageSize.height() * level);
}

void LQStrokeLayerCache::invalidate(const QRectF& imageRect) {
    if (_keeping)
        return;
    for (auto& [level, layer] : _layers)
        layer.valid -= imageToLayer(level).mapRect(imageRect).toAlignedRect();
}

const QImage& LQStrokeLayerCache::layer(double level, const QRectF& imageArea,
                                        const ASCSquiggleView& overlay) {
    Layer& layer = _layers[level];
    if (layer.image.isNull())
        layer.image = QImage(int(std::ceil(_imageSize.width() * level)),
                             int(std::ceil(_imageSize.height() * level)),
                             QImage::Format_ARGB32_Premultiplied);
    const QTransform toLayer = imageToLayer(level);
    const QRect needed =
        LQCanvasGeometry::withFilterReach(toLayer.mapRect(imageArea)) & layer.image.rect();
    // The bounding rectangle may take in parts already valid; they are simply drawn again along
    // with the rest.
    const QRect missing = (QRegion(needed) - layer.valid).boundingRect();
    if (!missing.isEmpty()) {
        QPainter painter(&layer.image);
        painter.setTransform(toLayer);
        overlay.drawRect(painter, toLayer.inverted().mapRect(QRectF(missing)));
        layer.valid += missing;
    }
    return layer.image;
}

void LQStrokeLayerCache::drawSegment(const ASCSquiggle& segment) {
    for (auto& [level, layer] : _layers) {
        QPainter painter(&layer.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(imageToLayer(level));
        segment.draw(painter);
    }
}

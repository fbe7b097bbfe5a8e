#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace tessivo {

class StrokeLayer;
class CanvasGeometry;
class CanvasImageLayer;
class StrokeLayerCache;

// Draws the canvas's layers into the viewport under one geometry: a copy of
// the photo fit for the zoom, the checkerboard behind it, the strokes.
// `area` is always the part of the viewport being painted.
class CanvasLayerPainter {
public:
    CanvasLayerPainter(QPainter& painter, const CanvasGeometry& geometry);

    void drawImage(const CanvasImageLayer& view, const QRectF& area);
    void drawAlphaPattern(const QRectF& area);
    void drawStrokes(StrokeLayerCache& layers, const StrokeLayer& overlay, const QRectF& area);

private:
    // `copy` is the image, or a copy of it whose pixels cover `copyPixel`
    // image pixels each. `filtered` allows smoothing where it is reduced.
    void drawLayer(const QImage& copy, const QSizeF& copyPixel, const QRectF& area,
                   bool filtered = true);
    double devicePixelRatio() const;
    // Device pixels per image pixel: on a high-density screen the copies
    // are chosen for the screen's pixels, not the layout's.
    double deviceScale() const;

    QPainter& _painter;
    const CanvasGeometry& _geometry;
};

} // namespace tessivo

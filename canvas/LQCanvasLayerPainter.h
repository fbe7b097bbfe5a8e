#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

class ASCSquiggleView;
class LQCanvasGeometry;
class LQCanvasImageView;
class LQStrokeLayerCache;
class QPainter;

// Draws the canvas's layers into the viewport under one geometry: a copy of
// the photo fit for the zoom, the checkerboard behind it, the strokes.
// `area` is always the part of the viewport being painted.
class LQCanvasLayerPainter {
public:
    LQCanvasLayerPainter(QPainter& painter, const LQCanvasGeometry& geometry);

    void drawImage(const LQCanvasImageView& view, const QRectF& area);
    void drawAlphaPattern(const QRectF& area);
    void drawStrokes(LQStrokeLayerCache& layers, const ASCSquiggleView& overlay,
                     const QRectF& area);

private:
    // `copy` is the image, or a copy of it whose pixels cover `copyPixel`
    // image pixels each. `filtered` allows smoothing where it is reduced.
    void drawLayer(const QImage& copy, const QSizeF& copyPixel, const QRectF& area,
                   bool filtered = true);

    QPainter& _painter;
    const LQCanvasGeometry& _geometry;
};

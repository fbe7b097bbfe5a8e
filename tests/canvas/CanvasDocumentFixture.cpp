/*
 * Supplies the shared setup of the canvas tests: a document and a stroke layer of the same size as
 * the photo, so points are given directly in image pixels. Strokes go through the layer and are
 * read back from the document.
 */
#include "CanvasDocumentFixture.h"

#include <algorithm>

namespace tessivo {

RunRecorder::RunRecorder(Document& document) {
    connect(&document, &Document::grabcutNeeded, this, [this] { ++count; });
}

CanvasDocumentTest::CanvasDocumentTest() {
    document.setOriginalImage(photo);
    view.setSize(photo.size());
}

QImage CanvasDocumentTest::makePhoto() {
    QImage image(600, 400, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        uchar* px = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x, px += 4) {
            px[0] = uchar(x % 256);
            px[1] = uchar(y % 256);
            // Red and green repeat every 256 pixels; blue tells the repeats apart. Pixel (300,
            // 260) gets red 44, green 4, blue 10 + 40 + 100 = 150.
            px[2] = uchar(10 + 40 * (x / 256) + 100 * (y / 256));
            px[3] = 255;
        }
    }
    return image;
}

std::shared_ptr<Stroke>
CanvasDocumentTest::draw(int32_t brushType, const std::vector<QPointF>& points, double thickness) {
    view.setBrushType(brushType);
    view.setThickness(thickness);
    view.startStroke(points.front());
    for (const QPointF& point : points)
        view.extendStroke(point);
    // Points must not be empty, and the stroke must have reached the document.
    return document.strokes().back();
}

void CanvasDocumentTest::postUndo() {
    document.undoAction();
}

void CanvasDocumentTest::postRedo() {
    document.redoAction();
}

bool fullyTransparent(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        if (std::any_of(row, row + 4 * rgba.width(), [](uchar byte) { return byte != 0; }))
            return false;
    }
    return true;
}

} // namespace tessivo

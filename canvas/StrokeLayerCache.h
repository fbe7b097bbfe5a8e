#pragma once

#include <QImage>
#include <QRegion>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <map>

namespace tessivo {

class Stroke;
class StrokeLayer;

// The strokes drawn at reductions of the image, like the photo's copies:
// zooming and panning reuse them, and only what changed is drawn again.
// They also keep the eraser, which clears pixels, from punching through the
// photo. Layers are keyed by reduction level (1, 1/2, 1/4 ...).
class StrokeLayerCache {
public:
    // Drops every layer; the next ones are made for an image of `imageSize`.
    void reset(const QSizeF& imageSize);
    // Runs a change of the overlay whose repaint requests the layers need
    // not follow: it draws itself, or leaves the strokes as they are.
    void keeping(const std::function<void()>& change);
    // Strokes inside `imageRect` changed; ignored inside keeping().
    void invalidate(const QRectF& imageRect);
    // The layer at `level`, with every stroke of `overlay` inside
    // `imageArea` drawn.
    const QImage& layer(double level, const QRectF& imageArea, const StrokeLayer& overlay);
    // A drag only adds a segment on top of everything: drawing just the
    // segment keeps every drag event cheap, however many strokes lie under it.
    void drawSegment(const Stroke& segment);

private:
    struct Layer {
        QImage image;
        QRegion valid;
    };

    QTransform imageToLayer(double level) const;

    std::map<double, Layer> _layers;
    QSizeF _imageSize{0.0, 0.0};
    bool _keeping = false;
};

} // namespace tessivo

/*
 * Checks the cache that keeps the stroke overlay drawn at several reductions. The fixture supplies
 * a photo, a stroke view and undo; the tests paint through it, ask the cache for a layer and probe
 * single pixels for alpha. Because the cache redraws just what it was told is stale, a probe can
 * rightly show strokes that the document no longer has.
 */
#include "CanvasDocumentFixture.h"

#include "StrokeLayerCache.h"

#include <cmath>

namespace tessivo {

namespace {

const std::vector<QPointF> kLine{{100, 100}, {300, 100}};
const QRectF kWholePhoto(0, 0, 600, 400);

// The layer pixel under an image point at reduction `level`.
int alphaAt(const QImage& layer, double level, const QPointF& imagePoint) {
    // At level 0.25, image point (200, 100) falls in layer pixel (50, 25).
    return qAlpha(layer.pixel(int(std::floor(imagePoint.x() * level)),
                              int(std::floor(imagePoint.y() * level))));
}

class StrokeLayers : public CanvasDocumentTest {
protected:
    StrokeLayers() { cache.reset(photo.size()); }

    int alphaOnLine(double level) {
        return alphaAt(cache.layer(level, kWholePhoto, view), level, QPointF(200, 100));
    }

    StrokeLayerCache cache;
};

TEST_F(StrokeLayers, LayerIsTheOverlayAtItsReductionWithImageTopInRowZero) {
    draw(Stroke::Remove, kLine, 20);
    for (const double level : {1.0, 0.5, 0.25}) {
        const QImage& layer = cache.layer(level, kWholePhoto, view);
        EXPECT_EQ(layer.size(), QSize(int(std::ceil(600 * level)), int(std::ceil(400 * level))));
        EXPECT_GT(alphaAt(layer, level, QPointF(200, 100)), 0) << level;
        // With a photo 400 high, (200, 300) mirrors the line at y 100, so a layer drawn upside
        // down would fail here.
        EXPECT_EQ(alphaAt(layer, level, QPointF(200, 300)), 0) << level;
    }
}

// Drawn parts are kept until invalidated, however the strokes change.
TEST_F(StrokeLayers, OnlyInvalidatedAreasAreDrawnAgain) {
    draw(Stroke::Remove, kLine, 20);
    EXPECT_GT(alphaOnLine(1.0), 0);
    postUndo();
    EXPECT_GT(alphaOnLine(1.0), 0);

    // An invalidation made inside keeping() leaves the drawn pixels in place.
    cache.keeping([&] { cache.invalidate(kWholePhoto); });
    EXPECT_GT(alphaOnLine(1.0), 0);

    // The area spans x 150 to 250: it takes in the probe at 200 but not the old stroke at 280.
    cache.invalidate(QRectF(150, 50, 100, 100));
    EXPECT_EQ(alphaOnLine(1.0), 0);
    const QImage& layer = cache.layer(1.0, kWholePhoto, view);
    EXPECT_GT(alphaAt(layer, 1.0, QPointF(280, 100)), 0); // outside the invalidated area
}

// A drag's new segment lands in every layer already made, without a redraw.
TEST_F(StrokeLayers, SegmentIsDrawnIntoEveryLayer) {
    // Asking for both levels first makes the two layers, still empty, that the segment must then
    // reach.
    EXPECT_EQ(alphaOnLine(1.0), 0);
    EXPECT_EQ(alphaOnLine(0.5), 0);
    Stroke segment(QPointF(150, 100));
    segment.setThickness(20);
    segment.addPoint(QPointF(250, 100));
    cache.drawSegment(segment);
    EXPECT_GT(alphaOnLine(1.0), 0);
    EXPECT_GT(alphaOnLine(0.5), 0);

    cache.reset(photo.size());
    EXPECT_EQ(alphaOnLine(1.0), 0);
}

} // namespace

} // namespace tessivo

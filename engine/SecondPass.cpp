/*
 * Sorts tiles by what their piece of the mask holds, then refines the edge tiles with GrabCut on
 * workers. classifyTiles leaves its verdict in the tiles themselves, as a mask image or a
 * background flag, and start() reads it back from there, so it has to run first. Each job posts
 * its image to the main thread, where tileFinished() stores and counts it; the pass ends when the
 * count reaches the number of tiles, or through endWithoutThread() when a job cannot start.
 */
#include "SecondPass.h"

#include "GrabCutSegmenter.h"
#include "ImageOpenCV.h"
#include "JobQueue.h"
#include "StepGuard.h"
#include "TilePlan.h"

#include <QMetaObject>

#include <algorithm>

namespace tessivo {

SecondPass::TileClass SecondPass::tileClass(const QImage& maskTile) {
    const QImage grey = convertedOnThisThread(maskTile, QImage::Format_Grayscale8);
    int black = 0, white = 0;
    // Stops after the row in which both counts reach the threshold, since more pixels could not
    // change the class. Grey pixels count for neither side.
    for (int y = 0; y < grey.height() && (black < kEdgeTilePixels || white < kEdgeTilePixels);
         ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            black += row[x] == kMaskKeep;
            white += row[x] == kMaskRemove;
        }
    }
    if (black >= kEdgeTilePixels && white >= kEdgeTilePixels)
        return TileClass::Edge;
    // With a threshold of 5, a tile with 4 black and 900 white pixels is background, and so is one
    // that is grey throughout; 10 black and 4 white make a foreground.
    return black < kEdgeTilePixels ? TileClass::Background : TileClass::Foreground;
}

void SecondPass::classifyTiles(std::vector<std::shared_ptr<Tile>>& tiles, const QImage& mask,
                               const TilePlan& plan) {
    plan.forEachTile([&](size_t index, const QRect& rect) {
        if (index >= tiles.size())
            return false;
        const QImage maskTile =
            convertedOnThisThread(tileAt(mask, rect), QImage::Format_Grayscale8);
        Tile& tile = *tiles[index];
        switch (tileClass(maskTile)) {
        case TileClass::Edge:
            tile.setMaskImage(maskTile);
            break;
        case TileClass::Background:
            tile.setBackground(true);
            break;
        case TileClass::Foreground:
            break;
        }
        return true;
    });
}

SecondPass::SecondPass(StepGuard& steps, QObject* parent) : QObject(parent), _steps(steps) {
}

void SecondPass::start(std::vector<std::shared_ptr<Tile>> tiles) {
    // Has to come before the new tiles are stored, as it empties the list and zeroes the count
    // that tileFinished() compares with it.
    cancel();
    _tiles = std::move(tiles);
    _lastTileCount = int32_t(_tiles.size());
    _lastEdgeTileCount = int32_t(std::count_if(_tiles.begin(), _tiles.end(), [](const auto& tile) {
        return !tile->maskImage().isNull();
    }));
    _completedEdgeTiles = 0;
    auto* queue = new JobQueue(this);
    _queue = queue;
    for (const std::shared_ptr<Tile>& tile : _tiles) {
        const bool edge = !tile->maskImage().isNull();
        // Runs on a worker: reads and writes only its own tile.
        const bool started = queue->addJob([this, queue, tile, edge] {
            QImage image = tile->image();
            if (tile->isBackground()) {
                image = filledImage(QSizeF(tile->image().size()), QColor(0, 0, 0, 0));
            } else if (edge) {
                // When the segmentation throws, the guard records the failure and the tile keeps
                // its unrefined mask. The job still reports back below, so the count of finished
                // tiles stays right.
                _steps.run(StepGuard::Step::Tile, [&] {
                    GrabCutSegmenter grabCut;
                    grabCut.setBlackAndWhiteMask(true);
                    const cv::Mat result = grabCut.segment(tile->image(), tile->maskImage(),
                                                           GrabCutSegmenter::kIterationCount);
                    tile->setMaskImage(GrabCutSegmenter::maskImage(result, tile->image().size()));
                });
            }
            queue->runOnMainThread([this, tile, image, edge] { tileFinished(tile, image, edge); });
        });
        if (!started) {
            // The tile that got no job never reports back, so tileFinished() cannot reach the full
            // count and end the pass a second time.
            endWithoutThread();
            return;
        }
    }
}

void SecondPass::endWithoutThread() {
    _steps.fail(WorkFailure::NoThread);
    // Queued, as the end of a pass always is. The tiles that did run change
    // nothing: the assembly makes no result after a failure.
    QMetaObject::invokeMethod(
        this,
        [this, queue = _queue] {
            // A pass cancelled or replaced in the meantime has another queue or none, and its late
            // ending is dropped here.
            if (queue && queue == _queue)
                emit tilesFinished();
        },
        Qt::QueuedConnection);
}

JobQueue* SecondPass::queue() const {
    return _queue;
}

void SecondPass::tileFinished(const std::shared_ptr<Tile>& tile, const QImage& image, bool edge) {
    tile->setImage(image);
    ++_completedTiles;
    if (edge)
        emit progress(++_completedEdgeTiles, _lastEdgeTileCount);
    if (size_t(_completedTiles) == _tiles.size())
        emit tilesFinished();
}

void SecondPass::cancel() {
    if (_queue)
        _queue->retire();
    _queue = nullptr;
    clear();
}

void SecondPass::clear() {
    _tiles.clear();
    _completedTiles = 0;
}

} // namespace tessivo

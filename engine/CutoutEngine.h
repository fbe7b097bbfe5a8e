#pragma once

#include "Tile.h"
#include "WorkFailure.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tessivo {

class JobQueue;

// The cut-out pipeline. A run segments a reduced copy of the working image
// (first pass); when the image exceeds the first-pass budget, the tiles along
// the subject's edge are segmented again at full resolution (second pass). Its
// result is announced by secondPassAssembled(), then goes to the owner through
// secondPassDidFinish(). The final mask is feathered by a guided filter that follows the photo's
// colour edges.
//
// Threads: grabcutImage() runs on a worker (one at a time, serialised by the
// caller); everything else runs on the main thread.
class CutoutEngine : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultEdgeBlurRadius = 4.0;
    static constexpr double kDefaultFirstPassQuality = 0.0;
    static constexpr int32_t kIterationCount = 5;
    static constexpr double kMinimumTileLength = 400.0;
    // Pure black and pure white pixels a tile needs to count as an edge tile.
    static constexpr int kEdgeTilePixels = 5;

    explicit CutoutEngine(QObject* parent = nullptr);
    ~CutoutEngine() override;

    // Says whether the current run is still wanted; absent means always.
    // Asked on workers too.
    void setRunWantedCheck(std::function<bool()> check) { _runWanted = std::move(check); }

    // First half of a run, on a worker: returns the first cut-out, null when
    // a step failed (see lastFailure()).
    QImage grabcutImage(const QImage& image, const QImage& maskImage);
    // Then, on the same worker and after the first cut-out is on its way:
    // cuts and classifies the tiles, heavy at full resolution, for
    // startSecondPass() to pick up (which otherwise does it itself).
    void prepareSecondPass();
    // What stopped a worker step of the latest run; None when nothing did.
    WorkFailure lastFailure() const { return _failure.load(); }

    enum class Step { FirstPass, Tile, Assembly };
    // Called on the worker as each step starts: a test makes a step fail by
    // throwing from it. Set before a run.
    void setStepHook(std::function<void(Step)> hook) { _stepHook = std::move(hook); }
    bool needsTiling() const { return _needsTiling; }

    double firstPassQuality() const { return _firstPassQuality.load(); }
    void setFirstPassQuality(double quality);
    double edgeBlurRadius() const { return _edgeBlurRadius.load(); }
    void setEdgeBlurRadius(double radius);
    // Whether cut-outs carry estimated subject colours at their feathered
    // edge instead of the photo's, which hold some of the old background.
    bool cleansEdgeColours() const { return _cleansEdgeColours.load(); }
    void setCleansEdgeColours(bool clean) { _cleansEdgeColours.store(clean); }

    enum class TileClass { Edge, Background, Foreground };
    // Edge: at least kEdgeTilePixels pure black and pure white mask pixels;
    // background: fewer pure black ones; foreground: the rest.
    static TileClass classifyMaskTile(const QImage& maskTile);

    void initFirstPass();
    static int32_t countTilesForLength(double length);
    static double lastTileWithSize(double length);
    QSizeF tileSizeWithHorizontalIndex(int32_t horizontalIndex, int32_t verticalIndex) const;
    void initTileImages();
    void initTileMaskImages();
    void cleanup();

    void startSecondPass();
    void cancelOperation();
    void didFinishProcessingTiles();

    QImage smoothMaskWithMask(const QImage& mask) const;
    // The last result feathered again at the current radius, here and now.
    QImage blurredSecondPass();

    // What a re-blur needs, copied on the main thread for a worker.
    struct BlurSource {
        QImage image;
        QImage mask;   // the last result's mask, before feathering
        cv::Mat guide; // empty: made from `image` by the worker
        bool cleanEdges = true;
        QRect area; // the part in effect after crops (QImage rows); null: all
    };
    BlurSource blurSource() const;
    // On any thread: the cut-out of `source` feathered at `radius`; null
    // when there is no result for its image.
    static QImage blurredCutout(const BlurSource& source, double radius);
    // `image` masked by `mask` (0 keep, 255 remove); with `cleanEdges` the
    // partly kept pixels take their estimated subject colours. `guide` is
    // `image` as three channels.
    static QImage cutoutWithMask(const QImage& image, const cv::Mat& guide, const QImage& mask,
                                 bool cleanEdges);
    // The photo was cropped under a finished result: from now on a re-blur
    // feathers only the part `rect` (pixels of the result as cropped so far,
    // lower-left origin). The cut is made by the re-blur, off the main
    // thread. A result that does not cover `rect` is dropped.
    void cropResult(const QRectF& rect);
    // The last result no longer belongs to the photo: a re-blur finds none.
    void discardResult();
    // The radius the last result was feathered at: a run reads it late, so
    // a change during the run may or may not have been taken up.
    double appliedEdgeBlurRadius() const;

    // Read-outs of the last run, for the window and for measurements.
    QImage firstPassMask() const;
    QImage secondPassMask() const;
    int32_t horizontalCount() const { return _horizontalCount; }
    int32_t verticalCount() const { return _verticalCount; }
    QSizeF tileSize() const { return _tileSize; }
    QSizeF lastTileSize() const { return _lastTileSize; }
    QSize reducedSize() const { return _reducedSize; }
    const std::vector<std::shared_ptr<Tile>>& tiles() const { return _tiles; }
    int32_t completedTileCount() const { return _completedTiles; }
    // Tiles and edge tiles of the latest second pass.
    int32_t lastTileCount() const { return _lastTileCount; }
    int32_t lastEdgeTileCount() const { return _lastEdgeTileCount; }

signals:
    // The second pass's tiles are assembled into `finalImage` (null when it
    // could not be made); the run's tiles are still there.
    void secondPassAssembled(const QImage& finalImage);
    // The second pass is over; `finalImage` is null when it could not be made.
    void secondPassDidFinish(const QImage& finalImage);
    // Edge tiles of the running second pass refined so far, of `total`.
    void secondPassProgress(int done, int total);

private:
    // A snapshot of the tile geometry, for work off the main thread.
    struct TileGrid {
        int32_t columns = 0;
        int32_t rows = 0;
        QSizeF tileSize;
        QSizeF lastTileSize;
        QSizeF size(int32_t h, int32_t v) const;
        QRectF rect(int32_t h, int32_t v) const;
    };
    TileGrid grid() const;
    QImage cutFirstPass(const QImage& image, const QImage& maskImage);
    void willRunStep(Step step) const {
        if (_stepHook)
            _stepHook(step);
    }
    static std::vector<std::shared_ptr<Tile>> makeTileImages(const QImage& image,
                                                             const TileGrid& grid);
    static void classifyTiles(std::vector<std::shared_ptr<Tile>>& tiles, const QImage& mask,
                              const TileGrid& grid);
    static QImage assembleMask(const std::vector<std::shared_ptr<Tile>>& tiles,
                               const TileGrid& grid, const QSize& size);
    void didAssembleMask(const QImage& assembled, const cv::Mat& guide, const QImage& finalImage,
                         double radius);
    QImage originalImage() const;
    bool isProcessing() const;
    static QImage smoothMask(const QImage& mask, const cv::Mat& guide, double radius);
    void resetRunGeometry();
    void tileDidFinish(const std::shared_ptr<Tile>& tile, const QImage& reportedImage, bool edge);

    std::function<bool()> _runWanted;

    // Written by the worker, read by the main thread: guarded, because a
    // cancelled run's worker may still be finishing while the main thread re-blurs.
    mutable std::mutex _fieldsLock;
    QImage _originalImage;
    QImage _maskImage;
    QImage _firstPassImage;
    QImage _firstPassMask;
    QImage _secondPassMask;
    cv::Mat _guideMat;
    std::vector<std::shared_ptr<Tile>> _preparedTiles;
    double _appliedEdgeBlurRadius = 0.0;
    // Of _originalImage and the masks, what the crops since the run left.
    QRect _resultCrop;

    int32_t _horizontalCount = 0;
    int32_t _verticalCount = 0;
    bool _needsTiling = false;
    QSizeF _tileSize;
    QSizeF _lastTileSize;
    QSize _reducedSize;

    QPointer<JobQueue> _operationQueue;
    std::vector<std::shared_ptr<Tile>> _tiles;
    int32_t _completedTiles = 0;
    int32_t _lastTileCount = 0;
    int32_t _lastEdgeTileCount = 0;
    int32_t _completedEdgeTiles = 0;

    std::atomic<double> _edgeBlurRadius{0.0};
    std::atomic<bool> _cleansEdgeColours{true};
    std::atomic<double> _firstPassQuality{0.0};
    std::atomic<WorkFailure> _failure{WorkFailure::None};
    std::function<void(Step)> _stepHook;
};

} // namespace tessivo

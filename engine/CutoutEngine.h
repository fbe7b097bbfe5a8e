#pragma once

#include "Feathering.h"
#include "MarkedAreas.h"
#include "StepGuard.h"
#include "Tile.h"
#include "TilePlan.h"
#include "WorkFailure.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRectF>
#include <QString>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tessivo {

class SecondPass;

// The cut-out pipeline. A run segments a reduced copy of the working image
// (first pass); when the image exceeds the first-pass budget, the tiles along
// the subject's edge are segmented again at full resolution (the SecondPass),
// put together again (the TilePlan) and feathered. Its result goes to the
// owner through secondPassAssembled(), then secondPassFinished(). Final masks
// are feathered by a guided filter that follows the photo's colour edges
// (Feathering.h).
//
// Threads: runFirstPass() and prepareSecondPass() run on a worker (one at a
// time, serialised by the caller); everything else runs on the main thread.
class CutoutEngine : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultEdgeBlurRadius = 4.0;
    static constexpr double kDefaultFirstPassQuality = 0.0;
    // Around a mark the reduced first pass got wrong, the tiles decide again
    // this far, in pixels of the reduced copy: what it could not resolve.
    static constexpr double kReopenedReducedPixels = 3.0;
    using Step = StepGuard::Step;

    explicit CutoutEngine(QObject* parent = nullptr);
    ~CutoutEngine() override;

    // Says whether the current run is still wanted; absent means always.
    // Asked on workers too.
    void setRunWantedCheck(std::function<bool()> check) { _runWanted = std::move(check); }

    // First half of a run, on a worker: returns the first cut-out, null when
    // a step failed (see lastFailure()).
    QImage runFirstPass(const QImage& image, const QImage& marks);
    // Then, on the same worker and after the first cut-out is on its way:
    // cuts and classifies the tiles, heavy at full resolution, for
    // startSecondPass() to pick up (which otherwise does it itself).
    void prepareSecondPass();
    // What stopped a worker step of the latest run; None when nothing did.
    WorkFailure lastFailure() const { return _steps.failure(); }
    // Called on the worker as each step starts: a test makes a step fail by
    // throwing from it. Set before a run.
    void setStepHook(std::function<void(Step)> hook) { _steps.setHook(std::move(hook)); }
    bool needsTiling() const { return _needsTiling; }

    double firstPassQuality() const { return _firstPassQuality.load(); }
    void setFirstPassQuality(double quality);
    double edgeBlurRadius() const { return _edgeBlurRadius.load(); }
    void setEdgeBlurRadius(double radius);
    // Whether cut-outs carry estimated subject colours at their feathered
    // edge instead of the photo's, which hold some of the old background.
    bool cleansEdgeColours() const { return _cleansEdgeColours.load(); }
    void setCleansEdgeColours(bool clean) { _cleansEdgeColours.store(clean); }

    // Whether the edge band takes an alpha matted from the photo's colours
    // instead of the feathered hard cut.
    bool detailedEdges() const { return _detailedEdges.load(); }
    void setDetailedEdges(bool detailed) { _detailedEdges.store(detailed); }

    void startSecondPass();
    void cancelSecondPass();

    // `mask` feathered at the current radius along the last run's photo.
    QImage smoothedMask(const QImage& mask) const;
    // The last result feathered again at the current radius, here and now.
    QImage blurredSecondPass();

    // What a re-blur needs, copied on the main thread for a worker.
    BlurSource blurSource() const;
    // On any thread: see featheredCutout().
    static QImage blurredCutout(const BlurSource& source, double radius);
    // The last result no longer belongs to the photo: a re-blur finds none.
    void discardResult();
    // The radius the last result was feathered at: a run reads it late, so
    // a change during the run may or may not have been taken up.
    double appliedEdgeBlurRadius() const;

    // Read-outs of the last run, for the window and for measurements.
    QImage firstPassMask() const;
    QImage secondPassMask() const;
    TilePlan tilePlan() const { return _plan; }
    QSize reducedSize() const { return _reducedSize; }
    const std::vector<std::shared_ptr<Tile>>& tiles() const;
    int32_t completedTileCount() const;
    // Tiles and edge tiles of the latest second pass.
    int32_t lastTileCount() const;
    int32_t lastEdgeTileCount() const;

signals:
    // The second pass's tiles are assembled into `finalImage` (null when it
    // could not be made); the run's tiles are still there.
    void secondPassAssembled(const QImage& finalImage);
    // The second pass is over; `finalImage` is null when it could not be made.
    void secondPassFinished(const QImage& finalImage);
    // Edge tiles of the running second pass refined so far, of `total`.
    void secondPassProgress(int done, int total);

private:
    QImage cutFirstPass(const QImage& photo, const QImage& marks);
    // False when the marks were not usable.
    bool makeFirstPassMask(const QImage& image, const QImage& marks, const cv::Mat& earlierAlpha);
    QImage maskFollowingMarks();
    void assemble();
    void finishAssembly(const QImage& mask, const cv::Mat& guide, const QImage& finalImage,
                        double radius);
    // The final mask's edge, for this run: see edgeMask().
    QImage finishedEdge(const QImage& mask, const cv::Mat& guide, double radius) const;
    QImage originalImage() const;
    bool isProcessing() const;
    void cleanup();

    std::function<bool()> _runWanted;
    StepGuard _steps;
    SecondPass* _secondPass = nullptr;

    // Written by the worker, read by the main thread: guarded, because a
    // cancelled run's worker may still be finishing while the main thread re-blurs.
    mutable std::mutex _fieldsLock;
    QImage _originalImage;
    QImage _firstPassMask;
    // The run's marks at full resolution, and whether the first-pass mask follows them yet.
    MarkedAreas _markedAreas;
    bool _maskFollowsMarks = false;
    // The run's marks at full resolution, which the matted edge obeys.
    MarkedAreas _edgeMarks;
    QImage _secondPassMask;
    cv::Mat _guideMat;
    std::vector<std::shared_ptr<Tile>> _preparedTiles;
    double _appliedEdgeBlurRadius = 0.0;

    bool _needsTiling = false;
    TilePlan _plan;
    QSize _reducedSize;

    std::atomic<double> _edgeBlurRadius{0.0};
    std::atomic<bool> _cleansEdgeColours{true};
    std::atomic<bool> _detailedEdges{false};
    std::atomic<double> _firstPassQuality{0.0};
};

} // namespace tessivo

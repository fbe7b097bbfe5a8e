#include "CutoutEngine.h"

#include "BandMatting.h"
#include "GrabCutSegmenter.h"
#include "ImageOpenCV.h"
#include "JobQueue.h"
#include "MarkedAreas.h"
#include "MaskSmoothing.h"
#include "SecondPass.h"
#include "SubjectCleanup.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

// The alpha of a photo with transparent pixels; empty when it is opaque.
cv::Mat alphaOfTransparent(const QImage& photo) {
    if (!photo.hasAlphaChannel())
        return {};
    const cv::Mat alpha = CVMatChannel(photo, 3);
    double least = 255;
    cv::minMaxLoc(alpha, &least);
    return least < 255 ? alpha : cv::Mat();
}

// The photo's own colours, made opaque.
QImage opaqueCopy(const QImage& photo) {
    const QImage straight = convertedOnThisThread(photo, QImage::Format_RGBA8888);
    return inWorkingFormat(convertedOnThisThread(straight, QImage::Format_RGBX8888));
}

// Specks and pinholes are cleared on the reduced copy: the tiles only decide
// the edge again, and a piece too small to see there is too small to matter.
QImage tidiedMask(const QImage& mask, const MarkedAreas& marks) {
    cv::Mat kept = CVMat1(mask) == kMaskKeep;
    cleanUpSubject(kept, marks.keep, marks.remove);
    cv::Mat grey(kept.size(), CV_8UC1, cv::Scalar(kMaskRemove));
    grey.setTo(kMaskKeep, kept);
    return imageFromCVMat(grey);
}

} // namespace

CutoutEngine::CutoutEngine(QObject* parent)
    : QObject(parent), _secondPass(new SecondPass(_steps, this)) {
    connect(_secondPass, &SecondPass::progress, this, &CutoutEngine::secondPassProgress);
    connect(_secondPass, &SecondPass::tilesFinished, this, &CutoutEngine::assemble);
}

CutoutEngine::~CutoutEngine() {
    // Running jobs (retired passes too) must return before this object goes away.
    qDeleteAll(findChildren<JobQueue*>());
}

bool CutoutEngine::isProcessing() const {
    return !_runWanted || _runWanted();
}

void CutoutEngine::setFirstPassQuality(double quality) {
    _firstPassQuality.store(std::max(0.0, quality));
}

void CutoutEngine::setEdgeBlurRadius(double radius) {
    _edgeBlurRadius.store(std::max(0.0, radius));
}

QImage CutoutEngine::runFirstPass(const QImage& image, const QImage& marks) {
    _steps.reset();
    return _steps.run(Step::FirstPass, [&] { return cutFirstPass(image, marks); });
}

QImage CutoutEngine::cutFirstPass(const QImage& photo, const QImage& marks) {
    // A photo with transparency is an earlier cut-out: the marks refine it,
    // and the new cut-out's alpha replaces its own.
    const cv::Mat earlierAlpha = alphaOfTransparent(photo);
    const QImage image = earlierAlpha.empty() ? photo : opaqueCopy(photo);
    {
        std::lock_guard lock(_fieldsLock);
        _originalImage = image;
        // Made when first needed: a tiled run needs it only at assembly, and
        // converting a large photo here would delay the first cut-out.
        _guideMat = cv::Mat();
        _preparedTiles.clear();
    }
    const bool segmented = makeFirstPassMask(image, marks, earlierAlpha);
    // With nothing to refine it with, an earlier cut-out stands exactly as it was.
    const bool earlierStands = !segmented && !earlierAlpha.empty();

    const QImage firstMask = firstPassMask();
    if (_needsTiling)
        return maskedImage(image, firstMask);
    const cv::Mat guide = CVMat3(image);
    {
        std::lock_guard lock(_fieldsLock);
        _guideMat = guide;
    }
    // A cancelled run skips the feathering: nobody will see the result.
    const double radius = edgeBlurRadius();
    const bool feathers = isProcessing() && !earlierStands;
    const QImage mask = feathers ? finishedEdge(firstMask, guide, radius) : firstMask;
    QImage result;
    if (earlierStands)
        result = inWorkingFormat(photo);
    else if (!mask.isNull()) // null: the matting was stopped
        result = cutOut(image, guide, mask, cleansEdgeColours());
    // The second pass's tiles belong to the main thread and are none in a
    // run without tiling; only the worker's own fields are reset here.
    std::lock_guard lock(_fieldsLock);
    _appliedEdgeBlurRadius = radius;
    _secondPassMask = QImage();
    _plan = TilePlan();
    return result;
}

bool CutoutEngine::makeFirstPassMask(const QImage& image, const QImage& marks,
                                     const cv::Mat& earlierAlpha) {
    const double width = image.width();
    const double height = image.height();
    const double longer = height > width ? height : width;
    const double budget = 0.75 * firstPassQuality() + 0.25; // megapixels
    const double scale = std::sqrt(budget / (width * height / 1000000.0));
    const double target = scale * longer;

    double limit = longer;
    _needsTiling = !(target >= longer);
    if (_needsTiling) {
        limit = target;
        _plan = TilePlan(image.size());
    }

    const QImage reduced = resizedToMaxLength(image, int32_t(limit));
    _reducedSize = reduced.size();
    MarkedAreas areas = markedAreas(marks);
    const double reduction = double(reduced.width()) / image.width();
    const MarkedAreas reducedMarks = grownAreas(
        reducedAreas(areas, cv::Size(reduced.width(), reduced.height())), kMarkMargin * reduction);
    GrabCutSegmenter grabCut;
    if (!earlierAlpha.empty()) {
        cv::Mat alpha;
        cv::resize(earlierAlpha, alpha, cv::Size(reduced.width(), reduced.height()), 0, 0,
                   cv::INTER_AREA);
        grabCut.setEarlierCutout(alpha >= 128);
    }
    const cv::Mat result =
        grabCut.segment(reduced, marksImage(reducedMarks), GrabCutSegmenter::kIterationCount);
    QImage mask;
    if (result.empty() && !earlierAlpha.empty()) {
        // Nothing to refine it with: the earlier cut-out stands as it was.
        mask = imageFromCVMat(cv::Scalar::all(255) - earlierAlpha);
        _needsTiling = false;
    } else {
        QImage reducedMask = GrabCutSegmenter::maskImage(result, reduced.size());
        if (!result.empty())
            reducedMask = tidiedMask(reducedMask, reducedMarks);
        // Enlarging with a blending filter leaves a grey band along every
        // edge: the only area the second pass decides again.
        mask = resizeImageToSize(reducedMask, QSizeF(image.size()), ImageInterpolationHigh);
    }
    std::lock_guard lock(_fieldsLock);
    _firstPassMask = mask;
    // Only the tiles need the marks at full resolution.
    // Kept only for an edge that is matted: three full-size planes.
    const bool matted =
        detailedEdges() || (!areas.detail.empty() && cv::countNonZero(areas.detail) > 0);
    _edgeMarks = matted ? areas : MarkedAreas();
    _markedAreas = _needsTiling ? std::move(areas) : MarkedAreas();
    _maskFollowsMarks = !_needsTiling;
    return !result.empty();
}

// The enlarged first-pass mask, once the marks have been put back at full
// resolution: what the reduced copy could not see, the tiles decide again.
QImage CutoutEngine::maskFollowingMarks() {
    QImage firstMask;
    MarkedAreas areas;
    double reduction = 1.0;
    {
        std::lock_guard lock(_fieldsLock);
        if (_maskFollowsMarks || _firstPassMask.isNull())
            return _firstPassMask;
        firstMask = _firstPassMask;
        areas = _markedAreas;
        reduction = double(_originalImage.width()) / _reducedSize.width();
    }
    // Heavy at full resolution: worked out of the lock, which the main thread takes.
    cv::Mat mask = CVMat1(firstMask);
    if (areas.size() == mask.size())
        followMarks(mask, grownAreas(areas, kMarkMargin), kReopenedReducedPixels * reduction);
    const QImage followed = imageFromCVMat(mask);
    std::lock_guard lock(_fieldsLock);
    _firstPassMask = followed;
    _maskFollowsMarks = true;
    _markedAreas = MarkedAreas(); // two full-size planes, needed no more
    return followed;
}

void CutoutEngine::prepareSecondPass() {
    if (!_needsTiling || _steps.failure() != WorkFailure::None)
        return;
    _steps.run(Step::FirstPass, [&] {
        const QImage image = originalImage();
        const QImage mask = maskFollowingMarks();
        auto tiles = _plan.cut(image);
        SecondPass::classifyTiles(tiles, mask, _plan);
        std::lock_guard lock(_fieldsLock);
        _preparedTiles = std::move(tiles);
    });
}

void CutoutEngine::startSecondPass() {
    std::vector<std::shared_ptr<Tile>> tiles;
    {
        std::lock_guard lock(_fieldsLock);
        tiles = std::move(_preparedTiles);
        _preparedTiles.clear();
    }
    if (tiles.empty()) {
        tiles = _plan.cut(originalImage());
        SecondPass::classifyTiles(tiles, maskFollowingMarks(), _plan);
    }
    _secondPass->start(std::move(tiles));
}

void CutoutEngine::cancelSecondPass() {
    _secondPass->cancel();
}

void CutoutEngine::assemble() {
    JobQueue* queue = _secondPass->queue();
    if (!isProcessing() || !queue)
        return;
    const QImage original = originalImage();
    // Assembling, feathering and masking a full-resolution image takes long
    // enough to stall the window: the pass's own queue does it.
    const bool started =
        queue->addJob([this, queue, tiles = _secondPass->tiles(), plan = _plan, original] {
            QImage assembled;
            cv::Mat guide;
            double radius = 0;
            const QImage finalImage = _steps.run(Step::Assembly, [&] {
                // A failed tile kept its grey band: no result beats a wrong one.
                if (_steps.failure() != WorkFailure::None)
                    return QImage();
                assembled = plan.assemble(tiles, original.size());
                guide = CVMat3(original);
                // Read as late as possible: a change made while the tiles ran counts.
                radius = edgeBlurRadius();
                const QImage edge = finishedEdge(assembled, guide, radius);
                // Null: the matting was stopped.
                return edge.isNull() ? QImage()
                                     : cutOut(original, guide, edge, cleansEdgeColours());
            });
            queue->runOnMainThread([this, assembled, guide, finalImage, radius] {
                finishAssembly(assembled, guide, finalImage, radius);
            });
        });
    if (!started) {
        _steps.fail(WorkFailure::NoThread);
        finishAssembly(QImage(), cv::Mat(), QImage(), edgeBlurRadius());
    }
}

void CutoutEngine::finishAssembly(const QImage& mask, const cv::Mat& guide,
                                  const QImage& finalImage, double radius) {
    if (!isProcessing())
        return;
    {
        std::lock_guard lock(_fieldsLock);
        _firstPassMask = QImage();
        _secondPassMask = mask;
        _guideMat = guide;
        _appliedEdgeBlurRadius = radius;
    }
    emit secondPassAssembled(finalImage);
    // Cleared before the owner hears of it: the owner may start the next run.
    cleanup();
    emit secondPassFinished(finalImage);
}

void CutoutEngine::cleanup() {
    _plan = TilePlan();
    _secondPass->clear();
}

QImage CutoutEngine::finishedEdge(const QImage& mask, const cv::Mat& guide, double radius) const {
    MarkedAreas marks;
    {
        std::lock_guard lock(_fieldsLock);
        marks = _edgeMarks;
    }
    return edgeMask(mask, guide, radius, marks, detailedEdges(), [this] { return isProcessing(); });
}

QImage CutoutEngine::originalImage() const {
    std::lock_guard lock(_fieldsLock);
    return _originalImage;
}

QImage CutoutEngine::smoothedMask(const QImage& mask) const {
    cv::Mat guide;
    {
        std::lock_guard lock(_fieldsLock);
        guide = _guideMat;
    }
    return featheredMask(mask, guide, edgeBlurRadius());
}

BlurSource CutoutEngine::blurSource() const {
    std::lock_guard lock(_fieldsLock);
    return {_originalImage, _secondPassMask.isNull() ? _firstPassMask : _secondPassMask,
            _guideMat,      cleansEdgeColours(),
            _edgeMarks,     detailedEdges()};
}

QImage CutoutEngine::blurredCutout(const BlurSource& source, double radius) {
    return featheredCutout(source, radius);
}

void CutoutEngine::discardResult() {
    std::lock_guard lock(_fieldsLock);
    _firstPassMask = _secondPassMask = QImage();
}

double CutoutEngine::appliedEdgeBlurRadius() const {
    std::lock_guard lock(_fieldsLock);
    return _appliedEdgeBlurRadius;
}

QImage CutoutEngine::blurredSecondPass() {
    BlurSource source = blurSource();
    // A tiled run stopped before its assembly has no guide yet.
    if (source.guide.empty() && !source.mask.isNull() && !source.image.isNull()) {
        source.guide = CVMat3(source.image);
        std::lock_guard lock(_fieldsLock);
        _guideMat = source.guide;
    }
    return blurredCutout(source, edgeBlurRadius());
}

QImage CutoutEngine::firstPassMask() const {
    std::lock_guard lock(_fieldsLock);
    return _firstPassMask;
}

QImage CutoutEngine::secondPassMask() const {
    std::lock_guard lock(_fieldsLock);
    return _secondPassMask;
}

const std::vector<std::shared_ptr<Tile>>& CutoutEngine::tiles() const {
    return _secondPass->tiles();
}

int32_t CutoutEngine::completedTileCount() const {
    return _secondPass->completedTileCount();
}

int32_t CutoutEngine::lastTileCount() const {
    return _secondPass->lastTileCount();
}

int32_t CutoutEngine::lastEdgeTileCount() const {
    return _secondPass->lastEdgeTileCount();
}

} // namespace tessivo

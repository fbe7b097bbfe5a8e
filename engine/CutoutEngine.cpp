#include "CutoutEngine.h"

#include "EdgeColourCleaning.h"
#include "GrabCutSegmenter.h"
#include "ImageOpenCV.h"
#include "JobQueue.h"
#include "MaskSmoothing.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

constexpr uchar kKeep = 0;
constexpr uchar kRemove = 255;

// Masks are held as one-byte grey images: a quarter of the memory of RGBA.
QImage greyImage(const QSize& size, uchar value) {
    QImage image(size, QImage::Format_Grayscale8);
    if (!image.isNull())
        image.fill(value);
    return image;
}

// The mask image of a GrabCut result, or "keep everything" when the marks were unusable.
QImage maskFromResult(const cv::Mat& result, const QSize& size) {
    if (result.empty())
        return greyImage(size, kKeep);
    cv::Mat grey;
    cv::extractChannel(result, grey, 0);
    return imageFromCVMat(grey);
}

cv::Mat greyView(const QImage& grey) {
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   size_t(grey.bytesPerLine()));
}

} // namespace

CutoutEngine::CutoutEngine(QObject* parent) : QObject(parent) {
}

CutoutEngine::~CutoutEngine() {
    // Running jobs (retired passes too) must return before this object goes away.
    qDeleteAll(findChildren<JobQueue*>(Qt::FindDirectChildrenOnly));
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

QImage CutoutEngine::grabcutImage(const QImage& image, const QImage& maskImage) {
    _failure.store(WorkFailure::None);
    return guardedWork(
        [&] {
            willRunStep(Step::FirstPass);
            return cutFirstPass(image, maskImage);
        },
        _failure);
}

QImage CutoutEngine::cutFirstPass(const QImage& image, const QImage& maskImage) {
    {
        std::lock_guard lock(_fieldsLock);
        _originalImage = image;
        _resultCrop = QRect();
        // Made when first needed: a tiled run needs it only at assembly, and
        // converting a large photo here would delay the first cut-out.
        _guideMat = cv::Mat();
        _maskImage = maskImage;
        _preparedTiles.clear();
    }
    initFirstPass();

    QImage firstMask;
    {
        std::lock_guard lock(_fieldsLock);
        firstMask = _firstPassMask;
    }
    if (_needsTiling) {
        const QImage firstImage = maskImageWithMask(image, firstMask);
        std::lock_guard lock(_fieldsLock);
        _firstPassImage = firstImage;
        return firstImage;
    }
    const cv::Mat guide = CVMat3(image);
    {
        std::lock_guard lock(_fieldsLock);
        _guideMat = guide;
    }
    // A cancelled run skips the feathering: nobody will see the result.
    const double radius = edgeBlurRadius();
    const QImage mask = isProcessing() ? smoothMask(firstMask, guide, radius) : firstMask;
    const QImage result = cutoutWithMask(image, guide, mask, cleansEdgeColours());
    // The tile list and its counter belong to the main thread and are empty
    // in a run without tiling; only the worker's own fields are reset here.
    std::lock_guard lock(_fieldsLock);
    _appliedEdgeBlurRadius = radius;
    _secondPassMask = QImage();
    _maskImage = QImage();
    resetRunGeometry();
    return result;
}

void CutoutEngine::initFirstPass() {
    QImage image, marks;
    {
        std::lock_guard lock(_fieldsLock);
        image = _originalImage;
        marks = _maskImage;
    }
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
        _horizontalCount = countTilesForLength(width);
        _verticalCount = countTilesForLength(height);
        _tileSize =
            QSizeF(std::floor(width / _horizontalCount), std::floor(height / _verticalCount));
        _lastTileSize = QSizeF(lastTileWithSize(width), lastTileWithSize(height));
    }

    const QImage reduced = resizedToMaxLength(image, int32_t(limit));
    _reducedSize = reduced.size();
    const QImage reducedMarks =
        resizeImageToSize(marks, QSizeF(reduced.size()), ImageInterpolationNone);
    GrabCutSegmenter grabCut;
    const cv::Mat result = grabCut.segment(reduced, reducedMarks, kIterationCount);
    // Enlarging with a blending filter leaves a grey band along every edge:
    // the only area the second pass decides again.
    const QImage mask = resizeImageToSize(maskFromResult(result, reduced.size()),
                                          QSizeF(image.size()), ImageInterpolationHigh);
    std::lock_guard lock(_fieldsLock);
    _firstPassMask = mask;
}

void CutoutEngine::prepareSecondPass() {
    if (!_needsTiling || _failure.load() != WorkFailure::None)
        return;
    guardedWork(
        [&] {
            willRunStep(Step::FirstPass);
            const QImage image = originalImage();
            const QImage mask = firstPassMask();
            auto tiles = makeTileImages(image, grid());
            classifyTiles(tiles, mask, grid());
            std::lock_guard lock(_fieldsLock);
            _preparedTiles = std::move(tiles);
        },
        _failure);
}

int32_t CutoutEngine::countTilesForLength(double length) {
    if (length < kMinimumTileLength)
        return 1;
    return int32_t(double(int64_t(length)) / kMinimumTileLength);
}

double CutoutEngine::lastTileWithSize(double length) {
    if (length <= kMinimumTileLength)
        return length;
    const int32_t count = countTilesForLength(length);
    return length - (count - 1) * std::floor(length / count);
}

QSizeF CutoutEngine::TileGrid::size(int32_t h, int32_t v) const {
    return QSizeF(h < columns - 1 ? tileSize.width() : lastTileSize.width(),
                  v < rows - 1 ? tileSize.height() : lastTileSize.height());
}

QRectF CutoutEngine::TileGrid::rect(int32_t h, int32_t v) const {
    return QRectF(QPointF(h * tileSize.width(), v * tileSize.height()), size(h, v));
}

CutoutEngine::TileGrid CutoutEngine::grid() const {
    return {_horizontalCount, _verticalCount, _tileSize, _lastTileSize};
}

QSizeF CutoutEngine::tileSizeWithHorizontalIndex(int32_t horizontalIndex,
                                                 int32_t verticalIndex) const {
    return grid().size(horizontalIndex, verticalIndex);
}

std::vector<std::shared_ptr<Tile>> CutoutEngine::makeTileImages(const QImage& image,
                                                                const TileGrid& grid) {
    std::vector<std::shared_ptr<Tile>> tiles;
    for (int32_t v = 0; v < grid.rows; ++v) {
        for (int32_t h = 0; h < grid.columns; ++h) {
            auto tile = std::make_shared<Tile>();
            tile->setImage(tileWithRect(image, grid.rect(h, v)));
            tiles.push_back(tile);
        }
    }
    return tiles;
}

void CutoutEngine::initTileImages() {
    _tiles = makeTileImages(originalImage(), grid());
}

CutoutEngine::TileClass CutoutEngine::classifyMaskTile(const QImage& maskTile) {
    const QImage grey = convertedOnThisThread(maskTile, QImage::Format_Grayscale8);
    int black = 0, white = 0;
    for (int y = 0; y < grey.height() && (black < kEdgeTilePixels || white < kEdgeTilePixels);
         ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            black += row[x] == kKeep;
            white += row[x] == kRemove;
        }
    }
    if (black >= kEdgeTilePixels && white >= kEdgeTilePixels)
        return TileClass::Edge;
    return black < kEdgeTilePixels ? TileClass::Background : TileClass::Foreground;
}

void CutoutEngine::classifyTiles(std::vector<std::shared_ptr<Tile>>& tiles, const QImage& mask,
                                 const TileGrid& grid) {
    for (int32_t v = 0; v < grid.rows; ++v) {
        for (int32_t h = 0; h < grid.columns; ++h) {
            const size_t index = size_t(v) * size_t(grid.columns) + size_t(h);
            if (index >= tiles.size())
                return;
            const QImage maskTile = convertedOnThisThread(tileWithRect(mask, grid.rect(h, v)),
                                                          QImage::Format_Grayscale8);
            Tile& tile = *tiles[index];
            switch (classifyMaskTile(maskTile)) {
            case TileClass::Edge:
                tile.setMaskImage(maskTile);
                break;
            case TileClass::Background:
                tile.setShouldNotDraw(true);
                break;
            case TileClass::Foreground:
                break;
            }
        }
    }
}

void CutoutEngine::initTileMaskImages() {
    classifyTiles(_tiles, firstPassMask(), grid());
}

void CutoutEngine::resetRunGeometry() {
    _horizontalCount = 0;
    _verticalCount = 0;
    _tileSize = QSizeF(0, 0);
    _lastTileSize = QSizeF(0, 0);
    _firstPassImage = QImage();
}

void CutoutEngine::cleanup() {
    {
        std::lock_guard lock(_fieldsLock);
        _maskImage = QImage();
        resetRunGeometry();
    }
    _tiles.clear();
    _completedTiles = 0;
}

void CutoutEngine::startSecondPass() {
    cancelOperation();
    {
        std::lock_guard lock(_fieldsLock);
        _tiles = std::move(_preparedTiles);
        _preparedTiles.clear();
    }
    if (_tiles.empty()) {
        initTileImages();
        initTileMaskImages();
    }
    _lastTileCount = int32_t(_tiles.size());
    _lastEdgeTileCount = int32_t(std::count_if(_tiles.begin(), _tiles.end(), [](const auto& tile) {
        return !tile->maskImage().isNull();
    }));
    _completedEdgeTiles = 0;
    auto* queue = new JobQueue(this);
    for (const std::shared_ptr<Tile>& tile : _tiles) {
        const bool edge = !tile->maskImage().isNull();
        // Runs on a worker: reads and writes only its own tile.
        queue->addJob([this, queue, tile, edge] {
            QImage reported = tile->image();
            if (tile->shouldNotDraw()) {
                reported = imageWithColor(QColor(0, 0, 0, 0), QSizeF(tile->image().size()));
            } else if (!tile->maskImage().isNull()) {
                guardedWork(
                    [&] {
                        willRunStep(Step::Tile);
                        GrabCutSegmenter grabCut;
                        grabCut.setBlackAndWhiteMask(true);
                        const cv::Mat result =
                            grabCut.segment(tile->image(), tile->maskImage(), kIterationCount);
                        tile->setMaskImage(maskFromResult(result, tile->image().size()));
                    },
                    _failure);
            }
            queue->dispatchCompletion(
                [this, tile, reported, edge] { tileDidFinish(tile, reported, edge); });
        });
    }
    _operationQueue = queue;
}

void CutoutEngine::tileDidFinish(const std::shared_ptr<Tile>& tile, const QImage& reportedImage,
                                 bool edge) {
    tile->setImage(reportedImage);
    ++_completedTiles;
    if (edge)
        emit secondPassProgress(++_completedEdgeTiles, _lastEdgeTileCount);
    if (size_t(_completedTiles) == _tiles.size())
        didFinishProcessingTiles();
}

void CutoutEngine::cancelOperation() {
    if (_operationQueue)
        _operationQueue->retire();
    _operationQueue = nullptr;
    _tiles.clear();
    _completedTiles = 0;
}

QImage CutoutEngine::assembleMask(const std::vector<std::shared_ptr<Tile>>& tiles,
                                  const TileGrid& grid, const QSize& size) {
    QImage assembled = greyImage(size, kKeep);
    if (assembled.isNull())
        return assembled;
    cv::Mat target = greyView(assembled);
    for (int32_t v = 0; v < grid.rows; ++v) {
        for (int32_t h = 0; h < grid.columns; ++h) {
            const size_t index = size_t(v) * size_t(grid.columns) + size_t(h);
            if (index >= tiles.size())
                return assembled;
            const Tile& tile = *tiles[index];
            const QRect rect = imageRectToQtRect(grid.rect(h, v), assembled.height());
            const cv::Rect area(rect.x(), rect.y(), rect.width(), rect.height());
            if (tile.shouldNotDraw())
                target(area).setTo(kRemove);
            else if (!tile.maskImage().isNull())
                greyView(convertedOnThisThread(tile.maskImage(), QImage::Format_Grayscale8))
                    .copyTo(target(area));
        }
    }
    return assembled;
}

void CutoutEngine::didFinishProcessingTiles() {
    if (!isProcessing() || !_operationQueue)
        return;
    const QImage original = originalImage();
    // Assembling, feathering and masking a full-resolution image takes long
    // enough to stall the window: the pass's own queue does it.
    JobQueue* queue = _operationQueue;
    queue->addJob([this, queue, tiles = _tiles, grid = grid(), original] {
        QImage assembled;
        cv::Mat guide;
        double radius = 0;
        const QImage finalImage = guardedWork(
            [&] {
                willRunStep(Step::Assembly);
                // A failed tile kept its grey band: no result beats a wrong one.
                if (_failure.load() != WorkFailure::None)
                    return QImage();
                assembled = assembleMask(tiles, grid, original.size());
                guide = CVMat3(original);
                // Read as late as possible: a change made while the tiles ran counts.
                radius = edgeBlurRadius();
                return cutoutWithMask(original, guide, smoothMask(assembled, guide, radius),
                                      cleansEdgeColours());
            },
            _failure);
        queue->dispatchCompletion([this, assembled, guide, finalImage, radius] {
            didAssembleMask(assembled, guide, finalImage, radius);
        });
    });
}

void CutoutEngine::didAssembleMask(const QImage& assembled, const cv::Mat& guide,
                                   const QImage& finalImage, double radius) {
    if (!isProcessing())
        return;
    {
        std::lock_guard lock(_fieldsLock);
        _firstPassMask = QImage();
        _secondPassMask = assembled;
        _guideMat = guide;
        _appliedEdgeBlurRadius = radius;
    }
    emit secondPassAssembled(finalImage);
    // Cleared before the owner hears of it: the owner may start the next run.
    cleanup();
    emit secondPassDidFinish(finalImage);
}

QImage CutoutEngine::originalImage() const {
    std::lock_guard lock(_fieldsLock);
    return _originalImage;
}

QImage CutoutEngine::smoothMask(const QImage& mask, const cv::Mat& guide, double radius) {
    if (radius == 0.0 || mask.isNull())
        return mask;
    const cv::Mat source = CVMat1(mask);
    if (guide.rows != source.rows || guide.cols != source.cols)
        return mask;
    // Bounded before the conversion: a double beyond int's range has no int value.
    const double longer = std::max(source.cols, source.rows);
    return imageFromCVMat(
        guidedFilterNearEdges(guide, source, int(std::min(radius, longer)), kEdgeBlurEps));
}

QImage CutoutEngine::smoothMaskWithMask(const QImage& mask) const {
    cv::Mat guide;
    {
        std::lock_guard lock(_fieldsLock);
        guide = _guideMat;
    }
    return smoothMask(mask, guide, edgeBlurRadius());
}

CutoutEngine::BlurSource CutoutEngine::blurSource() const {
    std::lock_guard lock(_fieldsLock);
    return {_originalImage, _secondPassMask.isNull() ? _firstPassMask : _secondPassMask, _guideMat,
            cleansEdgeColours(), _resultCrop};
}

QImage CutoutEngine::blurredCutout(const BlurSource& source, double radius) {
    // A mask of another photo (a run stopped half-way) is no result for this one.
    if (source.mask.isNull() || source.image.isNull() || source.mask.size() != source.image.size())
        return {};
    const bool whole = source.area.isNull() || source.area == source.image.rect();
    const QRect& a = source.area;
    const QImage image = whole ? source.image : source.image.copy(a);
    const QImage mask = whole ? source.mask : source.mask.copy(a);
    cv::Mat guide = source.guide;
    if (guide.empty())
        guide = CVMat3(image);
    else if (!whole)
        guide = guide(cv::Rect(a.x(), a.y(), a.width(), a.height())).clone();
    return cutoutWithMask(image, guide, smoothMask(mask, guide, radius), source.cleanEdges);
}

QImage CutoutEngine::cutoutWithMask(const QImage& image, const cv::Mat& guide, const QImage& mask,
                                    bool cleanEdges) {
    if (!cleanEdges || mask.isNull() || guide.empty() ||
        guide.size() != cv::Size(mask.width(), mask.height()))
        return maskImageWithMask(image, mask);
    QImage cutout = maskImageWithMask(image, mask);
    if (cutout.format() != QImage::Format_RGBA8888_Premultiplied)
        return cutout;
    cv::Mat pixels(cutout.height(), cutout.width(), CV_8UC4, cutout.bits(),
                   size_t(cutout.bytesPerLine()));
    const cv::Mat alpha = cv::Scalar::all(255) - CVMat1(mask);
    cleanEdgeColours(guide, alpha, pixels);
    return cutout;
}

void CutoutEngine::cropResult(const QRectF& rect) {
    std::lock_guard lock(_fieldsLock);
    const QRect shown = _resultCrop.isNull() ? _originalImage.rect() : _resultCrop;
    const QRect area = imageRectToQtRect(rect, shown.height()).translated(shown.topLeft());
    const QImage mask = _secondPassMask.isNull() ? _firstPassMask : _secondPassMask;
    if (_originalImage.isNull() || mask.size() != _originalImage.size() || area.isEmpty() ||
        !shown.contains(area)) {
        _firstPassMask = _secondPassMask = QImage();
        _resultCrop = QRect();
        return;
    }
    _resultCrop = area;
}

void CutoutEngine::discardResult() {
    std::lock_guard lock(_fieldsLock);
    _firstPassMask = _secondPassMask = QImage();
    _resultCrop = QRect();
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

} // namespace tessivo

#include "GrabCutSegmenter.h"

#include "ImageBlocks.h"
#include "ImageOpenCV.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tessivo {

namespace {

constexpr uchar kUnmarked = 255; // placeholder while reading; never a GrabCut label
constexpr uint64_t kRandomSeed = 0x7e551u;

// Any mark counts, however small. Only keep marks over all but a few pixels
// leave nothing to decide.
bool usable(int bg, int fg, qint64 pixelCount) {
    if (bg == 0 && fg == 0)
        return false;
    return bg > 0 || pixelCount < GrabCutSegmenter::kMinimumUndecidedPixels ||
           fg < pixelCount - GrabCutSegmenter::kMinimumUndecidedPixels;
}

// GrabCut's colour models need a few samples on each side, marked or
// probable; without them OpenCV aborts instead of answering.
bool hasBothSides(const cv::Mat& labels) {
    const int minimum = GrabCutSegmenter::kMinimumModelSamples;
    int background = 0, foreground = 0;
    for (int y = 0; y < labels.rows; ++y) {
        const uchar* row = labels.ptr<uchar>(y);
        for (int x = 0; x < labels.cols; ++x)
            (row[x] == cv::GC_BGD || row[x] == cv::GC_PR_BGD) ? ++background : ++foreground;
        if (background >= minimum && foreground >= minimum)
            return true;
    }
    return false;
}

// Remove marks that enclose the subject: a lasso of remove colour over the
// whole surround, or a frame around the subject. Either most of the border is
// painted, or most unmarked pixels are walled off from the border.
bool removeMarksEnclose(const cv::Mat& labels) {
    const cv::Mat unmarked = labels == cv::GC_PR_FGD;
    cv::Mat components, stats, centroids;
    cv::connectedComponentsWithStats(unmarked, components, stats, centroids, 4);
    std::vector<bool> touchesBorder(size_t(stats.rows), false);
    int border = 0, painted = 0;
    auto visit = [&](int y, int x) {
        ++border;
        painted += labels.at<uchar>(y, x) == cv::GC_BGD;
        touchesBorder[size_t(components.at<int>(y, x))] = true;
    };
    for (int x = 0; x < labels.cols; ++x) {
        visit(0, x);
        visit(labels.rows - 1, x);
    }
    for (int y = 0; y < labels.rows; ++y) {
        visit(y, 0);
        visit(y, labels.cols - 1);
    }
    qint64 open = 0, all = 0;
    for (int i = 1; i < stats.rows; ++i) { // component 0 is the marks
        all += stats.at<int>(i, cv::CC_STAT_AREA);
        open += touchesBorder[size_t(i)] ? stats.at<int>(i, cv::CC_STAT_AREA) : 0;
    }
    return painted * 4 >= border * 3 || open * 2 < all;
}

cv::Mat distanceTo(const cv::Mat& labels, uchar label) {
    cv::Mat distance;
    cv::distanceTransform(labels != label, distance, cv::DIST_L2, 3);
    return distance;
}

// Pixels within the reach of keep marks alone of a mark of `label`.
cv::Mat withinReachOf(const cv::Mat& labels, uchar label) {
    if (cv::countNonZero(labels == label) == 0)
        return cv::Mat::zeros(labels.size(), CV_8UC1);
    const double reach = GrabCutSegmenter::kKeepMarksReach * std::hypot(labels.cols, labels.rows);
    return distanceTo(labels, label) <= reach;
}

// Each unmarked pixel probably belongs with the nearer mark; with
// `limitReach`, pixels far from every keep mark are probably removed.
void labelByNearerMark(cv::Mat& labels, bool limitReach) {
    const cv::Mat toKeep = distanceTo(labels, cv::GC_FGD);
    const cv::Mat toRemove = distanceTo(labels, cv::GC_BGD);
    cv::Mat removed = toRemove < toKeep;
    if (limitReach) {
        // Half the usual gap people leave between their keep and remove strokes.
        const double reach = 0.5 * cv::mean(toRemove, labels == cv::GC_FGD)[0];
        removed |= toKeep > reach;
    }
    labels.setTo(cv::GC_PR_BGD, (labels == cv::GC_PR_FGD) & removed);
}

// Remove marks that enclose the subject: inside them everything is
// probably kept, as within a GrabCut rectangle, but for a narrow band along
// the marks where they are nearer than any keep mark. Giving every pixel its
// nearer mark made most of a large subject with one short keep stroke
// "probably removed" (real photos: lasso IoU 0.71, 0.83 without it). With
// nothing "probably removed" inside, the colours just inside the marks and
// a soft edge left unmarked were kept (soft rims on generated scenes: alpha
// error 12.5 at blur 4 and 65 at a 13-pixel rim, 10.4 and 52 with the band).
// Its width, a share of the deepest pixel's distance from the marks, was
// measured at 0.15 and 0.3: lasso IoU on real photos 0.836 and 0.824
// (0.832 without), on generated scenes 0.978 and 0.986 (0.972).
void labelInsideEnclosure(cv::Mat& labels) {
    const cv::Mat toKeep = distanceTo(labels, cv::GC_FGD);
    const cv::Mat toRemove = distanceTo(labels, cv::GC_BGD);
    double deepest = 0;
    cv::minMaxLoc(toRemove, nullptr, &deepest, nullptr, nullptr, labels != cv::GC_BGD);
    const double band = GrabCutSegmenter::kEnclosedBandShare * deepest;
    labels.setTo(cv::GC_PR_BGD,
                 (labels == cv::GC_PR_FGD) & (toRemove < toKeep) & (toRemove < band));
}

// Unmarked pixels when both kinds of marks exist, measured on generated
// scenes and on real photos marked sparsely, densely and with a lasso. With
// open strokes, "probably kept" let unpainted background of new colours stay
// and "probably removed" lost the subject parts the keep strokes missed; the
// nearer mark within reach of the keep strokes does well on both.
void labelUnmarked(cv::Mat& labels) {
    if (removeMarksEnclose(labels))
        labelInsideEnclosure(labels);
    else
        labelByNearerMark(labels, true);
}

// Keep marks alone (a click, a stroke): pixels within reach of them are
// probably kept, so that GrabCut starts from a region of a subject's size
// rather than from the marks alone, which it barely grows (real photos,
// clicks: IoU after one click 0.25, now 0.44; 10.3 clicks to IoU 0.9, were 12.1).
void labelNearKeepMarks(cv::Mat& labels) {
    labels.setTo(cv::GC_PR_BGD, (labels == cv::GC_PR_FGD) & ~withinReachOf(labels, cv::GC_FGD));
}

// Re-editing a cut-out: a keep mark can only add to what it kept and a
// remove mark only take away, each within reach of itself; elsewhere the
// earlier cut-out stands. Its colours under transparent pixels are whatever
// the file held, so they must decide nothing beyond the marks' reach.
void labelFromEarlierCutout(cv::Mat& labels, const cv::Mat& kept) {
    const cv::Mat unmarked = labels == cv::GC_PR_FGD;
    const cv::Mat removed = kept == 0;
    const cv::Mat nearKeep = withinReachOf(labels, cv::GC_FGD);
    const cv::Mat nearRemove = withinReachOf(labels, cv::GC_BGD);
    labels.setTo(cv::GC_FGD, unmarked & ~removed & ~nearRemove);
    labels.setTo(cv::GC_BGD, unmarked & removed & ~nearKeep);
    labels.setTo(cv::GC_PR_BGD, unmarked & removed & nearKeep);
}

bool isUndecided(uchar label) {
    return label == cv::GC_PR_BGD || label == cv::GC_PR_FGD;
}

bool holdsUndecided(const cv::Mat& labels) {
    for (int y = 0; y < labels.rows; ++y) {
        const uchar* row = labels.ptr<uchar>(y);
        if (std::any_of(row, row + labels.cols, isUndecided))
            return true;
    }
    return false;
}

// Blocks of the band cut: a pixel's label is decided by its neighbours
// within a few pixels, so a block sees a margin around it.
constexpr int kBandBlock = 64;
constexpr int kBandMargin = 8;

} // namespace

int GrabCutSegmenter::labelForPixel(uchar red, uchar green) const {
    if (_blackAndWhiteMask) {
        if (red == 0)
            return cv::GC_FGD;
        if (red == 255)
            return cv::GC_BGD;
        return kUnmarked;
    }
    if (red != 0 && green == 0)
        return cv::GC_BGD;
    if (green > red)
        return cv::GC_FGD;
    return kUnmarked;
}

cv::Mat GrabCutSegmenter::labelsFromMarks(const QImage& marks) {
    // Grey masks carry their value in every channel; read them without a rendering.
    const bool grey = marks.format() == QImage::Format_Grayscale8;
    const QImage rendering = grey ? marks : inWorkingFormat(marks);
    const int width = rendering.width();
    const int height = rendering.height();
    cv::Mat labels(height, width, CV_8UC1, cv::Scalar(cv::GC_PR_FGD));
    int bg = 0, fg = 0;
    const int step = grey ? 1 : 4;
    for (int y = 0; y < height; ++y) {
        const uchar* px = rendering.constScanLine(y);
        uchar* out = labels.ptr<uchar>(y);
        for (int x = 0; x < width; ++x, px += step) {
            const int label = labelForPixel(px[0], grey ? px[0] : px[1]);
            if (label == cv::GC_BGD) {
                out[x] = cv::GC_BGD;
                ++bg;
            } else if (label == cv::GC_FGD) {
                out[x] = cv::GC_FGD;
                ++fg;
            }
        }
    }
    if (!usable(bg, fg, qint64(width) * height)) {
        labels.release();
    } else if (_earlierCutout.size() == labels.size()) {
        labelFromEarlierCutout(labels, _earlierCutout);
    } else if (bg == 0) {
        labelNearKeepMarks(labels);
    } else if (fg > 0) {
        // A first-pass mask's grey band is centred on the edge it blurs: the nearer side decides.
        _blackAndWhiteMask ? labelByNearerMark(labels, false) : labelUnmarked(labels);
    }
    _labels = labels;
    return labels;
}

cv::Mat GrabCutSegmenter::segment(const QImage& image, const QImage& marks,
                                  int32_t iterationCount) {
    const cv::Mat rgb = CVMat3(image);
    labelsFromMarks(marks);
    if (_labels.empty() || rgb.empty() || _labels.size() != rgb.size())
        return {};
    // Remove colour over every pixel asks for nothing to be kept; with too
    // few pixels on a side for a colour model, the marks and the labels they
    // gave their surroundings decide alone.
    if (!hasBothSides(_labels))
        return resultMask(QSizeF(image.width(), image.height()));
    try {
        // The k-means draws from the calling thread's generator, whose state
        // depends on what that pool thread ran before.
        cv::theRNG().state = kRandomSeed;
        if (_blackAndWhiteMask)
            segmentBand(rgb, iterationCount);
        else
            iterateUntilSettled(rgb, _labels, iterationCount);
    } catch (const cv::Exception&) {
        return {};
    }
    return resultMask(QSizeF(image.width(), image.height()));
}

// One iteration at a time, as the models carry over, stopping once the
// labels have settled: later iterations then only cost time (a grey photo's
// iteration takes several times a colour one's).
void GrabCutSegmenter::iterateUntilSettled(const cv::Mat& rgb, cv::Mat& labels,
                                           int32_t iterationCount) {
    const int settled = int(labels.total() / kSettledFraction);
    _core.setImage(rgb);
    _core.initialiseModels(labels);
    for (int32_t i = 0; i < iterationCount; ++i) {
        const int changed = _core.iterate(labels);
        if (i > 0 && changed <= settled)
            return;
    }
}

// A black-and-white mask leaves only a narrow band undecided. Colour
// distributions survive reduction, so the models are learnt on a reduced
// copy; then the full-size graph is cut, with the models held, only in the
// blocks that hold undecided pixels. The rest of the image costs nothing.
void GrabCutSegmenter::segmentBand(const cv::Mat& rgb, int32_t iterationCount) {
    const double scale = std::sqrt(double(kModelPixels) / double(_labels.total()));
    cv::Mat reducedRgb, reducedLabels;
    if (scale < 1.0) {
        cv::resize(rgb, reducedRgb, cv::Size(), scale, scale, cv::INTER_AREA);
        cv::resize(_labels, reducedLabels, reducedRgb.size(), 0, 0, cv::INTER_NEAREST);
    }
    // Too few marked pixels left on one side: learn on the full size.
    if (reducedRgb.empty() || !hasBothSides(reducedLabels)) {
        iterateUntilSettled(rgb, _labels, iterationCount);
        return;
    }
    iterateUntilSettled(reducedRgb, reducedLabels, iterationCount);
    cutBand(rgb);
}

void GrabCutSegmenter::cutBand(const cv::Mat& rgb) {
    const std::vector<cv::Rect> blocks =
        blocksWhere(rgb.size(), kBandBlock,
                    [&](const cv::Rect& block) { return holdsUndecided(_labels(block)); });
    GrabCutCore blockCore;
    blockCore.setModels(_core.backgroundModel(), _core.foregroundModel());
    for (const cv::Rect& block : blocks) {
        const cv::Rect area = grownWithin(block, kBandMargin, rgb.size());
        cv::Mat labels = _labels(area).clone();
        blockCore.setImage(rgb(area));
        blockCore.cut(labels);
        const cv::Rect inner(block.tl() - area.tl(), block.size());
        cv::Mat target = _labels(block);
        labels(inner).copyTo(target);
    }
}

QImage GrabCutSegmenter::maskImage(const cv::Mat& result, const QSize& size) {
    if (result.empty())
        return greyImage(size, kMaskKeep);
    cv::Mat grey;
    cv::extractChannel(result, grey, 0);
    return imageFromCVMat(grey);
}

cv::Mat GrabCutSegmenter::resultMask(const QSizeF& size) const {
    const int width = int(size.width());
    const int height = int(size.height());
    cv::Mat result(height, width, CV_8UC4, cv::Scalar::all(0));
    if (_labels.rows != height || _labels.cols != width)
        return result;
    static const cv::Vec4b kBackground(255, 255, 255, 255);
    static const cv::Vec4b kForeground(0, 0, 0, 255);
    for (int y = 0; y < height; ++y) {
        const uchar* labels = _labels.ptr<uchar>(y);
        cv::Vec4b* out = result.ptr<cv::Vec4b>(y);
        for (int x = 0; x < width; ++x) {
            const uchar label = labels[x];
            if (label == cv::GC_BGD || label == cv::GC_PR_BGD)
                out[x] = kBackground;
            else if (label == cv::GC_FGD || label == cv::GC_PR_FGD)
                out[x] = kForeground;
        }
    }
    return result;
}

} // namespace tessivo

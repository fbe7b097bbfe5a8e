#include "EdgeColourCleaning.h"

#include "ImageBlocks.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace tessivo {

namespace {

constexpr int kBlockSize = 128;
// Local means of the subject's and the background's colours, found on a
// copy reduced by kCoarseScale (they are smooth anyway): a coarse step
// carries colours from well inside the subject across the widest feathered
// band, a fine one follows local detail. Only the final correction, which
// makes them recompose each pixel, runs at full size, on edge pixels alone.
constexpr int kCoarseRadius = 40;
constexpr int kCoarseScale = 4;
constexpr int kFineRadius = 8;
constexpr int kReach = kCoarseRadius + kFineRadius;

bool hasPartialAlpha(const cv::Mat& alpha) {
    for (int y = 0; y < alpha.rows; ++y) {
        const uchar* row = alpha.ptr<uchar>(y);
        for (int x = 0; x < alpha.cols; ++x)
            if (row[x] != 0 && row[x] != 255)
                return true;
    }
    return false;
}

cv::Mat boxMean(const cv::Mat& m, int radius) {
    cv::Mat out;
    cv::boxFilter(m, out, -1, cv::Size(2 * radius + 1, 2 * radius + 1), cv::Point(-1, -1), true,
                  cv::BORDER_REFLECT);
    return out;
}

cv::Mat threeChannels(const cv::Mat& m) {
    cv::Mat out;
    cv::merge(std::vector<cv::Mat>(3, m), out);
    return out;
}

// Local mean colours of the foreground and of the background within
// `radius`, each weighted by how much of the pixel it covers.
void localMeans(const cv::Mat& alpha, cv::Mat& fg, cv::Mat& bg, int radius) {
    constexpr double kTiny = 1e-5;
    const cv::Mat inverse = cv::Scalar::all(1.0) - alpha;
    fg = boxMean(fg.mul(threeChannels(alpha)), radius) /
         threeChannels(boxMean(alpha, radius) + kTiny);
    bg = boxMean(bg.mul(threeChannels(inverse)), radius) /
         threeChannels(boxMean(inverse, radius) + kTiny);
}

// The local means corrected so that, mixed by the alpha, they give the pixel.
cv::Vec3f corrected(const cv::Vec3f& pixel, float a, const cv::Vec3f& fgMean,
                    const cv::Vec3f& bgMean, cv::Vec3f* bgOut = nullptr) {
    const cv::Vec3f residual = pixel - a * fgMean - (1.0f - a) * bgMean;
    cv::Vec3f fg = fgMean + a * residual, bg = bgMean + (1.0f - a) * residual;
    for (int c = 0; c < 3; ++c) {
        fg[c] = std::clamp(fg[c], 0.0f, 1.0f);
        bg[c] = std::clamp(bg[c], 0.0f, 1.0f);
    }
    if (bgOut)
        *bgOut = bg;
    return fg;
}

// One blur-fusion step on float images (colours 0..1, one-channel alpha 0..1).
void fuse(const cv::Mat& image, const cv::Mat& alpha, cv::Mat& fg, cv::Mat& bg, int radius) {
    localMeans(alpha, fg, bg, radius);
    for (int y = 0; y < image.rows; ++y) {
        const cv::Vec3f* px = image.ptr<cv::Vec3f>(y);
        const float* a = alpha.ptr<float>(y);
        cv::Vec3f* f = fg.ptr<cv::Vec3f>(y);
        cv::Vec3f* b = bg.ptr<cv::Vec3f>(y);
        for (int x = 0; x < image.cols; ++x)
            f[x] = corrected(px[x], a[x], f[x], b[x], &b[x]);
    }
}

cv::Mat toUnitFloat(const cv::Mat& m) {
    cv::Mat out;
    m.convertTo(out, CV_MAKETYPE(CV_32F, m.channels()), 1.0 / 255.0);
    return out;
}

// `small`, a copy of `area` reduced by kCoarseScale, enlarged over `part` of it.
cv::Mat enlargedPart(const cv::Mat& small, const cv::Rect& area, const cv::Rect& part) {
    const double s = 1.0 / kCoarseScale;
    const cv::Point2d origin = part.tl() - area.tl();
    const cv::Matx23d toSmall(s, 0, (origin.x + 0.5) * s - 0.5, 0, s, (origin.y + 0.5) * s - 0.5);
    cv::Mat out;
    cv::warpAffine(small, out, toSmall, part.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                   cv::BORDER_REPLICATE);
    return out;
}

// The local foreground and background means over `part`, from what lies
// within `area`, computed on a reduced copy: two blur-fusion steps, coarse
// then fine.
void localMeansOver(const cv::Mat& rgb, const cv::Mat& alpha, const cv::Rect& area,
                    const cv::Rect& part, cv::Mat& fg, cv::Mat& bg) {
    const cv::Size reduced(std::max(1, area.width / kCoarseScale),
                           std::max(1, area.height / kCoarseScale));
    cv::Mat smallImage, smallAlpha;
    cv::resize(rgb(area), smallImage, reduced, 0, 0, cv::INTER_AREA);
    cv::resize(alpha(area), smallAlpha, reduced, 0, 0, cv::INTER_AREA);
    smallImage = toUnitFloat(smallImage);
    smallAlpha = toUnitFloat(smallAlpha);
    cv::Mat smallFg = smallImage.clone(), smallBg = smallImage.clone();
    fuse(smallImage, smallAlpha, smallFg, smallBg, kCoarseRadius / kCoarseScale);
    localMeans(smallAlpha, smallFg, smallBg, kFineRadius / kCoarseScale);
    fg = enlargedPart(smallFg, area, part);
    bg = enlargedPart(smallBg, area, part);
}

// The alpha the pixel's colour shows between the two local means, trusted
// as far as the means differ: the cut-out's alpha comes from a feathering
// that only roughly follows the true edge (an inside pixel made partly
// transparent still shows the subject's own colour).
float colourAlpha(const cv::Vec3f& pixel, float a, const cv::Vec3f& fgMean,
                  const cv::Vec3f& bgMean) {
    constexpr float kSeparation = 0.35f;
    const cv::Vec3f d = fgMean - bgMean;
    const float dd = d.dot(d);
    if (dd < 1e-6f)
        return a;
    const float seen = std::clamp((pixel - bgMean).dot(d) / dd, 0.0f, 1.0f);
    const float trust = dd / (dd + kSeparation * kSeparation);
    return trust * seen + (1.0f - trust) * a;
}

void cleanBlock(const cv::Mat& rgb, const cv::Mat& alpha, const cv::Rect& block, cv::Mat& cutout) {
    cv::Mat fgMeans, bgMeans;
    localMeansOver(rgb, alpha, grownWithin(block, kReach, rgb.size()), block, fgMeans, bgMeans);
    for (int y = 0; y < block.height; ++y) {
        const uchar* alphaRow = alpha.ptr<uchar>(block.y + y) + block.x;
        const cv::Vec3b* photoRow = rgb.ptr<cv::Vec3b>(block.y + y) + block.x;
        const cv::Vec3f* fgRow = fgMeans.ptr<cv::Vec3f>(y);
        const cv::Vec3f* bgRow = bgMeans.ptr<cv::Vec3f>(y);
        cv::Vec4b* outRow = cutout.ptr<cv::Vec4b>(block.y + y) + block.x;
        for (int x = 0; x < block.width; ++x) {
            const uchar value = alphaRow[x];
            if (value == 0 || value == 255)
                continue;
            const cv::Vec3f pixel = cv::Vec3f(photoRow[x]) / 255.0f;
            const float a = colourAlpha(pixel, value / 255.0f, fgRow[x], bgRow[x]);
            const cv::Vec3f colour = corrected(pixel, a, fgRow[x], bgRow[x]);
            for (int c = 0; c < 3; ++c)
                outRow[x][c] = cv::saturate_cast<uchar>(colour[c] * float(value));
        }
    }
}

} // namespace

void cleanEdgeColours(const cv::Mat& rgb, const cv::Mat& alpha, cv::Mat& cutout) {
    CV_Assert(rgb.type() == CV_8UC3 && alpha.type() == CV_8UC1 && cutout.type() == CV_8UC4 &&
              rgb.size() == alpha.size() && rgb.size() == cutout.size());
    const std::vector<cv::Rect> blocks =
        blocksWhere(rgb.size(), kBlockSize,
                    [&](const cv::Rect& block) { return hasPartialAlpha(alpha(block)); });
    // Blocks write disjoint pixels of `cutout` and read only the inputs.
    cv::parallel_for_(cv::Range(0, int(blocks.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
            cleanBlock(rgb, alpha, blocks[size_t(i)], cutout);
    });
}

} // namespace tessivo

#include "MaskSmoothing.h"

#include "ImageBlocks.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace tessivo {

namespace {

constexpr int kBlockSize = 128;

// The blocks whose output can differ from the mask: it varies within `reach`.
// Blocks at least twice as wide as the reach keep the search within four
// times the pixels, whatever the radius.
std::vector<cv::Rect> blocksNearEdges(const cv::Mat& mask, int reach) {
    const int side = std::max(kBlockSize, 2 * reach);
    return blocksWhere(mask.size(), side, [&](const cv::Rect& block) {
        return varies(mask, grownWithin(block, reach, mask.size()));
    });
}

cv::Mat boxMean(const cv::Mat& m, int radius) {
    cv::Mat out;
    cv::boxFilter(m, out, CV_32F, cv::Size(2 * radius + 1, 2 * radius + 1), cv::Point(-1, -1), true,
                  cv::BORDER_REFLECT);
    return out;
}

// The guided filter's linear coefficients, already averaged over the window:
// its output is a . guide + b. `guide` is CV_32FC3, `mask` CV_32F.
struct Coefficients {
    cv::Mat a; // CV_32FC3
    cv::Mat b; // CV_32F
};

Coefficients guidedCoefficients(const cv::Mat& guide, const cv::Mat& mask, int radius, double eps) {
    std::array<cv::Mat, 3> channel;
    cv::split(guide, channel.data());
    const cv::Mat meanMask = boxMean(mask, radius);
    std::array<cv::Mat, 3> meanGuide, covariance;
    for (int c = 0; c < 3; ++c) {
        meanGuide[c] = boxMean(channel[c], radius);
        covariance[c] = boxMean(channel[c].mul(mask), radius) - meanGuide[c].mul(meanMask);
    }
    std::array<std::array<cv::Mat, 3>, 3> variance;
    for (int c = 0; c < 3; ++c)
        for (int d = c; d < 3; ++d)
            variance[c][d] =
                boxMean(channel[c].mul(channel[d]), radius) - meanGuide[c].mul(meanGuide[d]);

    cv::Mat a(guide.size(), CV_32FC3), b(guide.size(), CV_32F);
    for (int y = 0; y < guide.rows; ++y)
        for (int x = 0; x < guide.cols; ++x) {
            auto at = [&](const cv::Mat& m) { return double(m.at<float>(y, x)); };
            cv::Matx33d sigma;
            for (int c = 0; c < 3; ++c)
                for (int d = c; d < 3; ++d)
                    sigma(c, d) = sigma(d, c) = at(variance[c][d]) + (c == d ? eps : 0.0);
            const cv::Vec3d cov(at(covariance[0]), at(covariance[1]), at(covariance[2]));
            const cv::Vec3d slope = sigma.solve(cov, cv::DECOMP_CHOLESKY);
            a.at<cv::Vec3f>(y, x) = slope;
            b.at<float>(y, x) = float(at(meanMask) - slope[0] * at(meanGuide[0]) -
                                      slope[1] * at(meanGuide[1]) - slope[2] * at(meanGuide[2]));
        }
    return {boxMean(a, radius), boxMean(b, radius)};
}

// `coefficients` of a copy of scale `scale` interpolated over `area` of the
// full-size guide and applied to it.
cv::Mat appliedCoefficients(const Coefficients& coefficients, cv::Size2d scale,
                            const cv::Mat& guide, const cv::Rect& area) {
    cv::Mat mapX(1, area.width, CV_32F), mapY(area.height, 1, CV_32F);
    for (int x = 0; x < area.width; ++x)
        mapX.at<float>(0, x) = float((area.x + x + 0.5) * scale.width - 0.5);
    for (int y = 0; y < area.height; ++y)
        mapY.at<float>(y, 0) = float((area.y + y + 0.5) * scale.height - 0.5);
    const cv::Mat fullX = cv::repeat(mapX, area.height, 1);
    const cv::Mat fullY = cv::repeat(mapY, 1, area.width);
    cv::Mat a, b;
    cv::remap(coefficients.a, a, fullX, fullY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::remap(coefficients.b, b, fullX, fullY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    cv::Mat out(area.size(), CV_8UC1);
    for (int y = 0; y < area.height; ++y) {
        const cv::Vec3b* g = guide.ptr<cv::Vec3b>(area.y + y) + area.x;
        const cv::Vec3f* slope = a.ptr<cv::Vec3f>(y);
        const float* offset = b.ptr<float>(y);
        uchar* o = out.ptr<uchar>(y);
        for (int x = 0; x < area.width; ++x)
            o[x] = cv::saturate_cast<uchar>(slope[x][0] * g[x][0] + slope[x][1] * g[x][1] +
                                            slope[x][2] * g[x][2] + offset[x]);
    }
    return out;
}

// Filters every block on its own crop: exact, but the crop's margin grows
// with the radius.
void filterExactly(const cv::Mat& guide, const cv::Mat& mask, int radius, double eps,
                   cv::Mat& out) {
    // A pixel's output depends on the source within 2 * radius: the filter
    // averages coefficients that are themselves window averages.
    const int reach = 2 * radius;
    const std::vector<cv::Rect> blocks = blocksNearEdges(mask, reach);
    cv::parallel_for_(cv::Range(0, int(blocks.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            const cv::Rect& block = blocks[size_t(i)];
            // With `reach` of margin no window that feeds the block sees the
            // crop's own border, only true image borders.
            const cv::Rect crop = grownWithin(block, reach, mask.size());
            cv::Mat filtered;
            cv::ximgproc::guidedFilter(guide(crop), mask(crop), filtered, radius, eps, -1);
            const cv::Rect inner(block.x - crop.x, block.y - crop.y, block.width, block.height);
            cv::Mat target = out(block);
            filtered(inner).copyTo(target);
        }
    });
}

// Finds the coefficients on a copy reduced to make the radius
// kExactEdgeBlurRadius there, then applies them at full size, block by block.
void filterReduced(const cv::Mat& guide, const cv::Mat& mask, int radius, double eps,
                   cv::Mat& out) {
    const double scale = double(kExactEdgeBlurRadius) / radius;
    const cv::Size reducedSize(std::max(1, int(std::lround(mask.cols * scale))),
                               std::max(1, int(std::lround(mask.rows * scale))));
    cv::Mat reducedGuide, reducedMask;
    cv::resize(guide, reducedGuide, reducedSize, 0, 0, cv::INTER_AREA);
    cv::resize(mask, reducedMask, reducedSize, 0, 0, cv::INTER_AREA);
    reducedGuide.convertTo(reducedGuide, CV_32F);
    reducedMask.convertTo(reducedMask, CV_32F);
    const Coefficients coefficients =
        guidedCoefficients(reducedGuide, reducedMask, kExactEdgeBlurRadius, eps);
    const cv::Size2d toReduced(double(reducedSize.width) / mask.cols,
                               double(reducedSize.height) / mask.rows);

    // Applying them is pointwise: small blocks need no margin.
    std::vector<cv::Rect> blocks;
    for (const cv::Rect& near : blocksNearEdges(mask, 2 * radius))
        for (const cv::Rect& block :
             blocksWhere(near.size(), kBlockSize, [](const cv::Rect&) { return true; }))
            blocks.push_back(block + near.tl());
    cv::parallel_for_(cv::Range(0, int(blocks.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i) {
            const cv::Rect& block = blocks[size_t(i)];
            cv::Mat target = out(block);
            appliedCoefficients(coefficients, toReduced, guide, block).copyTo(target);
        }
    });
}

} // namespace

cv::Mat guidedFilterNearEdges(const cv::Mat& guide, const cv::Mat& mask, int radius, double eps) {
    CV_Assert(mask.type() == CV_8UC1 && guide.type() == CV_8UC3 && guide.size() == mask.size());
    cv::Mat out = mask.clone();
    if (radius <= 0 || mask.empty())
        return out;
    // Beyond the longer side a window only adds border padding, and 2 *
    // radius must not overflow.
    radius = std::min(radius, std::max(mask.cols, mask.rows));
    if (radius <= kExactEdgeBlurRadius)
        filterExactly(guide, mask, radius, eps, out);
    else
        filterReduced(guide, mask, radius, eps, out);
    return out;
}

} // namespace tessivo

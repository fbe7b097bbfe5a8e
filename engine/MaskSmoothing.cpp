#include "MaskSmoothing.h"

#include "ImageBlocks.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/ximgproc/edge_filter.hpp>

#include <algorithm>
#include <vector>

namespace tessivo {

namespace {

constexpr int kBlockSize = 128;

// True when the mask is not one single value over `area`.
bool varies(const cv::Mat& mask, const cv::Rect& area) {
    double low = 0, high = 0;
    cv::minMaxLoc(mask(area), &low, &high);
    return low != high;
}

} // namespace

cv::Mat guidedFilterNearEdges(const cv::Mat& guide, const cv::Mat& mask, int radius, double eps) {
    CV_Assert(mask.type() == CV_8UC1 && guide.size() == mask.size());
    cv::Mat out = mask.clone();
    if (radius <= 0 || mask.empty())
        return out;
    // Beyond the longer side a window only adds border padding: minutes of it
    // at huge radii, and 2 * radius must not overflow.
    radius = std::min(radius, std::max(mask.cols, mask.rows));

    // A pixel's output depends on the source within 2 * radius: the filter
    // averages coefficients that are themselves window averages.
    const int reach = 2 * radius;
    const std::vector<cv::Rect> blocks =
        blocksWhere(mask.size(), kBlockSize, [&](const cv::Rect& block) {
            return varies(mask, grownWithin(block, reach, mask.size()));
        });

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
    return out;
}

} // namespace tessivo

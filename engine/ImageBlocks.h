#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

namespace tessivo {

// Work that only matters near a subject's edge is done block by block.

// The square blocks of `side` pixels covering an image of `size` (the last
// of each row and column smaller) for which `wanted` holds.
std::vector<cv::Rect> blocksWhere(const cv::Size& size, int side,
                                  const std::function<bool(const cv::Rect&)>& wanted);
// True when `mask` is not one single value over `area`.
bool varies(const cv::Mat& mask, const cv::Rect& area);
// `r` grown by `by` on every side, kept within an image of `size`.
cv::Rect grownWithin(const cv::Rect& r, int by, const cv::Size& size);

} // namespace tessivo

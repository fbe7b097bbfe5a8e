#pragma once

#include <opencv2/core.hpp>

namespace tessivo {

// Regularisation of the edge-feathering guided filter, in squared 8-bit units:
// (0.01 * 255)^2.
inline constexpr double kEdgeBlurEps = 6.5025;

// The guided filter of a grey one-channel mask, steered by a three-channel guide
// of the same size. Where the mask is constant within twice the radius the
// filter reproduces it exactly, so only blocks near a mask edge are filtered.
// Agrees with a whole-image filter within one grey level. A radius above the
// mask's longer side acts as that side.
cv::Mat guidedFilterNearEdges(const cv::Mat& guide, const cv::Mat& mask, int radius, double eps);

} // namespace tessivo

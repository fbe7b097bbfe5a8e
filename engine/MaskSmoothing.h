#pragma once

#include <opencv2/core.hpp>

namespace tessivo {

// Regularisation of the edge-feathering guided filter, in squared 8-bit units:
// (0.01 * 255)^2.
inline constexpr double kEdgeBlurEps = 6.5025;

// Up to this radius the edge feathering is the exact guided filter. Above it
// the filter's coefficients are found on a copy reduced to bring the radius
// down to this, then interpolated: averaged over such wide windows they vary
// too smoothly for that to show, and the cost no longer grows with the radius.
inline constexpr int kExactEdgeBlurRadius = 32;

// The guided filter of a grey one-channel mask, steered by a three-channel
// 8-bit guide of the same size. Where the mask is constant within twice the
// radius the filter reproduces it exactly, so only blocks near a mask edge are
// filtered. Up to kExactEdgeBlurRadius it agrees with a whole-image filter
// within one grey level. A radius above the mask's longer side acts as that side.
cv::Mat guidedFilterNearEdges(const cv::Mat& guide, const cv::Mat& mask, int radius, double eps);

} // namespace tessivo

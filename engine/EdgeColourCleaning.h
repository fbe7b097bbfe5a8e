#pragma once

#include <opencv2/core.hpp>

namespace tessivo {

// A feathered edge pixel is the subject's colour mixed with the old
// background's; put on a new backdrop it shows a halo of the old one. This
// estimates each partly transparent pixel's own subject colour from the
// alpha and its neighbourhood (blur fusion: coarse, then fine, local
// averages of the foreground and background colours, corrected so that they
// recompose the pixel). Only blocks holding partly transparent pixels are
// worked on, so the cost follows the length of the edge.
//
// `rgb`: the photo, 8-bit three channels; `alpha`: 8-bit, 255 opaque, same
// size; `cutout`: the photo cut out by `alpha`, 8-bit four channels, colours
// premultiplied. Its partly transparent pixels get the cleaned colours,
// premultiplied by their alpha; every other pixel is left as it is.
void cleanEdgeColours(const cv::Mat& rgb, const cv::Mat& alpha, cv::Mat& cutout);

} // namespace tessivo

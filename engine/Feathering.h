#pragma once

#include <QImage>

#include <opencv2/core.hpp>

namespace tessivo {

// A cut-out's edge is feathered by a guided filter that follows the photo's
// colour edges (see MaskSmoothing.h); its partly kept pixels may then take
// their estimated subject colours (see EdgeColourCleaning.h). Every function
// runs on any thread. `guide` is the photo as three channels.

// `mask` feathered at `radius`; `mask` itself at radius 0, or when `guide` is
// not of its size.
QImage featheredMask(const QImage& mask, const cv::Mat& guide, double radius);

// `image` masked by `mask` (0 keep, 255 remove); with `cleanEdges` the
// partly kept pixels take their estimated subject colours.
QImage cutOut(const QImage& image, const cv::Mat& guide, const QImage& mask, bool cleanEdges);

// What feathering a finished result again needs, copied for a worker.
struct BlurSource {
    QImage image;
    QImage mask;   // the result's mask, before feathering
    cv::Mat guide; // empty: made from `image`
    bool cleanEdges = true;
};

// The cut-out of `source` feathered at `radius`; null when there is no
// result for its image.
QImage featheredCutout(const BlurSource& source, double radius);

} // namespace tessivo

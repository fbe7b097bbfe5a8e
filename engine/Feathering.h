#pragma once

#include "MarkedAreas.h"

#include <QImage>

#include <opencv2/core.hpp>

#include <functional>

namespace tessivo {

// A cut-out's edge is feathered by a guided filter that follows the photo's
// colour edges (see MaskSmoothing.h); its partly kept pixels may then take
// their estimated subject colours (see EdgeColourCleaning.h). Every function
// runs on any thread. `guide` is the photo as three channels.

// `mask` feathered at `radius`; `mask` itself at radius 0, or when `guide` is
// not of its size.
QImage featheredMask(const QImage& mask, const cv::Mat& guide, double radius);

// The finished edge of `mask` (0 keep, 255 remove): feathered at `radius`,
// or with `detailed` its band matted from the photo's colours instead (then
// the radius does not count); painted detail in `marks` is matted either way.
// Null when `wanted` turned false on the way.
QImage edgeMask(const QImage& mask, const cv::Mat& guide, double radius, const MarkedAreas& marks,
                bool detailed, const std::function<bool()>& wanted = {});

// `image` masked by `mask` (0 keep, 255 remove); with `cleanEdges` the
// partly kept pixels take their estimated subject colours.
QImage cutOut(const QImage& image, const cv::Mat& guide, const QImage& mask, bool cleanEdges);

// What feathering a finished result again needs, copied for a worker.
struct BlurSource {
    QImage image;
    QImage mask;   // the result's mask, before feathering
    cv::Mat guide; // empty: made from `image`
    bool cleanEdges = true;
    MarkedAreas marks; // what the matted edge obeys
    bool detailedEdges = false;
};

// The cut-out of `source` feathered at `radius`; null when there is no
// result for its image.
QImage featheredCutout(const BlurSource& source, double radius);

} // namespace tessivo

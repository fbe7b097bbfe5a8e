#pragma once

#include <QPointF>

namespace tessivo {

// Where the user put the cut-out on a backdrop, in terms of the backdrop, so
// that it carries over to another backdrop or another cut-out of the photo:
// the layer's centre as shares of the backdrop's width and height, its width
// as a share of the backdrop's width (its height follows the cut-out's
// proportions), its turn and its mirroring.
struct MontageArrangement {
    QPointF centre;
    double width = 1.0;
    // Counter-clockwise, as seen.
    double rotationDegrees = 0.0;
    bool flipHorizontally = false;
    bool flipVertically = false;

    bool operator==(const MontageArrangement&) const = default;
};

} // namespace tessivo

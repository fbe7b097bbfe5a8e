#pragma once

#include <opencv2/core.hpp>

#include <functional>

namespace tessivo {

// What the matting of a cut-out's edge band starts from. Masks are CV_8UC1 of
// the guide's size; an empty optional one counts as all zero.
struct BandMattingInput {
    cv::Mat guide;  // the photo, CV_8UC3
    cv::Mat mask;   // the hard cut: below 128 keeps, as cut-out masks do
    cv::Mat keep;   // marked to keep: fully opaque whatever the band says
    cv::Mat remove; // marked to remove: fully transparent
    cv::Mat detail; // painted as edge detail: joins the band
    // Whether the whole outline is matted; otherwise only the detail is, and
    // `mask` may be soft: what it gives elsewhere stays.
    bool wholeOutline = true;
};

// Half the width of the band around the hard cut's outline that is matted,
// in pixels of a photo of `longerSide`: soft rims and strands reach further
// from the outline on a larger photo.
int mattingBandRadius(int longerSide);

// A cut-out mask (0 keep, 255 remove) whose band along the hard cut's outline,
// and whatever was painted as detail, takes an alpha estimated from the
// photo's colours; elsewhere it is the hard cut. The band widens where the
// matte is still a blend at its edge, and takes in the unmarked gap where
// keep and remove marks bracket the edge closely, as a trimap does. Empty when
// `wanted` turned false on the way. Runs on any thread.
cv::Mat mattedMask(const BandMattingInput& input, const std::function<bool()>& wanted = {});

} // namespace tessivo

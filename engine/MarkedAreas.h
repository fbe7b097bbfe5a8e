#pragma once

#include <QImage>

#include <opencv2/core.hpp>

namespace tessivo {

// Where the user painted each kind of mark, 255 where painted: the form in
// which marks are carried through the reduced first pass and into the tiles.
// Every function runs on any thread.
struct MarkedAreas {
    cv::Mat keep;
    cv::Mat remove;
    // Edge detail (hair, fur): the segmenter leaves it unmarked, the matting
    // decides it. Empty when none was read.
    cv::Mat detail;

    cv::Size size() const { return keep.size(); }
};

// Full-resolution pixels a mark holds beyond its own outline, split with
// marks of the other kind by which is nearer. The feathering then cannot
// average a marked pixel below half: the blur sees the mark's surroundings
// decided its way (this suffices for strokes at least the blur radius wide).
inline constexpr double kMarkMargin = 5.0;

// `marks` read as the segmenter reads them: red without green removes, more
// green than red keeps; more blue than red and green is edge detail, which
// wins over both.
MarkedAreas markedAreas(const QImage& marks);
// `areas` at `size`: a pixel holds a kind when any pixel under it does and
// none holds the other, so a thin stroke survives the reduction.
MarkedAreas reducedAreas(const MarkedAreas& areas, const cv::Size& size);
// Each kind grown by `margin` pixels into the unmarked pixels at most half
// as far from it as from the other kind.
MarkedAreas grownAreas(const MarkedAreas& areas, double margin);
// A marks image the segmenter reads back as `areas`.
QImage marksImage(const MarkedAreas& areas);
// A grey cut-out mask (0 keep, 255 remove) made to follow `areas`: where it
// disagrees with a mark, everything within `reopen` pixels of the mark is
// left undecided (128) for the second pass, and the areas become definite.
void followMarks(cv::Mat& mask, const MarkedAreas& areas, double reopen);

} // namespace tessivo

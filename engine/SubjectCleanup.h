#pragma once

#include <opencv2/core.hpp>

namespace tessivo {

// The subject is the kept pieces that hold a keep mark or, with no keep mark
// at all, the largest kept piece.

// An unmarked kept piece below this share of the subject's area is a speck.
// GrabCut's stray islands of background are well under one percent of a
// subject that fills a fair part of the frame; a detached part worth keeping
// (a hand behind a gap, a bag) is usually above two, and a keep mark saves
// it anyway.
inline constexpr double kSpeckAreaFraction = 0.02;
// An unmarked kept piece whose nearest pixel lies farther from the subject
// than this share of its size (the longest side of any one of its parts, so
// that marked bits apart do not stretch it) is not part of it. A fifth
// leaves room for parts split off by a thin gap (fingers, hair, a strap)
// while dropping what stands clearly apart.
inline constexpr double kSpeckDistanceFraction = 0.2;
// An enclosed unmarked gap below this share of the subject's area is a hole
// GrabCut left where the subject's colours resemble the background's. Real
// openings (inside a mug handle, between an arm and the body) take several
// percent of the subject.
inline constexpr double kHoleAreaFraction = 0.01;
// And never more than this many pixels: on a large subject one percent is a
// gap the user would see as a shape, and should decide on themselves.
inline constexpr int kHoleMaxPixels = 64 * 64;

// Distances to the subject are measured on a grid of cells that its longest
// part spans at least this many times: off by at most a cell's diagonal,
// under three percent of the "far" bound, and the transform on a large
// subject stays small.
inline constexpr int kSpeckDistanceCells = 256;

// Tidies a cut-out so that it reads as one subject: drops the kept pieces
// that hold no keep mark and are small or far from the subject (small and
// far when there is no keep mark at all), and fills the small enclosed gaps
// that hold no remove mark. Kept pieces are 8-connected, gaps 4-connected,
// so that the two never cross each other's diagonals.
//
// `kept`: 8-bit one channel, 255 kept, 0 removed, worked on in place.
// `keepMarks`, `removeMarks`: 8-bit one channel of the same size, nonzero
// where the user painted that kind of mark. Marks always win: keep-marked
// pixels come out kept, remove-marked ones removed (a pixel marked both ways
// is removed). With no keep mark the largest piece always stays.
void cleanUpSubject(cv::Mat& kept, const cv::Mat& keepMarks, const cv::Mat& removeMarks);

} // namespace tessivo

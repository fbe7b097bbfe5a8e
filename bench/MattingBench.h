#pragma once

// The alpha of the whole cut-out against true alpha mattes: a folder of
// photos/NAME.png, alpha/NAME.png (the true matte) and trimap/NAME.png
// (0 background, 128 unknown, 255 subject), read as grey.
//
// Two ways of marking each photo:
// - the trimap's sure parts as marks, errors over its unknown pixels (the
//   matting benchmarks' protocol);
// - dense strokes as people draw them on the true alpha above half, errors
//   over the pixels of partial true alpha, grown by kStrokeBandGrowth.
// Errors: SAD (sum of |alpha - true alpha| with alpha in 0..1, / 1000) and
// MSE (mean squared alpha error, x 1000).

#include <QString>

namespace tessivo {

inline constexpr int kStrokeBandGrowth = 10;

// Prints a line per photo, the means and one JSON line. Returns the exit code.
int runMattingBench(const QString& dir);

} // namespace tessivo

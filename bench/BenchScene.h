#pragma once

// The photo and marks the benchmarks work on: a sample photo enlarged to a
// given size, with strokes a user might paint on it.

#include <QColor>
#include <QImage>
#include <QString>

namespace tessivo {

inline const QColor kKeepColour(0, 204, 0);
inline const QColor kRemoveColour(204, 0, 0);
// A user's brush at fit zoom covers about this fraction of the longer side.
inline constexpr double kBrushFraction = 1.0 / 64.0;

struct Scene {
    QImage photo;
    QImage marks;
};

// The enlarged, lightly noised photo and its marks (keep green, remove red).
Scene makeScene(const QImage& sample, const QString& path, double megapixels);
// `photo` and `marks` enlarged to about `megapixels`, the photo lightly noised.
Scene enlargedScene(const QImage& photo, const QImage& marks, double megapixels);
// A bundled sample photo, or empty when none is found.
QString defaultSamplePhoto();
// The scene of the bundled sample photo, naming the sample in `path`; empty,
// with a message, when none is found.
Scene makeDefaultScene(double megapixels, QString* path = nullptr);

} // namespace tessivo

#pragma once

// The photo and marks the benchmarks work on: a sample photo enlarged to a
// given size, with strokes a user might paint on it.

#include <QImage>
#include <QString>

struct Scene {
    QImage photo;
    QImage marks;
};

// The enlarged, lightly noised photo and its marks (keep green, remove red).
Scene makeScene(const QImage& sample, const QString& path, double megapixels);
// A bundled sample photo, or empty when none is found.
QString defaultSamplePhoto();
// The scene of the bundled sample photo, naming the sample in `path`; empty,
// with a message, when none is found.
Scene makeDefaultScene(double megapixels, QString* path = nullptr);

#pragma once

#include <QByteArray>
#include <QImage>

namespace tessivo {

// Image files carrying an EXIF block in the chunk their format keeps it in,
// written by hand: Qt's encoders write none.
namespace ExifFiles {

// A TIFF-structured EXIF block holding only the orientation tag.
QByteArray orientationBlock(int tag, bool bigEndian);

// `exif` as a JPEG APP1 segment, to insert right after the start marker.
QByteArray jpegSegment(const QByteArray& exif);

// An opaque `image` as a PNG whose eXIf chunk holds `exif`.
QByteArray pngWithExif(const QImage& image, const QByteArray& exif);

// An opaque `image` as a lossless WebP whose EXIF chunk holds `exif`;
// empty when the WebP encoder is missing.
QByteArray webpWithExif(const QImage& image, const QByteArray& exif);

} // namespace ExifFiles

} // namespace tessivo

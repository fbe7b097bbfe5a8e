#pragma once

#include <QByteArray>

class QImageReader;

namespace tessivo {

// EXIF orientation tags (1 upright to 8) of image files.

// The orientation tag of a TIFF-structured EXIF block, with or without its
// "Exif\0\0" header; 0 when it holds none or cannot be read. The block comes
// from outside: every offset is checked.
int exifOrientation(const QByteArray& exif);

// The orientation tag of the file `reader` reads, 2 to 8, or 0 for upright:
// as its decoder reports it, else from the EXIF chunk of a PNG or WebP file,
// which Qt's decoders leave unread.
int fileOrientation(QImageReader& reader);

} // namespace tessivo

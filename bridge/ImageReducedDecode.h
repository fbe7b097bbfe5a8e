#pragma once

// Decoding straight to a reduced size, for the formats whose Qt decoder can
// only produce the full picture (TIFF, BMP). Only one stored row is held at
// a time, so a thumbnail of a huge scan costs kilobytes, not its full size.
// Re-entrant: used from background threads.

#include <QImage>
#include <QSize>
#include <QString>

namespace tessivo {

// The stored (unturned) picture at exactly `size`, each pixel sampled from
// the nearest stored one: ask for about twice the wanted size and shrink
// smoothly afterwards. Null when the file is not a TIFF or BMP of a kind read
// here (8-bit grey, RGB or RGBA strips; uncompressed 8, 24 or 32-bit BMP),
// is cut short, or `size` is empty: the caller then decodes in full.
QImage readReducedImage(const QString& path, const QSize& size);

} // namespace tessivo

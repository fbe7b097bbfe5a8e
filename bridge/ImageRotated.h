#pragma once

// Size-bounded previews of image files, turned the way their EXIF
// orientation asks. Re-entrant: used from background threads too.

#include <QImage>
#include <QUrl>
#include <QVariantMap>

namespace tessivo {

// Property keys of the map previewImageWithURL() fills: the file's stored
// (unturned) pixel size, its EXIF orientation tag and its bits per sample.
// The decoder cannot tell tag 1 from no tag; both read as 0, and mean upright.
inline constexpr const char* kImagePropertyPixelWidth = "PixelWidth";
inline constexpr const char* kImagePropertyPixelHeight = "PixelHeight";
inline constexpr const char* kImagePropertyOrientation = "Orientation";
inline constexpr const char* kImagePropertyDepth = "Depth";

// The preview (longer side at most maxPixelSize, decoded at that size, never
// in full), upright, in the standard rendering; null for a missing or
// non-local file, one that is not a regular file (never opened: a FIFO
// would block), one that is not an image, or maxPixelSize below 1.
// `imageProperties` is replaced only when a preview was made.
QImage previewImageWithURL(const QUrl& url, int maxPixelSize,
                           QVariantMap* imageProperties = nullptr);
// Tags 2 to 8 turn or mirror the image; any other tag returns it as it is.
QImage uprightImage(const QImage& image, int orientation);
// Positive angles turn counter-clockwise; 0 (mod 360) returns the image itself.
// Right angles map pixels exactly; other angles give a square of the longer
// side plus 20, the picture centred on a transparent background.
QImage rotatedImage(const QImage& image, float angle);
// true mirrors left-right, false top-bottom.
QImage mirroredImage(const QImage& image, bool horizontally);

} // namespace tessivo

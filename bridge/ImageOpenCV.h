#pragma once

// The pixel bridge between QImage and OpenCV matrices.
//
// Contract:
// - Image sizes are pixels; QSizeF arguments are truncated toward zero.
// - Matrices are CV_8U, row 0 = top row, continuous, and always own their
//   pixels (every conversion is a copy; no matrix shares memory with an image).
// - Channel order is R, G, B (, X); the fourth byte carries nothing.
// - Rectangles are Qt's: origin at the top left, y down.
// - The standard rendering is Format_RGBA8888_Premultiplied. Grey images
//   (Format_Grayscale8, used for cut-out masks) stay grey through resizing and
//   tiling, which keeps full-resolution masks at one byte per pixel.
// - A cut-out mask is grey: 0 keep, 255 remove; applied as alpha = 255 - red.
//
// Every function is re-entrant and only reads its arguments.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <opencv2/core.hpp>

namespace tessivo {

// The values of a cut-out mask.
inline constexpr uchar kMaskKeep = 0;
inline constexpr uchar kMaskRemove = 255;

enum ImageInterpolation : int {
    ImageInterpolationNone = 1, // nearest neighbour: colours stay pure
    ImageInterpolationHigh = 3, // blends across edges
};

// `image` in `format`, converted on the calling thread alone: Qt splits a
// large conversion over its global pool, where the window's own painting
// then waits behind it. Bands too small to be split are converted in turn.
QImage convertedOnThisThread(const QImage& image, QImage::Format format);
// The image in the working format, its standard rendering (RGBA8888 premultiplied).
QImage inWorkingFormat(const QImage& image);
// A decoded photo in sRGB and the working format, converted on the calling
// thread alone (when Qt's pool cannot start a thread, its split conversion
// waits forever) and in place when its pixels take 32 bits, as most do, so
// that a 100-megapixel photo is not held twice. Null when memory runs out.
QImage inStandardRendering(QImage image);

// Four-channel matrix R, G, B, X; transparent pixels come out composited over black.
cv::Mat CVMat(const QImage& image);
// Three-channel matrix R, G, B.
cv::Mat CVMat3(const QImage& image);
// One-channel matrix of the red byte: the value of a grey cut-out mask.
cv::Mat CVMat1(const QImage& image);
// One channel (0 red, 1 green, 2 blue, 3 alpha) of the standard rendering,
// whose colours are premultiplied by alpha.
cv::Mat CVMatChannel(const QImage& image, int channel);

// Four channels give an opaque RGB image (fourth byte ignored); one channel a
// grey image. The image never shares memory with the matrix.
QImage imageFromCVMat(const cv::Mat& mat);

// The image itself when its longer side is within `maxLength`, else a reduced copy.
QImage resizedToMaxLength(const QImage& image, int32_t maxLength);
QImage resizedToSize(const QImage& image, const QSizeF& size);
// Null when the image is null.
QImage resizeImageToSize(const QImage& image, const QSizeF& size, int interpolation);
// Null when the image is null. Areas outside the image come out transparent.
QImage tileAt(const QImage& image, const QRect& rect);
// The same tile without copying a pixel when the image is in the working form
// and holds the whole rectangle: it reads the image's own pixels (writing to
// it makes it a copy first).
QImage tileViewAt(const QImage& image, const QRect& rect);
// Colour unchanged, alpha multiplied by (255 - mask red) / 255.
QImage maskedImage(const QImage& image, const QImage& mask);
QImage filledImage(const QSizeF& size, const QColor& color);
// A grey image (one byte a pixel, as masks are held) filled with `value`;
// null when it cannot be allocated.
QImage greyImage(const QSize& size, uchar value);
// Drops a device pixel ratio so that the image's size is its pixel size.
QImage pixelSizeImage(const QImage& image);

} // namespace tessivo

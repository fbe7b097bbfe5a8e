/*
 * Moves pixels between QImage and OpenCV matrices, and resizes, tiles and masks pictures on top of
 * that. Most paths first bring the image to 8-bit premultiplied RGBA, while 8-bit grey images
 * usually skip that step and stay at one byte a pixel. OpenCV then works through matrix headers
 * laid directly over QImage memory, so results land in the image without a further copy. Such
 * headers own nothing and stay inside these functions; a matrix handed to a caller is a copy. A
 * failed allocation of a result image generally comes back as a null image.
 */
#include "ImageOpenCV.h"

#include <QColorSpace>
#include <QSysInfo>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessivo {

namespace {

constexpr QImage::Format kStandardFormat = QImage::Format_RGBA8888_Premultiplied;
// Qt converts a band this small on the calling thread.
constexpr qsizetype kBandPixels = qsizetype(1) << 15;

// Rows per band, rounded down so that a band stays within kBandPixels: a width of 4000 gives 8
// rows. An image wider than kBandPixels still gets one row, so the loops that step by this value
// advance.
int bandRows(int width) {
    return int(std::max<qsizetype>(1, kBandPixels / std::max(1, width)));
}

bool isGrey(const QImage& image) {
    return image.format() == QImage::Format_Grayscale8;
}

// A negative side becomes 0, which gives a null image when it is allocated.
QSize pixelSize(const QSizeF& size) {
    return QSize(std::max(0, int(size.width())), std::max(0, int(size.height())));
}

// A matrix header over the image's pixels, no copy. Only for 8-bit grey and
// 32-bit byte-ordered formats; the caller keeps the image alive.
cv::Mat viewOf(const QImage& image) {
    const int type = image.depth() == 8 ? CV_8UC1 : CV_8UC4;
    // The line length is passed because QImage pads rows to 4 bytes: a grey image 5 pixels wide
    // takes 8 bytes a row. The const_cast is there only because cv::Mat takes a mutable pointer;
    // the result must be read, not written.
    return cv::Mat(image.height(), image.width(), type, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

// bits() detaches a shared image first, so writing through this view cannot change another QImage
// that held the same pixels.
cv::Mat writableViewOf(QImage& image) {
    const int type = image.depth() == 8 ? CV_8UC1 : CV_8UC4;
    return cv::Mat(image.height(), image.width(), type, image.bits(), size_t(image.bytesPerLine()));
}

// Grey masks stay grey; everything else is brought to the standard rendering.
QImage greyOrWorkingFormat(const QImage& image) {
    return isGrey(image) ? image : inWorkingFormat(image);
}

int cvInterpolation(int interpolation, const QSize& from, const QSize& to) {
    if (interpolation == ImageInterpolationNone)
        return cv::INTER_NEAREST;
    // Area averaging is the sharpest alias-free filter for reductions; bilinear
    // enlargement leaves the grey band along mask edges that refinement needs.
    if (to.width() <= from.width() && to.height() <= from.height())
        return cv::INTER_AREA;
    // Also reached when one side shrinks and the other grows.
    return cv::INTER_LINEAR;
}

// Exact round(v / 255) for v in [0, 255 * 255].
inline uchar div255(unsigned v) {
    // Adding v / 256 before the final shift corrects for dividing by 256 instead of 255. For 128 *
    // 200 = 25600: 25728 + 100 = 25828, shifted down gives 100, and 25600 / 255 is 100.4.
    v += 128;
    return uchar((v + (v >> 8)) >> 8);
}

} // namespace

QImage convertedOnThisThread(const QImage& image, QImage::Format format) {
    // Indexed images go through whole because the bands below are built from bare pixels and would
    // lack the colour table.
    if (image.format() == format || image.colorCount() > 0 ||
        qsizetype(image.width()) * image.height() <= kBandPixels)
        return image.convertToFormat(format);
    QImage out(image.size(), format);
    if (out.isNull())
        return out;
    // A freshly allocated image has no colour space or resolution, and the bands carry neither, so
    // both are taken over from the source here.
    out.setColorSpace(image.colorSpace());
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    const int rows = bandRows(image.width());
    for (int y = 0; y < image.height(); y += rows) {
        const int height = std::min(rows, image.height() - y);
        // Wraps the source rows without copying them; the source's own line length keeps its
        // padding right.
        const QImage band(image.constScanLine(y), image.width(), height, image.bytesPerLine(),
                          image.format());
        // Source and result may pad their rows differently, so the rows are copied one by one, up
        // to the shorter line length.
        const QImage converted = band.convertToFormat(format);
        for (int row = 0; row < height; ++row)
            std::memcpy(out.scanLine(y + row), converted.constScanLine(row),
                        size_t(std::min(out.bytesPerLine(), converted.bytesPerLine())));
    }
    return out;
}

QImage inWorkingFormat(const QImage& image) {
    if (image.isNull())
        return {};
    return convertedOnThisThread(image, kStandardFormat);
}

QImage inStandardRendering(QImage image) {
    if (image.isNull())
        return image;
    const QColorSpace space = image.colorSpace();
    // An image without a valid colour space is taken as sRGB already and only changes format.
    const bool toSRGB = space.isValid() && space != QColorSpace(QColorSpace::SRgb);
    const QImage::Format from = image.format();
    // In place works only because source and result both take 4 bytes a pixel, so each row fits
    // exactly where it came from.
    const bool inPlace = image.depth() == 32 && image.colorCount() == 0;
    QImage out = inPlace ? QImage() : QImage(image.size(), kStandardFormat);
    if (!inPlace && out.isNull())
        return out;
    // The writable pointer first: taking it may detach the image.
    uchar* target = inPlace ? image.bits() : out.bits();
    const uchar* source = image.constBits();
    const qsizetype targetLine = inPlace ? image.bytesPerLine() : out.bytesPerLine();
    const int rows = bandRows(image.width());
    for (int y = 0; y < image.height(); y += rows) {
        const int height = std::min(rows, image.height() - y);
        // The deep copy lets the band be converted while its original rows are overwritten, which
        // is what happens in place. It costs one band of extra memory rather than a whole image.
        QImage band = QImage(source + y * image.bytesPerLine(), image.width(), height,
                             image.bytesPerLine(), from)
                          .copy();
        // The band was built from bare pixels, so an indexed image needs its table put back before
        // its values mean colours.
        band.setColorTable(image.colorTable());
        if (toSRGB) {
            band.setColorSpace(space);
            band.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
        }
        // Runs after the colour space change, so that a source with more than 8 bits a channel is
        // cut down only once its colours are converted.
        band = band.convertToFormat(kStandardFormat);
        if (band.isNull())
            return {};
        for (int row = 0; row < height; ++row)
            std::memcpy(target + (y + row) * targetLine, band.constScanLine(row),
                        size_t(image.width()) * 4);
    }
    if (!inPlace)
        return out;
    // The bytes are already in the new layout, but the image still bears its old format; this
    // changes the label without touching a pixel.
    image.reinterpretAsFormat(kStandardFormat);
    // The old tag would have a later reader convert the colours a second time. The separately
    // allocated result has no tag either.
    image.setColorSpace(QColorSpace());
    return image;
}

cv::Mat CVMat(const QImage& image) {
    if (image.isNull())
        return {};
    cv::Mat out;
    if (isGrey(image)) {
        cv::cvtColor(viewOf(image), out, cv::COLOR_GRAY2RGBA);
        return out;
    }
    const QImage rendering = inWorkingFormat(image);
    // A deep copy, since `rendering` may be freed on return and a bare view would then dangle.
    viewOf(rendering).copyTo(out);
    return out;
}

cv::Mat CVMat3(const QImage& image) {
    if (image.isNull())
        return {};
    cv::Mat out;
    if (isGrey(image)) {
        cv::cvtColor(viewOf(image), out, cv::COLOR_GRAY2RGB);
        return out;
    }
    if (image.format() == QImage::Format_RGB32 && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // Opaque 0xffRRGGBB words: convert straight from the pixels, no rendering copy.
        cv::cvtColor(viewOf(image), out, cv::COLOR_BGRA2RGB);
        return out;
    }
    const QImage rendering = inWorkingFormat(image);
    // Dropping alpha from premultiplied colours amounts to compositing over black, as a
    // half-transparent white pixel is already stored as mid grey.
    cv::cvtColor(viewOf(rendering), out, cv::COLOR_RGBA2RGB);
    return out;
}

cv::Mat CVMat1(const QImage& image) {
    if (image.isNull())
        return {};
    cv::Mat out;
    if (isGrey(image)) {
        viewOf(image).copyTo(out);
        return out;
    }
    return CVMatChannel(image, 0);
}

cv::Mat CVMatChannel(const QImage& image, int channel) {
    if (image.isNull())
        return {};
    const QImage rendering = inWorkingFormat(image);
    cv::Mat out;
    cv::extractChannel(viewOf(rendering), out, channel);
    return out;
}

QImage imageFromCVMat(const cv::Mat& mat) {
    if (mat.empty() || mat.depth() != CV_8U)
        return {};
    if (mat.channels() == 1) {
        QImage out(mat.cols, mat.rows, QImage::Format_Grayscale8);
        if (out.isNull())
            return {};
        cv::Mat dst = writableViewOf(out);
        // copyTo reuses a destination of the right size and type, so the pixels go straight into
        // `out`.
        mat.copyTo(dst);
        return out;
    }
    if (mat.channels() != 3 && mat.channels() != 4)
        return {};
    QImage out(mat.cols, mat.rows, kStandardFormat);
    if (out.isNull())
        return {};
    // Copy R, G, B and force the fourth byte opaque in one pass.
    const cv::Mat opaque(mat.rows, mat.cols, CV_8UC1, cv::Scalar(255));
    cv::Mat dst = writableViewOf(out);
    const cv::Mat sources[] = {mat, opaque};
    // mixChannels numbers channels across both sources, so the opaque plane comes right after
    // those of `mat`: index 3 for a three-channel matrix, 4 for a four-channel one, whose own
    // fourth channel is then skipped.
    const int alphaSource = mat.channels();
    const int fromTo[] = {0, 0, 1, 1, 2, 2, alphaSource, 3};
    cv::mixChannels(sources, 2, &dst, 1, fromTo, 4);
    return out;
}

QImage resizedToMaxLength(const QImage& image, int32_t maxLength) {
    const double w = image.width();
    const double h = image.height();
    if (image.isNull())
        return image;
    // Float precision on purpose: the reduced sizes are part of the tile plan.
    const float ratio = float(w / h);
    const float length = float(maxLength);
    float targetW = 0, targetH = 0;
    if (w > h) {
        if (w <= maxLength)
            return image;
        // The longer side gets the limit and the other follows the ratio. For 3000 x 2000 with a
        // limit of 1000 this gives 1000 x 666.67, which is later truncated to 1000 x 666.
        targetW = length;
        targetH = length / ratio;
    } else {
        if (h <= maxLength)
            return image;
        targetW = length * ratio;
        targetH = length;
    }
    return resizedToSize(image, QSizeF(double(targetW), double(targetH)));
}

QImage resizedToSize(const QImage& image, const QSizeF& size) {
    return resizeImageToSize(image, size, ImageInterpolationHigh);
}

QImage resizeImageToSize(const QImage& image, const QSizeF& size, int interpolation) {
    if (image.isNull())
        return {};
    const QImage source = greyOrWorkingFormat(image);
    const QSize target = pixelSize(size);
    // No resampling is needed, but the result may still differ from `image` in format.
    if (target == source.size())
        return source;
    QImage out(target, source.format());
    if (out.isNull())
        return {};
    // `dst` already has the target size and type, so cv::resize fills the memory of `out` instead
    // of allocating its own.
    cv::Mat dst = writableViewOf(out);
    cv::resize(viewOf(source), dst, dst.size(), 0, 0,
               cvInterpolation(interpolation, source.size(), target));
    return out;
}

// Where the rectangle reaches past a grey mask, the tile holds 0, which means keep.
QImage tileAt(const QImage& image, const QRect& rect) {
    if (image.isNull())
        return {};
    // Cut first, convert after: only the tile's pixels are converted.
    return greyOrWorkingFormat(image.copy(rect));
}

QImage tileViewAt(const QImage& image, const QRect& area) {
    if (image.isNull() || image.format() != kStandardFormat || area.isEmpty() ||
        !image.rect().contains(area))
        return tileAt(image, area);
    // The view keeps the image's pixels alive for as long as it lives.
    auto* owner = new QImage(image);
    // Built on a const pointer, so Qt treats the pixels as read-only and detaches before a write.
    // The cleanup function deletes `owner` when the last image sharing this view is gone. The
    // factor 4 is the bytes per pixel of the standard format.
    return QImage(
        owner->constScanLine(area.y()) + qsizetype(area.x()) * 4, area.width(), area.height(),
        owner->bytesPerLine(), kStandardFormat,
        [](void* held) { delete static_cast<QImage*>(held); }, owner);
}

QImage maskedImage(const QImage& image, const QImage& mask) {
    if (image.isNull())
        return {};
    const QImage source = inWorkingFormat(image);
    if (mask.isNull())
        return source;
    QImage sizedMask = mask;
    if (sizedMask.size() != source.size())
        sizedMask = resizeImageToSize(mask, source.size(), ImageInterpolationHigh);
    // For a grey mask this is only a view, so `sizedMask` has to outlive the loop below.
    const cv::Mat red = isGrey(sizedMask) ? viewOf(sizedMask) : CVMat1(sizedMask);

    QImage out(source.size(), kStandardFormat);
    if (out.isNull())
        return {};
    const int width = source.width();
    // Taken once before the threads start, because the non-const accessors of QImage may detach.
    // Each thread then writes only the rows of its own range.
    uchar* const outBits = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    cv::parallel_for_(cv::Range(0, source.height()), [&](const cv::Range& rows) {
        for (int y = rows.start; y < rows.end; ++y) {
            const uchar* in = source.constScanLine(y);
            const uchar* m = red.ptr<uchar>(y);
            uchar* o = outBits + y * outStride;
            for (int x = 0; x < width; ++x) {
                // Nearly every pixel is wholly kept or removed: no arithmetic for those.
                const unsigned keep = 255u - m[x];
                // Alpha is scaled together with the colours, which keeps the pixel premultiplied.
                // A mask value of 55 gives keep = 200, and a channel of 128 becomes 100.
                if (keep == 255u)
                    std::memcpy(o + 4 * x, in + 4 * x, 4);
                else if (keep == 0u)
                    std::memset(o + 4 * x, 0, 4);
                else
                    for (int c = 0; c < 4; ++c)
                        o[4 * x + c] = div255(in[4 * x + c] * keep);
            }
        }
    });
    return out;
}

QImage filledImage(const QSizeF& size, const QColor& color) {
    QImage out(pixelSize(size), kStandardFormat);
    if (out.isNull())
        return {};
    out.fill(color);
    return out;
}

QImage greyImage(const QSize& size, uchar value) {
    QImage image(size, QImage::Format_Grayscale8);
    if (!image.isNull())
        image.fill(value);
    return image;
}

QImage pixelSizeImage(const QImage& image) {
    if (image.isNull() || image.devicePixelRatio() == 1.0)
        return image;
    // The ratio is changed on a copy, so the caller's image keeps its own.
    QImage out = image;
    out.setDevicePixelRatio(1.0);
    return out;
}

} // namespace tessivo

/*
 * Builds the exported picture from a cut-out in premultiplied RGBA. compose() finds the box of
 * visible pixels, has geometry() derive the frame, scale and shadow from it, fills a new image
 * with the background and lets drawCutout() lay the shadow and then the subject on it. frame() and
 * pictureSize() reach the same geometry() through geometryOf(), so they agree with compose()
 * without drawing anything. Pixels are handled through OpenCV matrices that share the QImage
 * buffers, so an image has to outlive its views. Encoding is a separate step, taken by write() on
 * the finished picture.
 */
#include "CutoutExport.h"

#include "ImageFileIO.h"
#include "ImageOpenCV.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

// Byte order is fixed as R, G, B, A, so alpha is at offset 3 of a pixel wherever the loops below
// index by bytes. Premultiplied colour lets a resize average pixels without transparent ones
// tinting the edge.
constexpr QImage::Format kWorkingFormat = QImage::Format_RGBA8888_Premultiplied;
// The feathered edge fades out over several pixels whose last few alpha
// levels nobody sees: trimming to them would leave a margin of nothing.
constexpr uchar kVisibleAlpha = 8;
// Above this blur the shadow is blurred on a reduced mask: a soft shadow
// loses nothing, and a wide kernel over 24 megapixels costs seconds.
constexpr double kExactShadowSigma = 4.0;
// Three standard deviations hold all but a grey level of the Gaussian.
constexpr double kShadowReach = 3.0;

// Exact round(v / 255) for v in [0, 255 * 255].
inline uchar div255(unsigned v) {
    // For 255 * 128 = 32640, adding 128 gives 32768, and (32768 + 128) >> 8 is 128, with no
    // division.
    v += 128;
    return uchar((v + (v >> 8)) >> 8);
}

bool fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

cv::Rect cvRect(const QRect& rect) {
    return cv::Rect(rect.x(), rect.y(), rect.width(), rect.height());
}

// A matrix over the image's pixels, no copy; the caller keeps the image alive.
cv::Mat viewOf(const QImage& image) {
    // constBits() does not detach a shared image, so these may be the caller's own pixels: the
    // view is for reading only, despite the cast.
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

cv::Mat writableViewOf(QImage& image) {
    // bits() detaches a shared image first, so writes through the view reach this image alone.
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(),
                   size_t(image.bytesPerLine()));
}

// Premultiplied `layer` laid over `target` of the same size.
void drawOver(cv::Mat& target, const cv::Mat& layer) {
    for (int y = 0; y < layer.rows; ++y) {
        const uchar* l = layer.ptr<uchar>(y);
        uchar* t = target.ptr<uchar>(y);
        for (int x = 0; x < 4 * layer.cols; x += 4) {
            // Source-over: the layer plus what its alpha leaves of the target. Alpha 100 over
            // alpha 200 leaves 155, and 100 + 122 = 222. A premultiplied colour is at most its
            // alpha, so the sum cannot pass 255. Where the layer is fully transparent the target
            // is left as it is.
            const unsigned rest = 255u - l[x + 3];
            if (rest == 0) {
                std::copy_n(l + x, 4, t + x);
            } else if (rest < 255) {
                for (int c = 0; c < 4; ++c)
                    t[x + c] = uchar(l[x + c] + div255(t[x + c] * rest));
            }
        }
    }
}

// Blurs `mask` in place with a Gaussian of `sigma`.
void soften(cv::Mat& mask, double sigma) {
    // With an empty kernel size OpenCV derives the kernel from sigma, which therefore has to be
    // positive.
    if (sigma <= 0)
        return;
    if (sigma <= kExactShadowSigma) {
        cv::GaussianBlur(mask, mask, cv::Size(), sigma);
        return;
    }
    // Shrinking by this factor turns the wanted blur into one of kExactShadowSigma: for sigma 20
    // the factor is 5, a 1000 x 500 mask becomes 200 x 100, and a blur of 4 there spans 20 at full
    // size.
    const double factor = sigma / kExactShadowSigma;
    const cv::Size reduced(std::max(1, int(mask.cols / factor)),
                           std::max(1, int(mask.rows / factor)));
    cv::Mat small;
    cv::resize(mask, small, reduced, 0, 0, cv::INTER_AREA);
    cv::GaussianBlur(small, small, cv::Size(), kExactShadowSigma);
    cv::resize(small, mask, mask.size(), 0, 0, cv::INTER_LINEAR);
}

// Darkens `target` by the blurred alpha of `layer` laid at `at`, times
// `opacity`. Drawn before the subject, which then covers it.
void drawShadow(QImage& target, const cv::Mat& layer, const QPoint& at, double sigma,
                double opacity) {
    const QRect laid = QRect(at, QSize(layer.cols, layer.rows)) & target.rect();
    // The mask needs room around the subject for the blur to fade out in: sigma 4 gives 12 pixels
    // on each side, cut at the target's edges.
    const int reach = int(std::ceil(kShadowReach * sigma));
    const QRect area = laid.adjusted(-reach, -reach, reach, reach) & target.rect();
    if (laid.isEmpty() || area.isEmpty())
        return;
    cv::Mat mask = cv::Mat::zeros(area.height(), area.width(), CV_8U);
    // A view into the mask, already of the size and type extractChannel() produces, so the alpha
    // is written straight into the mask. `laid` is in target coordinates: subtracting the area's
    // corner gives mask coordinates, subtracting `at` gives layer coordinates.
    cv::Mat alpha = mask(cvRect(laid.translated(-area.topLeft())));
    cv::extractChannel(layer(cvRect(laid.translated(-at))), alpha, 3);
    soften(mask, sigma);
    // The scale is 256 rather than 255 to suit the shift below: at full opacity 255 * 256 >> 8 is
    // still 255, and at 0.5 it is 127.
    const unsigned strength = unsigned(std::lround(std::clamp(opacity, 0.0, 1.0) * 256));
    cv::Mat out = writableViewOf(target)(cvRect(area));
    for (int y = 0; y < mask.rows; ++y) {
        const uchar* m = mask.ptr<uchar>(y);
        uchar* t = out.ptr<uchar>(y);
        for (int x = 0; x < mask.cols; ++x) {
            const unsigned a = (m[x] * strength) >> 8;
            if (a == 0)
                continue;
            // The shadow is black, so it adds nothing to the colours and only dims them, while its
            // alpha adds up as in drawOver(). Over a transparent target this leaves black at alpha
            // `a`.
            uchar* px = t + 4 * x;
            for (int c = 0; c < 3; ++c)
                px[c] = div255(px[c] * (255u - a));
            px[3] = uchar(a + div255(px[3] * (255u - a)));
        }
    }
}

} // namespace

// Frame, shadow offset and sigma are in cut-out pixels, before scaling; only `size` is in pixels
// of the finished picture. drawCutout() applies `scale` to the rest.
struct CutoutExport::Geometry {
    QRect frame;
    double scale = 1;
    QSize size;
    bool shadow = false;
    QPointF shadowOffset;
    double shadowSigma = 0;
};

CutoutExport::Geometry CutoutExport::geometry(const QRect& image, const QRect& subject) const {
    Geometry g;
    // Percentages refer to the subject's longer side, so the look does not depend on the photo's
    // resolution. For a subject of 800 x 600, a blur of 5 percent is a sigma of 40.
    const double longer = std::max(subject.width(), subject.height());
    g.shadow = _settings.shadow && !subject.isEmpty();
    if (g.shadow) {
        g.shadowOffset = _settings.shadowOffsetPercent * longer / 100;
        g.shadowSigma = std::max(0.0, _settings.shadowBlurPercent) * longer / 100;
    }
    g.frame = image;
    if (_settings.trim) {
        QRect content = subject;
        if (g.shadow) {
            const int reach = int(std::ceil(kShadowReach * g.shadowSigma));
            // The frame has to hold the subject and its shadow with the full reach of the blur, or
            // trimming would cut the shadow off.
            content |=
                subject.translated(g.shadowOffset.toPoint()).adjusted(-reach, -reach, reach, reach);
        }
        const double margin = _settings.trimMarginInPercent ? _settings.trimMargin * longer / 100
                                                            : _settings.trimMargin;
        // The cap keeps the rounded margin well within int.
        const int m = int(std::lround(std::min(margin, 1e6)));
        g.frame = content.adjusted(-m, -m, m, m);
    }
    // The limit only ever shrinks: a frame of 4000 x 3000 with maxSize 1000 gets scale 0.25 and
    // size 1000 x 750. Zero or less means no limit, and a very thin frame keeps at least one
    // pixel.
    const int frameLonger = std::max(g.frame.width(), g.frame.height());
    if (_settings.maxSize > 0 && frameLonger > _settings.maxSize)
        g.scale = double(_settings.maxSize) / frameLonger;
    g.size = QSize(std::max(1, int(std::lround(g.frame.width() * g.scale))),
                   std::max(1, int(std::lround(g.frame.height() * g.scale))));
    return g;
}

QRect CutoutExport::subjectBox(const QImage& cutout) {
    const QImage image = cutout.format() == kWorkingFormat ? cutout : inWorkingFormat(cutout);
    int left = image.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            if (row[4 * x + 3] >= kVisibleAlpha) {
                first = first < 0 ? x : first;
                last = x;
            }
        if (first < 0)
            continue;
        top = top < 0 ? y : top;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // Both corners are inclusive, so a single visible pixel gives a box of 1 x 1. A null image has
    // no rows and ends up here as an empty box.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

std::optional<CutoutExport::Geometry> CutoutExport::geometryOf(const QImage& cutout) const {
    const bool needsSubject = _settings.trim || _settings.shadow;
    // The pixel scan is skipped when neither trimming nor a shadow depends on it; geometry() then
    // frames the whole image.
    const QRect subject = needsSubject ? subjectBox(cutout) : QRect();
    if (_settings.trim && subject.isEmpty())
        return std::nullopt;
    return geometry(cutout.rect(), subject);
}

QRect CutoutExport::frame(const QImage& cutout) const {
    const std::optional<Geometry> g = geometryOf(cutout);
    return g ? g->frame : QRect();
}

QSize CutoutExport::pictureSize(const QImage& cutout) const {
    const std::optional<Geometry> g = geometryOf(cutout);
    return g ? g->size : QSize();
}

QImage CutoutExport::compose(const QImage& cutout, QString* error) const {
    const QImage in = cutout.format() == kWorkingFormat ? cutout : inWorkingFormat(cutout);
    // Null has two causes, told apart by the original: no input at all, or a conversion that could
    // not get its memory.
    if (in.isNull()) {
        fail(error,
             cutout.isNull() ? QStringLiteral("no cut-out") : outOfMemoryFor(cutout.size()).error);
        return {};
    }
    const QRect subject = _settings.trim || _settings.shadow ? subjectBox(in) : QRect();
    if (_settings.trim && subject.isEmpty()) {
        fail(error, QStringLiteral("nothing of the subject is visible to trim to"));
        return {};
    }
    const Geometry g = geometry(in.rect(), subject);
    // Returning `in` shares its pixels instead of redrawing them.
    if (g.frame == in.rect() && g.size == in.size() && !_settings.background && !g.shadow)
        return in;

    QImage out(g.size, kWorkingFormat);
    if (out.isNull()) {
        fail(error, outOfMemoryFor(g.size).error);
        return {};
    }
    // A new QImage holds undefined pixels, and both drawing steps blend with what is there. An
    // opaque fill stays opaque through them, since each adds as much alpha as it takes away.
    out.fill(_settings.background ? *_settings.background : QColor(Qt::transparent));
    // The frame may reach past the image; only the overlap has pixels to draw, and the remainder
    // keeps the background.
    const QRect source = g.frame & in.rect();
    if (!source.isEmpty())
        drawCutout(out, in, source, g);
    // Said so, an opaque picture is written without an alpha channel.
    if (_settings.background && _settings.background->alpha() == 255)
        out.reinterpretAsFormat(QImage::Format_RGBX8888);
    return out;
}

void CutoutExport::drawCutout(QImage& out, const QImage& in, const QRect& source,
                              const Geometry& g) const {
    // Where the cut-out lands in the picture, rounded as the frame was.
    const QPoint at(
        std::min(int(std::lround((source.x() - g.frame.x()) * g.scale)), out.width() - 1),
        std::min(int(std::lround((source.y() - g.frame.y()) * g.scale)), out.height() - 1));
    // Position and size are rounded separately and could overrun together: in a frame 10 wide at
    // scale 0.5, a source from 5 to the end lands at 3 with width 3, but the picture is 5 wide, so
    // the width becomes 2. Keeping `at` inside the picture leaves room for at least one pixel.
    const QSize size(
        std::clamp(int(std::lround(source.width() * g.scale)), 1, out.width() - at.x()),
        std::clamp(int(std::lround(source.height() * g.scale)), 1, out.height() - at.y()));
    const cv::Mat full = viewOf(in)(cvRect(source));
    // Shares the input's pixels until a resize is needed; as the sizes then differ, resize()
    // allocates a new buffer and the input stays unchanged.
    cv::Mat layer = full;
    if (size != source.size())
        cv::resize(full, layer, cv::Size(size.width(), size.height()), 0, 0, cv::INTER_AREA);
    if (g.shadow)
        drawShadow(out, layer, at + (g.shadowOffset * g.scale).toPoint(), g.shadowSigma * g.scale,
                   _settings.shadowOpacity);
    cv::Mat target = writableViewOf(out)(cvRect(QRect(at, size)));
    drawOver(target, layer);
}

bool CutoutExport::write(const QImage& picture, const QString& path, QString* error) const {
    // Settings that cannot be written are reported before the encoder is called.
    if (const QString problem = _settings.problem(); !problem.isEmpty())
        return fail(error, problem);
    return writeImageFile(picture, path, _settings.writerFormat(), _settings.effectiveQuality(),
                          error);
}

} // namespace tessivo

/*
 * Paints synthetic photos with a known subject, the brush marks that fit them, and grey masks to
 * compare results with. Both scenes go through paintScene and differ in their coverage function
 * alone, which says how much of a pixel belongs to the subject. Masks share one convention: 0 is
 * subject, 255 background, and values below 128 count as subject. The disc's centre and radius
 * come from shared helpers, so the marks line up with the scenes.
 */
#include "TestImages.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>

namespace tessivo {

namespace TestImages {

namespace {

QPointF centre(const QSize& size) {
    return QPointF(size.width() / 2.0, size.height() / 2.0);
}
double discRadius(const QSize& size) {
    return std::min(size.width(), size.height()) * 0.3;
}

uchar clampByte(int v) {
    return uchar(std::clamp(v, 0, 255));
}

// How much of a pixel lies inside the subject: 1 inside, 0 outside.
using Coverage = std::function<double(double dx, double dy)>;

// Renders the scene and its true mask in one pass. `subject` may be null.
QImage paintScene(const QSize& size, const Coverage& coverage, QImage* subject) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    QImage truth(size, QImage::Format_Grayscale8);
    // A fixed seed makes the noise repeat from run to run.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> noise(-18, 18);
    const QPointF c = centre(size);
    for (int y = 0; y < size.height(); ++y) {
        uchar* px = image.scanLine(y);
        uchar* t = truth.scanLine(y);
        for (int x = 0; x < size.width(); ++x, px += 4) {
            // Measured from the pixel's middle to the scene's centre, hence the added half.
            const double inside = coverage(x + 0.5 - c.x(), y + 0.5 - c.y());
            // One draw per pixel, inside or outside, so scenes of equal size get the same noise
            // whatever their outline.
            const int n = noise(random);
            // warm, lightly striped subject
            const int stripe = ((x / 7 + y / 9) % 2) * 20;
            const int fr = 210 + n - stripe, fg = 120 + n + stripe / 2, fb = 40 + n;
            // cool, checkered background
            const int check = (((x / 12) + (y / 12)) % 2) * 30;
            const int br = 40 + n, bg = 90 + n + check, bb = 160 + n - check / 2;
            // Blends the two textures by coverage: at 0.5, a subject value of 210 over a
            // background of 40 gives 125.
            auto mix = [inside](int f, int b) {
                return clampByte(int(std::lround(inside * f + (1.0 - inside) * b)));
            };
            px[0] = mix(fr, br);
            px[1] = mix(fg, bg);
            px[2] = mix(fb, bb);
            px[3] = 255;
            // The mask is hard even where the edge is soft: a pixel at least half covered is
            // subject.
            t[x] = inside >= 0.5 ? 0 : 255;
        }
    }
    if (subject)
        *subject = truth;
    return image;
}

} // namespace

QImage discScene(const QSize& size, QImage* subject) {
    const double r = discRadius(size);
    return paintScene(
        size, [r](double dx, double dy) { return dx * dx + dy * dy <= r * r ? 1.0 : 0.0; },
        subject);
}

QImage wavyScene(const QSize& size, QImage* subject) {
    const double r = discRadius(size);
    // Waves about 32 pixels long and 12 deep along the outline.
    const double waves = std::round(2 * M_PI * r / 32.0);
    constexpr double kDepth = 6.0;
    return paintScene(
        size,
        [r, waves](double dx, double dy) {
            const double outline = r + kDepth * std::sin(waves * std::atan2(dy, dx));
            // Falls from 1 to 0 over one pixel along the radius, with 0.5 exactly on the outline.
            return std::clamp(outline - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
        },
        subject);
}

QImage discSceneMarks(const QSize& size) {
    QImage marks(size, QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre(size);
    const double r = discRadius(size);
    // A 200-pixel square gets a 5-pixel pen; a 100-pixel one would get 2.5 and is raised to 3.
    const double pen = std::max(3.0, std::min(size.width(), size.height()) / 40.0);
    painter.setPen(QPen(QColor(0, 204, 0), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The far end lies about 0.54 radii from the centre, well inside the disc.
    painter.drawLine(QPointF(c.x() - r * 0.5, c.y()), QPointF(c.x() + r * 0.5, c.y() + r * 0.2));
    const double inset = std::min(size.width(), size.height()) * 0.06;
    painter.setPen(QPen(QColor(204, 0, 0), pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The painter has no brush set, so this draws the frame and leaves the inside transparent. On
    // a 200-pixel square it runs 12 pixels from the border, while the disc stays 40 away.
    painter.drawRect(QRectF(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset));
    return marks;
}

QImage greyMask(const QSize& size, const std::function<uchar(int x, int y)>& value) {
    QImage mask(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            mask.scanLine(y)[x] = value(x, y);
    return mask;
}

double maskIoU(const QImage& a, const QImage& b) {
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    // Masks of different sizes score 0 rather than being scaled to fit.
    if (ga.size() != gb.size())
        return 0.0;
    qint64 both = 0, either = 0;
    for (int y = 0; y < ga.height(); ++y) {
        const uchar* pa = ga.constScanLine(y);
        const uchar* pb = gb.constScanLine(y);
        for (int x = 0; x < ga.width(); ++x) {
            const bool ia = pa[x] < 128, ib = pb[x] < 128;
            both += ia && ib;
            either += ia || ib;
        }
    }
    // Two masks without a subject agree fully and score 1, which also avoids dividing by zero. Two
    // subjects of two pixels sharing one score 1/3.
    return either == 0 ? 1.0 : double(both) / double(either);
}

QImage subjectFromAlpha(const QImage& cutout) {
    const QImage rgba = cutout.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage out(rgba.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* px = rgba.constScanLine(y);
        uchar* o = out.scanLine(y);
        // The fourth byte of a pixel is its alpha, so opaque becomes 0 and half-transparent 128
        // becomes 127, just on the subject side.
        for (int x = 0; x < rgba.width(); ++x)
            o[x] = uchar(255 - px[4 * x + 3]);
    }
    return out;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    return QTest::qWaitFor(done, timeoutMs);
}

QByteArray damagedJpeg(const QSize& size, const QSize& claimed, double keep) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    discScene(size).convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG");
    // Baseline frame header: FF C0, length (2), precision (1), height (2), width (2).
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (claimed.isValid() && frame >= 0) {
        // Both sizes are 16-bit, high byte first: a height of 40000 is written as 9C 40. Values
        // above 65535 would lose their upper bits.
        bytes[frame + 5] = char(claimed.height() >> 8);
        bytes[frame + 6] = char(claimed.height() & 0xFF);
        bytes[frame + 7] = char(claimed.width() >> 8);
        bytes[frame + 8] = char(claimed.width() & 0xFF);
    }
    // Cut after the header was patched; the product is rounded down, so half of 10001 bytes is
    // 5000.
    return bytes.left(qsizetype(double(bytes.size()) * keep));
}

} // namespace TestImages

} // namespace tessivo

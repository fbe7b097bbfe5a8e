/*
 * Tests turning pictures upright, rotating them by an angle, and making previews from files. The
 * preview tests write tagged or oversized pictures into a temporary folder, call
 * previewImageWithURL and check the size, the corner colours and the reported properties. A low
 * QImageReader allocation limit makes a full decode fail, so a preview that still arrives was
 * decoded reduced. The turning tests need no files: they compare uprightImage and rotatedImage
 * pixel by pixel with small functions that name the source pixel for each output pixel.
 */
#include "ImageRotated.h"

#include "ExifFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <vector>

namespace tessivo {

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

// Red, green, blue and white quarters (top left, top right, bottom left,
// bottom right): every turn and mirror brings a different colour to the top left.
QImage quarters(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    // With an odd side the right and bottom quarters take the extra pixel, so the four rectangles
    // still cover the whole image.
    const int cx = w / 2, cy = h / 2;
    painter.fillRect(0, 0, cx, cy, kRed);
    painter.fillRect(cx, 0, w - cx, cy, kGreen);
    painter.fillRect(0, cy, cx, h - cy, kBlue);
    painter.fillRect(cx, cy, w - cx, h - cy, kWhite);
    return image;
}

// Every pixel a different colour.
QImage distinctPixels(int w, int h) {
    // The colour formula stays within 255 only up to x = 6 (10 + 240 = 250) and y = 4 (5 + 240 =
    // 245). The tests use 5 x 3; a larger picture needs smaller steps.
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor(10 + 40 * x, 5 + 60 * y, 200));
    return image;
}

QByteArray exifOrientationSegment(int orientation) {
    return ExifFiles::jpegSegment(ExifFiles::orientationBlock(orientation, true));
}

// Tag 0 writes no EXIF at all.
void writeJpeg(const QString& path, const QImage& image, int orientationTag) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    // A failed ASSERT leaves only this helper, and the calling test runs on with the file missing
    // or incomplete. The ASSERT macros also require the function to return void.
    ASSERT_TRUE(writer.write(image));
    QByteArray bytes = buffer.data();
    if (orientationTag != 0)
        bytes.insert(2, exifOrientationSegment(orientationTag)); // right after SOI
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives each test its own folder, which QTemporaryDir removes together with its files when the
// object goes out of scope. It must therefore outlive every use of the paths and URLs it hands
// out.
class Sandbox {
public:
    QString path(const QString& name) const { return dir.filePath(name); }
    QUrl url(const QString& name) const { return QUrl::fromLocalFile(path(name)); }

private:
    QTemporaryDir dir;
};

// JPEG keeps colours only approximately.
::testing::AssertionResult closeTo(const QColor& got, const QColor& want) {
    // The four test colours differ from one another by 255 in at least one channel, so a tolerance
    // of 40 absorbs compression noise without mistaking one quarter for another.
    constexpr int kTolerance = 40;
    if (std::abs(got.red() - want.red()) <= kTolerance &&
        std::abs(got.green() - want.green()) <= kTolerance &&
        std::abs(got.blue() - want.blue()) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << got.name().toStdString() << " is not close to " << want.name().toStdString();
}

// For an output pixel, the source pixel it must hold (source of the given size).
using SourceOf = QPoint (*)(QPoint, QSize);
QPoint mirroredLeftRight(QPoint p, QSize s) {
    return {s.width() - 1 - p.x(), p.y()};
}
QPoint mirroredTopBottom(QPoint p, QSize s) {
    return {p.x(), s.height() - 1 - p.y()};
}
QPoint halfTurned(QPoint p, QSize s) {
    return {s.width() - 1 - p.x(), s.height() - 1 - p.y()};
}
// For a turn that swaps the sides, the output's y runs along the source's width. With a 5 x 3
// source, output (0, 0) takes source (4, 0): the top right corner moves to the top left, a quarter
// turn counter-clockwise.
QPoint turnedLeft(QPoint p, QSize s) {
    return {s.width() - 1 - p.y(), p.x()};
}
// The opposite quarter turn: with a 5 x 3 source, output (0, 0) takes source (0, 2), so the bottom
// left corner moves to the top left.
QPoint turnedRight(QPoint p, QSize s) {
    return {p.y(), s.height() - 1 - p.x()};
}
// A mirror image about the diagonal from top left to bottom right, so the top left pixel stays
// where it is.
QPoint transposed(QPoint p, QSize) {
    return {p.y(), p.x()};
}
// A mirror image about the other diagonal: with a 5 x 3 source, output (0, 0) takes source (4, 2),
// and the top right and bottom left corners keep their contents.
QPoint transversed(QPoint p, QSize s) {
    return {s.width() - 1 - p.y(), s.height() - 1 - p.x()};
}

void expectExactMapping(const QImage& out, const QImage& source, SourceOf sourceOf,
                        bool swapsSides) {
    // The size has to match first, because the loop bounds come from the output and a wrong size
    // would send sourceOf outside the source. ASSERT in the loop stops at the first wrong pixel
    // and does not report each one.
    ASSERT_EQ(out.size(), swapsSides ? source.size().transposed() : source.size());
    EXPECT_EQ(out.format(), QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixel(x, y), source.pixel(sourceOf({x, y}, source.size())))
                << "at " << x << "," << y;
}

} // namespace

struct TaggedJpegCase {
    int tag;
    // The size and the corner colours are those expected of the upright preview, not of the stored
    // picture, which is 40 x 20 for each tag.
    QSize size;
    QColor topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const TaggedJpegCase& c, std::ostream* os) {
    *os << "tag " << c.tag;
}

class TaggedJpeg : public ::testing::TestWithParam<TaggedJpegCase> {};

TEST_P(TaggedJpeg, PreviewComesUpright) {
    const TaggedJpegCase& c = GetParam();
    Sandbox box;
    writeJpeg(box.path("photo.jpg"), quarters(40, 20), c.tag);
    QVariantMap properties;
    const QImage preview = previewImageWithURL(box.url("photo.jpg"), 500, &properties);
    ASSERT_EQ(preview.size(), c.size);
    EXPECT_EQ(preview.format(), QImage::Format_RGBA8888_Premultiplied);
    const int right = c.size.width() - 1, bottom = c.size.height() - 1;
    EXPECT_TRUE(closeTo(preview.pixelColor(0, 0), c.topLeft));
    EXPECT_TRUE(closeTo(preview.pixelColor(right, 0), c.topRight));
    EXPECT_TRUE(closeTo(preview.pixelColor(0, bottom), c.bottomLeft));
    EXPECT_TRUE(closeTo(preview.pixelColor(right, bottom), c.bottomRight));
    // Qt reads tag 1 like no tag; both mean upright.
    EXPECT_EQ(properties.value(kImagePropertyOrientation), c.tag == 1 ? 0 : c.tag);
    // The reported width and height describe the picture as stored, so they stay 40 and 20 even
    // for tags 5 to 8, whose previews are 20 x 40.
    EXPECT_EQ(properties.value(kImagePropertyPixelWidth), 40);
    EXPECT_EQ(properties.value(kImagePropertyPixelHeight), 20);
}

INSTANTIATE_TEST_SUITE_P(Orientations, TaggedJpeg,
                         ::testing::Values(TaggedJpegCase{0, {40, 20}, kRed, kGreen, kBlue, kWhite},
                                           TaggedJpegCase{1, {40, 20}, kRed, kGreen, kBlue, kWhite},
                                           TaggedJpegCase{2, {40, 20}, kGreen, kRed, kWhite, kBlue},
                                           TaggedJpegCase{3, {40, 20}, kWhite, kBlue, kGreen, kRed},
                                           TaggedJpegCase{4, {40, 20}, kBlue, kWhite, kRed, kGreen},
                                           TaggedJpegCase{5, {20, 40}, kRed, kBlue, kGreen, kWhite},
                                           TaggedJpegCase{6, {20, 40}, kBlue, kRed, kWhite, kGreen},
                                           TaggedJpegCase{7, {20, 40}, kWhite, kGreen, kBlue, kRed},
                                           TaggedJpegCase{
                                               8, {20, 40}, kGreen, kWhite, kRed, kBlue}));

TEST(Preview, LargePhotoIsDecodedReducedAndReportsItsStoredSize) {
    Sandbox box;
    writeJpeg(box.path("large.jpg"), quarters(4000, 3000), 6);
    // A full decode (48 MB) would not fit under this limit; only a reduced one does.
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(8);
    QVariantMap properties;
    const QImage preview = previewImageWithURL(box.url("large.jpg"), 500, &properties);
    QImageReader::setAllocationLimit(previousLimit);

    // The stored 4000 x 3000 is reduced by 8 to 500 x 375, and tag 6 then swaps the sides.
    EXPECT_EQ(preview.size(), QSize(375, 500));
    const QVariantMap expected{{kImagePropertyPixelWidth, 4000},
                               {kImagePropertyPixelHeight, 3000},
                               {kImagePropertyOrientation, 6},
                               {kImagePropertyDepth, 8}};
    // Comparing whole maps also catches a property that should not be there.
    EXPECT_EQ(properties, expected);
}

// Qt decodes TIFF and BMP only in full; their previews must not.
TEST(Preview, LargeTiffAndBmpAreSampledWithoutAFullDecode) {
    struct {
        const char* name;
        const char* format;
        QImage::Format pixels;
        int compression;
    } cases[] = {
        {"rgb.tif", "tiff", QImage::Format_RGB32, 0},
        {"lzw-rgba.tif", "tiff", QImage::Format_ARGB32, 1},
        {"grey.tif", "tiff", QImage::Format_Grayscale8, 0},
        {"rgb.bmp", "bmp", QImage::Format_RGB32, 0},
        {"indexed.bmp", "bmp", QImage::Format_Indexed8, 0},
        {"mono.bmp", "bmp", QImage::Format_Mono, 0},
    };
    Sandbox box;
    const QImage picture = quarters(4000, 3000);
    const int previousLimit = QImageReader::allocationLimit();
    for (const auto& c : cases) {
        QImageWriter writer(box.path(c.name), c.format);
        writer.setCompression(c.compression);
        // Threshold dithering picks the nearest available colour for each pixel without a pattern,
        // so the quarters stay flat and a sample taken a few pixels away still has the same
        // colour.
        const QImage stored = picture.convertToFormat(c.pixels, Qt::ThresholdDither);
        ASSERT_TRUE(writer.write(stored)) << c.name;
        // The full picture (48 MB) cannot be decoded under this limit.
        QImageReader::setAllocationLimit(8);
        QVariantMap properties;
        const QImage preview = previewImageWithURL(box.url(c.name), 160, &properties);
        // Restored inside the loop and before the ASSERT below, which would otherwise leave the
        // test with the low limit still set.
        QImageReader::setAllocationLimit(previousLimit);

        ASSERT_EQ(preview.size(), QSize(160, 120)) << c.name;
        // The reference comes from the converted picture and not from the original, because the
        // grey and mono formats have already lost the colours.
        const QImage expected = stored.convertToFormat(QImage::Format_RGB32);
        // The reduction is 4000 / 160 = 25, so preview pixel (159, 119) stands for the stored
        // pixel (3975, 2975), well inside the last quarter.
        for (const QPoint corner : {QPoint(0, 0), QPoint(159, 0), QPoint(0, 119), QPoint(159, 119)})
            EXPECT_TRUE(closeTo(preview.pixelColor(corner),
                                expected.pixelColor(corner.x() * 25, corner.y() * 25)))
                << c.name << " at " << corner.x() << "," << corner.y();
        EXPECT_EQ(properties.value(kImagePropertyPixelWidth), 4000) << c.name;
    }
}

// The limit applies to the longer side: 60 x 30 with limit 20 gives 20 x 10, while 30 x 60 with
// limit 500 keeps its size. Depth counts bits per channel, so RGBA64 reports 16 and not 64.
TEST(Preview, OtherFormatsAreBoundedNeverEnlargedAndReportTheirDepth) {
    struct {
        QImage::Format format;
        QSize size;
        int maxPixelSize;
        QSize preview;
        int depth;
    } cases[] = {
        {QImage::Format_RGBA64, {60, 30}, 20, {20, 10}, 16},
        {QImage::Format_Grayscale8, {30, 60}, 500, {30, 60}, 8},
        {QImage::Format_Mono, {64, 32}, 16, {16, 8}, 1},
    };
    Sandbox box;
    for (const auto& c : cases) {
        QImage image(c.size, c.format);
        // A QImage made from a size and a format has uninitialised pixels, so it is filled before
        // it is saved.
        image.fill(Qt::white);
        ASSERT_TRUE(image.save(box.path("picture.png")));
        QVariantMap properties;
        const QImage preview =
            previewImageWithURL(box.url("picture.png"), c.maxPixelSize, &properties);
        EXPECT_EQ(preview.size(), c.preview) << "format " << c.format;
        EXPECT_EQ(properties.value(kImagePropertyDepth), c.depth) << "format " << c.format;
        EXPECT_EQ(properties.value(kImagePropertyPixelWidth), c.size.width());
    }
}

TEST(Preview, NoImageGivesNoPreviewAndLeavesThePropertiesAlone) {
    Sandbox box;
    QFile text(box.path("notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all\n");
    text.close();
    // Four ways to have no picture: a file whose content does not match its name, a missing file,
    // a web address and an empty URL.
    const QUrl urls[] = {box.url("notes.jpg"), box.url("missing.jpg"),
                         QUrl(QStringLiteral("https://example.com/photo.jpg")), QUrl()};
    for (const QUrl& url : urls) {
        // The map starts with an entry of its own, so a function that cleared it or filled in part
        // of it before failing would be noticed.
        QVariantMap properties{{QStringLiteral("kept"), 1}};
        const QVariantMap before = properties;
        EXPECT_TRUE(previewImageWithURL(url, 500, &properties).isNull())
            << url.toString().toStdString();
        EXPECT_EQ(properties, before);
    }
}

TEST(Preview, ConcurrentCallsAgree) {
    Sandbox box;
    writeJpeg(box.path("photo.jpg"), quarters(400, 200), 5);
    const QUrl url = box.url("photo.jpg");
    const QImage expected = previewImageWithURL(url, 100);
    // Tag 5 swaps the sides, so the stored 400 x 200 stands 200 x 400, and a limit of 100 leaves
    // 50 x 100.
    ASSERT_EQ(expected.size(), QSize(50, 100));
    std::vector<std::future<QImage>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async, [&url] {
            QVariantMap properties;
            return previewImageWithURL(url, 100, &properties);
        }));
    for (auto& run : runs)
        EXPECT_EQ(run.get(), expected);
}

struct ExactCase {
    // An EXIF tag in the OrientationFix suite and an angle in degrees in RightAngleTurn; both
    // share this type because they check the same pixel mappings.
    int tagOrAngle;
    SourceOf sourceOf;
    bool swapsSides;
};

void PrintTo(const ExactCase& c, std::ostream* os) {
    *os << c.tagOrAngle;
}

class OrientationFix : public ::testing::TestWithParam<ExactCase> {};

TEST_P(OrientationFix, MapsEveryPixelExactly) {
    const ExactCase& c = GetParam();
    const QImage source = distinctPixels(5, 3);
    expectExactMapping(uprightImage(source, c.tagOrAngle), source, c.sourceOf, c.swapsSides);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, OrientationFix,
    ::testing::Values(ExactCase{2, mirroredLeftRight, false}, ExactCase{3, halfTurned, false},
                      ExactCase{4, mirroredTopBottom, false}, ExactCase{5, transposed, true},
                      ExactCase{6, turnedRight, true}, ExactCase{7, transversed, true},
                      ExactCase{8, turnedLeft, true}));

class RightAngleTurn : public ::testing::TestWithParam<ExactCase> {};

TEST_P(RightAngleTurn, MapsEveryPixelExactly) {
    const ExactCase& c = GetParam();
    const QImage source = distinctPixels(5, 3);
    expectExactMapping(rotatedImage(source, float(c.tagOrAngle)), source, c.sourceOf, c.swapsSides);
}

// Positive angles turn counter-clockwise, and whole turns are dropped: 450 - 360 = 90 and -270 +
// 360 = 90 give the same result as 90. Right angles must move pixels exactly, with no blending.
INSTANTIATE_TEST_SUITE_P(
    Angles, RightAngleTurn,
    ::testing::Values(ExactCase{90, turnedLeft, true}, ExactCase{450, turnedLeft, true},
                      ExactCase{-270, turnedLeft, true}, ExactCase{270, turnedRight, true},
                      ExactCase{-90, turnedRight, true}, ExactCase{180, halfTurned, false},
                      ExactCase{-180, halfTurned, false}, ExactCase{540, halfTurned, false}));

TEST(Orientation, NothingToDoReturnsTheSameImage) {
    const QImage image = distinctPixels(5, 3);
    // Tags 0 and 1 need no turn, and values outside 1 to 8 are ignored. Full turns in either
    // direction count as no turn.
    for (const int tag : {0, 1, 9, -1})
        EXPECT_EQ(uprightImage(image, tag).cacheKey(), image.cacheKey()) << tag;
    for (const float angle : {0.0f, 360.0f, -720.0f})
        EXPECT_EQ(rotatedImage(image, angle).cacheKey(), image.cacheKey()) << angle;
}

TEST(Orientation, FreeAngleTurnsAboutTheCentreOnATransparentSquare) {
    // Grey with a green top-right quarter.
    QImage source(300, 200, QImage::Format_RGBA8888_Premultiplied);
    source.fill(Qt::gray);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the picture is rotated.
    QPainter(&source).fillRect(150, 0, 150, 100, kGreen);

    const QImage out = rotatedImage(source, 45);
    ASSERT_EQ(out.size(), QSize(320, 320));
    EXPECT_EQ(out.format(), QImage::Format_RGBA8888_Premultiplied);
    // Counter-clockwise by 45 degrees brings the green quarter straight above the centre.
    EXPECT_EQ(out.pixelColor(160, 110), kGreen);
    // This point lies 50 pixels right of the centre. Turned back by 45 degrees it falls about 35
    // right of and 35 below the source's centre, in the grey bottom right quarter.
    EXPECT_EQ(out.pixelColor(210, 160), QColor(Qt::gray));
    // The corner is about 226 pixels from the centre, while the source's own corners are only
    // about 180 from theirs, so no part of the picture reaches it.
    EXPECT_EQ(out.pixelColor(0, 0).alpha(), 0);
}

} // namespace tessivo

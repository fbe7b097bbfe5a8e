/*
 * Checks CutoutExport against a small drawn cut-out whose geometry is known to the pixel, so
 * expected sizes and positions can be worked out by hand. Settings go into an exporter, compose()
 * turns the cut-out into the framed, scaled and filled picture, and write() stores that picture as
 * a file, which is then read back through Qt. The constants at the top are shared: the expected
 * numbers in the case tables follow from them, so moving or resizing the subject means
 * recalculating those tables. Two parameterised suites cover the framing settings and the file
 * formats, while single tests cover the subject box, shadows and failures.
 */
#include "CutoutExport.h"

#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace tessivo {

namespace {

// Even in both directions, and the subject's corner has even coordinates, so halving the picture
// puts the subject's edges exactly on pixel boundaries.
const QSize kCutoutSize(200, 160);
// The subject: an opaque square, and a half-transparent pixel row under it.
const QRect kSubject(70, 50, 60, 60);
// Opaque, since no alpha is given. Tests compare against it exactly, except after a file round
// trip.
const QColor kSubjectColour(200, 40, 30);

// Builds a new picture at each call, so a test may alter its copy without affecting another.
QImage cutout() {
    QImage image(kCutoutSize, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(kSubject, kSubjectColour);
    // QRect::bottom() is the last row inside the rectangle, 50 + 60 - 1 = 109, so this row is y =
    // 110. It is painted over transparent pixels and therefore keeps its alpha of 128.
    painter.fillRect(QRect(kSubject.left(), kSubject.bottom() + 1, kSubject.width(), 1),
                     QColor(200, 40, 30, 128));
    return image;
}

// The subject's box, its half-transparent row included.
const QRect kVisible = kSubject.adjusted(0, 0, 0, 1);

// pixelColor() returns straight, not premultiplied, colour, so a half-transparent pixel reads as
// its full colour plus an alpha. toRgb() settles the colour model, because QColor's equality
// compares that as well as the components.
QColor pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y).toRgb();
}

// One row of the framing table. Both sample points are compared exactly, so they must avoid pixels
// where scaling blends the subject with its surroundings.
struct ExportCase {
    const char* name;
    // Applied to default settings, so a case states only what it changes.
    std::function<void(ExportSettings&)> set;
    QSize size;
    // In the output: where the subject's top-left pixel lands, and a pixel
    // that shows the background.
    QPoint subjectAt;
    // A tight trim leaves no background at all, so the Trimmed case points this at the
    // half-transparent row instead, which also proves that the row was not cut off.
    QPoint backgroundAt;
    QColor background;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct. Failures then show the case's name instead of raw bytes.
void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutExportCases : public ::testing::TestWithParam<ExportCase> {};

TEST_P(CutoutExportCases, FramesScalesAndFills) {
    const ExportCase& c = GetParam();
    ExportSettings settings;
    c.set(settings);
    QString error;
    const QImage out = CutoutExport(settings).compose(cutout(), &error);
    // Stops here on failure, since the pixel reads below need a real picture.
    ASSERT_FALSE(out.isNull()) << error.toStdString();
    EXPECT_EQ(out.size(), c.size);
    EXPECT_EQ(pixel(out, c.subjectAt.x(), c.subjectAt.y()), kSubjectColour);
    // Together with the match above, a differing left and upper neighbour pins the subject's
    // corner to one exact pixel; a shift of one pixel either way fails. At column or row 0 there
    // is no neighbour to read.
    if (c.subjectAt.x() > 0) {
        EXPECT_NE(pixel(out, c.subjectAt.x() - 1, c.subjectAt.y()), kSubjectColour);
    }
    if (c.subjectAt.y() > 0) {
        EXPECT_NE(pixel(out, c.subjectAt.x(), c.subjectAt.y() - 1), kSubjectColour);
    }
    EXPECT_EQ(pixel(out, c.backgroundAt.x(), c.backgroundAt.y()), c.background);
}

// A valid colour with zero alpha, unlike a default QColor, which is invalid and would not compare
// equal.
const QColor kTransparent = QColor(0, 0, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Settings, CutoutExportCases,
    ::testing::Values(ExportCase{"AsItIs",
                                 [](ExportSettings&) {},
                                 kCutoutSize,
                                 kSubject.topLeft(),
                                 {0, 0},
                                 kTransparent},
                      ExportCase{"Trimmed",
                                 [](ExportSettings& s) { s.trim = true; },
                                 kVisible.size(),
                                 {0, 0},
                                 {0, kVisible.height() - 1},
                                 pixel(cutout(), kVisible.left(), kVisible.bottom())},
                      ExportCase{"TrimmedWithPixelMargin",
                                 [](ExportSettings& s) {
                                     s.trim = true;
                                     // 60 x 61 grows by 10 on each side to 80 x 81. The subject
                                     // then starts at (10, 10), and (9, 9) is the last margin
                                     // pixel before its corner.
                                     s.trimMargin = 10;
                                 },
                                 kVisible.size() + QSize(20, 20),
                                 {10, 10},
                                 {9, 9},
                                 kTransparent},
                      // Half the subject's longer side (61) rounds to 31.
                      ExportCase{"TrimmedWithPercentMargin",
                                 [](ExportSettings& s) {
                                     s.trim = true;
                                     s.trimMargin = 50;
                                     // The half-transparent row counts towards the longer side:
                                     // 50% of 60 would give a margin of 30, not 31, and a picture
                                     // of 120 x 121 instead of 122 x 123.
                                     s.trimMarginInPercent = true;
                                 },
                                 kVisible.size() + QSize(62, 62),
                                 {31, 31},
                                 {30, 30},
                                 kTransparent},
                      // Reaches past the photo: the background fills it.
                      ExportCase{"MarginBeyondThePhoto",
                                 [](ExportSettings& s) {
                                     s.trim = true;
                                     // The photo has only 70 columns left of the subject and 50
                                     // rows above it, so the frame starts at (-30, -50) in photo
                                     // coordinates. Output pixel (0, 0) therefore has no photo
                                     // pixel behind it.
                                     s.trimMargin = 100;
                                     s.background = QColor(Qt::blue);
                                 },
                                 kVisible.size() + QSize(200, 200),
                                 {100, 100},
                                 {0, 0},
                                 QColor(Qt::blue)},
                      ExportCase{"OnAColour",
                                 [](ExportSettings& s) { s.background = QColor(10, 200, 90); },
                                 kCutoutSize,
                                 kSubject.topLeft(),
                                 {0, 0},
                                 QColor(10, 200, 90)},
                      ExportCase{"HalfSize",
                                 [](ExportSettings& s) { s.maxSize = 100; },
                                 {100, 80},
                                 {35, 25},
                                 {0, 0},
                                 kTransparent},
                      ExportCase{"NeverEnlarged",
                                 [](ExportSettings& s) { s.maxSize = 5000; },
                                 kCutoutSize,
                                 kSubject.topLeft(),
                                 {0, 0},
                                 kTransparent},
                      // 138 x 139 reduced to 70 high: the subject starts 39 x 70 / 139 in.
                      ExportCase{"TrimmedThenReduced",
                                 [](ExportSettings& s) {
                                     s.trim = true;
                                     s.trimMargin = 39;
                                     // The margin is in photo pixels and is added before scaling.
                                     // The start, 39 x 70 / 139 = 19.6, falls inside pixel 19,
                                     // which blends with the white, so pixel 20 is the first pure
                                     // one. The width is 138 x 70 / 139 = 69.5, given as 69.
                                     s.maxSize = 70;
                                     s.background = QColor(Qt::white);
                                 },
                                 {69, 70},
                                 {20, 20},
                                 {0, 0},
                                 QColor(Qt::white)}),
    [](const auto& info) { return std::string(info.param.name); });

// Equal data pointers prove that the result shares the input's pixels. constBits() is needed on
// both sides, because bits() would detach a shared image and make the pointers differ.
TEST(CutoutExport, ChangesNothingWithoutSettingsAndCopiesNothing) {
    const QImage in = cutout();
    const QImage out = CutoutExport(ExportSettings()).compose(in);
    EXPECT_EQ(out.constBits(), in.constBits());
}

TEST(CutoutExport, SubjectBoxHoldsEveryVisiblePixel) {
    QImage image = cutout();
    EXPECT_EQ(CutoutExport::subjectBox(image), kVisible);
    // Alpha 7 is still ignored and alpha 8 counts, which fixes the visibility threshold from both
    // sides. setPixelColor() replaces the pixel rather than blending, so the second call leaves
    // exactly 8.
    image.setPixelColor(3, 150, QColor(0, 0, 0, 7));
    EXPECT_EQ(CutoutExport::subjectBox(image), kVisible);
    image.setPixelColor(3, 150, QColor(0, 0, 0, 8));
    // The box stretches to include the lone pixel: x from 3 to 129 and y from 50 to 150.
    EXPECT_EQ(CutoutExport::subjectBox(image), kVisible | QRect(3, 150, 1, 1));
    image.fill(Qt::transparent);
    EXPECT_TRUE(CutoutExport::subjectBox(image).isEmpty());
}

// With no visible pixel there is no box to trim to, so compose() must return a null image and fill
// in the error, not return an empty picture.
TEST(CutoutExport, TrimmingNothingVisibleFails) {
    QImage empty(kCutoutSize, QImage::Format_RGBA8888_Premultiplied);
    empty.fill(Qt::transparent);
    ExportSettings settings;
    settings.trim = true;
    QString error;
    EXPECT_TRUE(CutoutExport(settings).compose(empty, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
}

// The shadow falls down and right of the subject, softly, and never shows
// through its opaque pixels.
TEST(CutoutExportShadow, FallsOutsideTheSubjectOnly) {
    for (const bool onWhite : {false, true}) {
        SCOPED_TRACE(onWhite ? "on white" : "transparent");
        ExportSettings settings;
        settings.shadow = true;
        // With this offset the unblurred shadow covers about x 76 to 135 and y 56 to 116, which is
        // where the sample points below come from.
        settings.shadowOffsetPercent = QPointF(10, 10); // 6 px of the 61 px subject
        settings.shadowBlurPercent = 3;
        settings.shadowOpacity = 0.8;
        if (onWhite)
            settings.background = QColor(Qt::white);
        const QImage out = CutoutExport(settings).compose(cutout());
        // Without trimming the frame stays the photo's, so the photo coordinates used below are
        // valid in the output.
        ASSERT_EQ(out.size(), kCutoutSize);
        const QColor none = onWhite ? QColor(Qt::white) : kTransparent;

        // The half-transparent row is left out on purpose, as a shadow may show through it. ASSERT
        // ends the test at the first bad pixel instead of reporting up to 3600.
        for (int y = kSubject.top(); y <= kSubject.bottom(); ++y)
            for (int x = kSubject.left(); x <= kSubject.right(); ++x)
                ASSERT_EQ(pixel(out, x, y), kSubjectColour) << x << "," << y;
        // This is (105, 113), past the half-transparent row at 110 but inside the shadow; the next
        // point is (132, 85).
        const QColor below = pixel(out, kSubject.center().x() + 6, kSubject.bottom() + 4);
        const QColor right = pixel(out, kSubject.right() + 3, kSubject.center().y() + 6);
        for (const QColor& shade : {below, right}) {
            // On white the lightness is the telling check, since the result is opaque anyway; on
            // transparency it is the alpha.
            EXPECT_LT(shade.lightness(), 200);
            EXPECT_GT(shade.alpha(), 100);
        }
        // Four pixels left of or above the subject is about ten from the shifted shadow, beyond
        // the reach of its blur.
        EXPECT_EQ(pixel(out, kSubject.left() - 4, kSubject.center().y()), none);
        EXPECT_EQ(pixel(out, kSubject.center().x(), kSubject.top() - 4), none);
        EXPECT_EQ(pixel(out, 0, 0), none);
    }
}

TEST(CutoutExportShadow, TrimmingKeepsIt) {
    ExportSettings settings;
    settings.trim = true;
    settings.shadow = true;
    const CutoutExport exporter(settings);
    const QRect frame = exporter.frame(cutout());
    EXPECT_TRUE(frame.contains(kVisible));
    // The shadow's default offset and blur are in use, so only the direction of growth is checked,
    // not an amount.
    EXPECT_GT(frame.right(), kVisible.right());
    EXPECT_GT(frame.bottom(), kVisible.bottom());
    const QImage out = exporter.compose(cutout());
    EXPECT_EQ(out.size(), frame.size());
    // Close to the right edge there must already be some shadow, so the frame may not be much
    // wider than what it holds.
    EXPECT_GT(pixel(out, out.width() - 2, out.height() / 2).alpha(), 0);
}

struct FileCase {
    const char* name;
    ExportSettings::Format format;
    // No value selects lossless WebP, and a number selects lossy.
    std::optional<int> quality;
    QByteArray readAs;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutExportFiles : public ::testing::TestWithParam<FileCase> {};

// Read back by Qt's own readers: transparency survives where the format has it.
TEST_P(CutoutExportFiles, ReadBackWithTheirTransparency) {
    const FileCase& c = GetParam();
    // Declared before the reader, so it is destroyed after it; the directory deletes itself and
    // its files then.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ExportSettings settings;
    settings.format = c.format;
    settings.quality = c.quality;
    settings.trim = true;
    // The output is 76 x 77 with the subject starting at (8, 8), so (2, 2) below lies in the clear
    // margin, away from compression bleed at the edge.
    settings.trimMargin = 8;
    const CutoutExport exporter(settings);
    const QString path = dir.filePath("out." + settings.suffix());
    QString error;
    ASSERT_TRUE(exporter.write(exporter.compose(cutout()), path, &error)) << error.toStdString();

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), c.readAs);
    const QImage back = reader.read();
    ASSERT_EQ(back.size(), kVisible.size() + QSize(16, 16));
    EXPECT_TRUE(back.hasAlphaChannel());
    EXPECT_EQ(back.pixelColor(2, 2).alpha(), 0);
    // The middle of the subject, far from its edges. The tolerances are there for the lossy case.
    const QColor inside = back.pixelColor(8 + 30, 8 + 30);
    EXPECT_EQ(inside.alpha(), 255);
    EXPECT_NEAR(inside.red(), kSubjectColour.red(), 4);
    EXPECT_NEAR(inside.green(), kSubjectColour.green(), 4);
    // Rows 8 to 67 hold the opaque square, so row 8 + 60 = 68 is the half-transparent one.
    EXPECT_NEAR(back.pixelColor(8 + 30, 8 + kSubject.height()).alpha(), 128, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CutoutExportFiles,
    ::testing::Values(FileCase{"Png", ExportSettings::Format::Png, std::nullopt, "png"},
                      FileCase{"LosslessWebP", ExportSettings::Format::WebP, std::nullopt, "webp"},
                      FileCase{"LossyWebP", ExportSettings::Format::WebP, 80, "webp"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CutoutExportJpeg, NeedsABackground) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("out.jpg");
    ExportSettings settings;
    settings.format = ExportSettings::Format::Jpeg;
    QString error;
    // The cut-out goes to write() without compose(), so write() itself has to refuse it. The error
    // must contain the word "background", and no file may be left behind.
    EXPECT_FALSE(CutoutExport(settings).write(cutout(), path, &error));
    EXPECT_TRUE(error.contains("background")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));

    settings.background = QColor(Qt::white);
    const CutoutExport exporter(settings);
    ASSERT_TRUE(exporter.write(exporter.compose(cutout()), path, &error)) << error.toStdString();
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg");
    const QImage back = reader.read();
    EXPECT_EQ(back.size(), kCutoutSize);
    // JPEG is lossy, so the white corner is only required to be nearly white.
    EXPECT_GE(back.pixelColor(0, 0).lightness(), 250);
}

} // namespace

} // namespace tessivo

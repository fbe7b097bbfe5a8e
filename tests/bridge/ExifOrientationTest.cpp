/*
 * Tests reading an EXIF orientation at two levels. The first suite hands raw EXIF blocks, whole or
 * altered, to exifOrientation and expects the stored value, or 0 for a damaged block. The second
 * wraps a generated block in a PNG or WebP file, writes that to a temporary folder and reads it
 * back through loadPhoto and previewImageWithURL. Both results must equal the same picture turned
 * in memory by uprightImage.
 */
#include "ExifOrientation.h"
#include "ExifFiles.h"
#include "ImageFileIO.h"
#include "ImageOpenCV.h"
#include "ImageRotated.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

namespace tessivo {

namespace {

struct BlockCase {
    const char* name;
    QByteArray exif;
    int orientation;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the array by value, so the write detaches a private copy and the constants stay intact for
// the other cases.
QByteArray withByte(QByteArray bytes, int at, char value) {
    bytes[at] = value;
    return bytes;
}

// The two byte orders carry different values. Read the wrong way round, the big-endian 6 would
// become 0x0600, or 1536, far outside the range 1 to 8.
const QByteArray kBig = ExifFiles::orientationBlock(6, true);
const QByteArray kLittle = ExifFiles::orientationBlock(8, false);
// Offsets of low bytes in the big-endian block: the first directory's offset,
// its entry count, the entry's tag, type and value.
constexpr int kDirectoryAt = 7, kCountAt = 9, kTagAt = 11, kTypeAt = 13, kValueAt = 19;

class ExifBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ExifBlock, GivesTheOrientationOrNoneWhenDamaged) {
    EXPECT_EQ(exifOrientation(GetParam().exif), GetParam().orientation);
}

// CutInTheEntry keeps bytes 0 to 18, so the value's low byte at 19 is gone. MoreEntriesThanBytes
// raises the entry count and also changes the tag, because a reader that found the orientation in
// the first entry could stop before it ran past the end. Type 4 is TIFF's LONG, not a SHORT, and 9
// is one above the highest orientation.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExifBlock,
    ::testing::Values(BlockCase{"BigEndian", kBig, 6}, BlockCase{"LittleEndian", kLittle, 8},
                      BlockCase{"WithExifHeader", QByteArray("Exif\0\0", 6) + kBig, 6},
                      BlockCase{"Empty", {}, 0},
                      BlockCase{"NotTiff", QByteArray("XX\0*\0\0\0\x08"), 0},
                      BlockCase{"CutInTheEntry", kBig.left(kValueAt), 0},
                      BlockCase{"DirectoryPastTheEnd", withByte(kBig, kDirectoryAt, '\x7f'), 0},
                      BlockCase{"DirectoryFarPastTheEnd", withByte(kBig, kDirectoryAt - 3, '\xff'),
                                0},
                      BlockCase{"MoreEntriesThanBytes",
                                withByte(withByte(kBig, kCountAt, '\xff'), kTagAt, '\x13'), 0},
                      BlockCase{"NotAShort", withByte(kBig, kTypeAt, '\x04'), 0},
                      BlockCase{"OutOfRange", withByte(kBig, kValueAt, '\x09'), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Red, green, blue and white quarters: every turn brings another colour to the top left.
QImage quarters(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int cx = size.width() / 2, cy = size.height() / 2;
    painter.fillRect(0, 0, cx, cy, Qt::red);
    painter.fillRect(cx, 0, size.width() - cx, cy, Qt::green);
    painter.fillRect(0, cy, cx, size.height() - cy, Qt::blue);
    painter.fillRect(cx, cy, size.width() - cx, size.height() - cy, Qt::white);
    return image;
}

struct TaggedCase {
    const char* name;
    // Builds the file's bytes from a picture and an EXIF block. An empty result means that the
    // format cannot be written here, and the test is skipped.
    std::function<QByteArray(const QImage&, const QByteArray&)> file;
    int tag;
    bool bigEndian;
};

void PrintTo(const TaggedCase& c, std::ostream* os) {
    *os << c.name;
}

class TaggedChunk : public ::testing::TestWithParam<TaggedCase> {};

// The photo the window opens, the command line cuts out and the filmstrip
// shows all come upright.
TEST_P(TaggedChunk, PhotoAndPreviewComeUpright) {
    const TaggedCase& c = GetParam();
    const QImage stored = quarters({40, 20});
    const QByteArray bytes = c.file(stored, ExifFiles::orientationBlock(c.tag, c.bigEndian));
    if (bytes.isEmpty())
        GTEST_SKIP() << "no encoder for this format";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    // QImage equality compares the pixel format too, so the reference is brought to the working
    // format before it is turned.
    const QImage upright = uprightImage(inWorkingFormat(stored), c.tag);
    const LoadedImage loaded = loadPhoto(path);
    ASSERT_FALSE(loaded.image.isNull()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.image, upright);

    QVariantMap properties;
    // The limit of 100 is above the longer side of 40, so the preview keeps its full size and can
    // be compared pixel for pixel.
    const QImage preview = previewImageWithURL(QUrl::fromLocalFile(path), 100, &properties);
    EXPECT_EQ(preview, upright);
    EXPECT_EQ(properties.value(kImagePropertyOrientation), c.tag);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TaggedChunk,
    ::testing::Values(TaggedCase{"PngTurnedRight", ExifFiles::pngWithExif, 6, true},
                      TaggedCase{"PngTurnedLeft", ExifFiles::pngWithExif, 8, false},
                      TaggedCase{"PngHalfTurned", ExifFiles::pngWithExif, 3, true},
                      TaggedCase{"WebpTurnedRight", ExifFiles::webpWithExif, 6, false},
                      TaggedCase{"WebpTransposed", ExifFiles::webpWithExif, 5, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace tessivo

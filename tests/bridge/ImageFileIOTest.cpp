/*
 * Tests how photo files are read and written at the edges: things that are not regular files,
 * damaged JPEGs and large transparent PNGs. The reading tests build a bad file in a temporary
 * folder and check that it is refused, for loadPhoto with an error text as well. The writing test
 * saves a premultiplied image with writePNG and compares what Qt reads back with Qt's own
 * conversion of the same image.
 */
#include "ImageFileIO.h"
#include "ImageRotated.h"
#include "TestImages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessivo {

namespace {

struct Reader {
    const char* name;
    // Returns true when the reader refused the path. The test calls it once with a FIFO and once
    // with a directory.
    std::function<bool(const QString&)> fails;
};

void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.name;
}

class NonRegularFile : public ::testing::TestWithParam<Reader> {};

// A reader that opened the FIFO would wait for a writer forever: the test
// becomes that writer when the reader is late, so that it ends either way.
TEST_P(NonRegularFile, IsRefusedWithoutBeingOpened) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("pipe.jpg");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // The task refers to the local path, so the thread must be joined before the test returns. For
    // that reason the checks between starting the thread and joining it must not be ASSERTs: an
    // early return would destroy a joinable std::thread, which terminates the program.
    std::packaged_task<bool()> task([&] { return GetParam().fails(fifo); });
    std::future<bool> result = task.get_future();
    std::thread reader(std::move(task));
    const bool returned = result.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!returned) {
        // Opening the write end releases a reader blocked in its own open, and closing it again
        // gives that reader end of file, so the join below can return.
        const int writer = open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (writer >= 0)
            close(writer);
    }
    reader.join();
    EXPECT_TRUE(returned) << "the reader blocked on the FIFO";
    EXPECT_TRUE(result.get());
    EXPECT_TRUE(GetParam().fails(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, NonRegularFile,
    ::testing::Values(Reader{"Photo",
                             [](const QString& path) {
                                 // A refused photo must give both signs, a null image and an error
                                 // text; the preview function has only the null image to show.
                                 const LoadedImage loaded = loadPhoto(path);
                                 return loaded.image.isNull() && !loaded.error.isEmpty();
                             }},
                      Reader{"Preview",
                             [](const QString& path) {
                                 return previewImageWithURL(QUrl::fromLocalFile(path), 64).isNull();
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct JpegCase {
    const char* name;
    QSize claimed; // invalid: the true size
    double keep;
    bool loads;
};

void PrintTo(const JpegCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedJpeg : public ::testing::TestWithParam<JpegCase> {};

// libjpeg fills missing data with grey and reports success: a photo cut short
// must not open as if it were whole.
TEST_P(DamagedJpeg, OpensOnlyWhenWhole) {
    const JpegCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("photo.jpg");
    QFile file(path);
    const QByteArray bytes = TestImages::damagedJpeg(QSize(120, 80), c.claimed, c.keep);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    const LoadedImage loaded = loadPhoto(path);
    EXPECT_EQ(loaded.image.isNull(), !c.loads) << loaded.error.toStdString();
    // Image and error must exclude each other: a loaded photo leaves the error empty, and a
    // refused one must explain itself.
    EXPECT_EQ(loaded.error.isEmpty(), c.loads);
    if (c.loads) {
        EXPECT_EQ(loaded.image.size(), QSize(120, 80));
    }
}

// The gigapixel case claims 30000 x 30000, which is 900 million pixels or about 3.6 GB at four
// bytes each, for a picture of only 120 x 80.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedJpeg,
                         ::testing::Values(JpegCase{"Whole", QSize(), 1.0, true},
                                           JpegCase{"CutShort", QSize(), 0.6, false},
                                           JpegCase{"ClaimsGigapixels", QSize(30000, 30000), 1.0,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Large enough to be converted in several bands, with a width that does not
// divide the band size, and every alpha level.
TEST(WritePNG, StoresEveryPixelOfALargePremultipliedImageStraight) {
    QImage image(1201, 301, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(
                x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256, (x * 3 + y) % 256));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cutout.png"));
    QString why;
    ASSERT_TRUE(writePNG(image, path, &why)) << why.toStdString();
    // Premultiplying has already rounded the colours of faint pixels, so the reference is the
    // image's own straight conversion and not the colours set above. Both sides then start from
    // the same stored bytes and can be compared exactly.
    const QImage written = QImage(path).convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(written, image.convertToFormat(QImage::Format_RGBA8888));
}

} // namespace tessivo

/*
 * Runs the tessivo-cutout command in a child process on files made by CutoutFiles and judges it
 * from outside: by exit code, standard error, standard output and the picture written. The larger
 * groups are tables of cases, where a struct holds options and expectations, one test body runs
 * them and PrintTo names them in listings. Failure tests compare a listing of the folder before
 * and after the run, so stray or changed files show. Tests that need a full disk, little memory or
 * a broken stdout arrange it in a hook that runs in the child before exec, which leaves the test
 * process untouched. Tests whose condition the current user or build would defeat are skipped.
 */
#include "CutoutCommand.h"
#include "CutoutFiles.h"
#include "ExifFiles.h"
#include "ImageRotated.h"
#include "TestImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessivo {

namespace {

// One successful run: the options are appended to a fixed command line, and the two flags say what
// the picture and the reported timings must show.
struct SuccessCase {
    const char* name;
    QSize size;
    QStringList options;
    bool secondPass;
    // Some alpha between 0 and 255: feathering, or the grey band of the first
    // pass's enlarged mask, which a two-pass run must not deliver.
    bool softEdges;
};

bool hasPartialAlpha(const QImage& image) {
    // The conversion fixes the layout at four bytes per pixel with alpha in the fourth, whatever
    // format the file was decoded to, so the byte index below holds for any input.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* px = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            if (px[4 * x + 3] != 0 && px[4 * x + 3] != 255)
                return true;
    }
    return false;
}

// Names the case in test listings instead of its bytes.
void PrintTo(const SuccessCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutCliSuccess : public ::testing::TestWithParam<SuccessCase> {};

// Checks one run in two ways: the picture against the fixture's known subject, and the JSON on
// standard output against the photo's size and the expected number of passes.
TEST_P(CutoutCliSuccess, WritesTheSubjectAndReportsTimings) {
    const SuccessCase& c = GetParam();
    const CutoutFiles files(c.size);
    const Finished run = runCutout(
        QStringList{files.photo(), files.marks(), "-o", files.out(), "--timings"} + c.options);
    ASSERT_EQ(run.exitCode, CutoutCommand::ExitSuccess) << run.err.toStdString();

    QImageReader reader(files.out());
    EXPECT_EQ(reader.format(), "png");
    const QImage cutout = reader.read();
    ASSERT_EQ(cutout.size(), c.size);
    EXPECT_TRUE(cutout.hasAlphaChannel());
    // The overlap is allowed to fall 3 percent short of perfect, since the pixels along the edge
    // of the disc may go to either side.
    EXPECT_GE(TestImages::maskIoU(TestImages::subjectFromAlpha(cutout), files.subject()), 0.97);
    EXPECT_EQ(hasPartialAlpha(cutout), c.softEdges);

    QJsonParseError error;
    const QJsonObject timings = QJsonDocument::fromJson(run.out, &error).object();
    // Parsing is checked first because a failed parse yields an empty object, and the key checks
    // below would then hide the real cause. The raw output is printed instead.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    for (const char* key : {"width", "height", "first_pass_s", "final_s", "tiles", "edge_tiles",
                            "reduced_width", "reduced_height"})
        EXPECT_TRUE(timings.contains(key)) << key;
    EXPECT_EQ(timings["width"].toInt(), c.size.width());
    EXPECT_EQ(timings["height"].toInt(), c.size.height());
    EXPECT_GE(timings["first_pass_s"].toDouble(), 0.0);
    // The final time includes the first pass, so it can equal it but never be smaller.
    EXPECT_GE(timings["final_s"].toDouble(), timings["first_pass_s"].toDouble());
    // Tiles belong to the second pass alone: a one-pass run must report none, and a two-pass run
    // at least one of both kinds.
    EXPECT_EQ(timings["tiles"].toInt() > 0, c.secondPass);
    EXPECT_EQ(timings["edge_tiles"].toInt() > 0, c.secondPass);
    // The first pass of a two-pass run works on a reduced photo, so both sides must be strictly
    // smaller. In one pass neither side may be.
    const QSize reduced(timings["reduced_width"].toInt(), timings["reduced_height"].toInt());
    EXPECT_EQ(reduced.width() < c.size.width(), c.secondPass);
    EXPECT_EQ(reduced.height() < c.size.height(), c.secondPass);
}

// At the default quality 300 x 200 takes one pass and 900 x 600 takes two, while quality 1 brings
// the larger size back to one. An edge blur of 1e9 still fits a 32-bit int, whose limit is about
// 2.1e9; 1e12 does not.
INSTANTIATE_TEST_SUITE_P(
    Sizes, CutoutCliSuccess,
    ::testing::Values(
        SuccessCase{"OnePass", QSize(300, 200), {}, false, true},
        SuccessCase{"TwoPassesHardEdges", QSize(900, 600), {"--edge-blur", "0"}, true, false},
        SuccessCase{"HigherQualityInOnePass", QSize(900, 600), {"--quality", "1"}, false, true},
        // Far beyond the photo: as wide as the photo, neither runaway nor overflowed to 0.
        SuccessCase{"HugeEdgeBlur", QSize(300, 200), {"--edge-blur", "1e5"}, false, true},
        SuccessCase{"EdgeBlurBeyondInt", QSize(300, 200), {"--edge-blur", "1e12"}, false, true},
        SuccessCase{"HugeEdgeBlurTwoPasses", QSize(900, 600), {"--edge-blur", "1e9"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The subject's box in a grey subject mask (0 = subject).
QRect subjectBox(const QImage& mask) {
    // Starts as a null rectangle, and uniting that with a pixel's rectangle gives the pixel's.
    // Each dark pixel then stretches the box just enough to include it; a mask without a subject
    // returns the null rectangle.
    QRect box;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (qGray(mask.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// One run with output options: the format and alpha channel are compared for each case in the same
// way, while size and colours are left to the case's own check function.
struct OutputCase {
    const char* name;
    QStringList options;
    QByteArray format;
    bool alpha;
    // Checks the written picture against the photo's subject box.
    std::function<void(const QImage& picture, const QRect& subject)> check;
};

void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutCliOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CutoutCliOutput, WritesTheFormatAndFramingAskedFor) {
    const OutputCase& c = GetParam();
    const CutoutFiles files(QSize(300, 200));
    const Finished run =
        runCutout(QStringList{files.photo(), files.marks(), "-o", files.out()} + c.options);
    ASSERT_EQ(run.exitCode, CutoutCommand::ExitSuccess) << run.err.toStdString();
    // Success must also be silent: a warning on standard error fails the case even if the picture
    // is right.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    QImageReader reader(files.out());
    // The output path ends in .png for each case, so reading back "webp" or "jpeg" shows that the
    // option decided the format and not the suffix.
    EXPECT_EQ(reader.format(), c.format);
    const QImage picture = reader.read();
    // Stops here if the file cannot be decoded, since the checks that follow read single pixels.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.hasAlphaChannel(), c.alpha);
    c.check(picture, subjectBox(files.subject()));
}

// The feathered edge reaches a few pixels past the true subject.
constexpr int kEdge = 6;

INSTANTIATE_TEST_SUITE_P(
    Options, CutoutCliOutput,
    ::testing::Values(
        OutputCase{"WebpTrimmed",
                   {"--format", "webp", "--trim"},
                   "webp",
                   true,
                   [](const QImage& picture, const QRect& subject) {
                       // The trimmed width may differ from the true subject's by up to 6 pixels
                       // either way, which leaves room for the feathered edge.
                       EXPECT_NEAR(picture.width(), subject.width(), kEdge);
                       EXPECT_NEAR(picture.height(), subject.height(), kEdge);
                       EXPECT_EQ(
                           picture.pixelColor(picture.width() / 2, picture.height() / 2).alpha(),
                           255);
                       // A disc does not reach the corners of its own box, so the corner stays
                       // transparent even in a tightly trimmed picture.
                       EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
                   }},
        OutputCase{"LossyWebpReduced",
                   {"--format", "webp", "--output-quality", "70", "--max-size", "150"},
                   "webp",
                   true,
                   [](const QImage& picture, const QRect&) {
                       // The longer side is brought to 150 and the other follows: 300 x 200 is
                       // halved to 150 x 100, which puts the centre of the disc at (75, 50).
                       EXPECT_EQ(picture.size(), QSize(150, 100));
                       EXPECT_EQ(picture.pixelColor(2, 2).alpha(), 0);
                       EXPECT_EQ(picture.pixelColor(75, 50).alpha(), 255);
                   }},
        OutputCase{"JpegOnRed",
                   {"--format", "jpeg", "--background", "#ff0000", "--output-quality", "85"},
                   "jpeg",
                   false,
                   [](const QImage& picture, const QRect&) {
                       EXPECT_EQ(picture.size(), QSize(300, 200));
                       const QColor corner = picture.pixelColor(2, 2);
                       // JPEG does not keep colours exactly, so the corner is held to bounds
                       // around pure red rather than to equality.
                       EXPECT_GE(corner.red(), 240);
                       EXPECT_LE(corner.green() + corner.blue(), 30);
                   }},
        OutputCase{"PngTrimmedWithShadowOnWhite",
                   {"--trim=10", "--shadow", "--background", "white"},
                   "png",
                   false,
                   [](const QImage& picture, const QRect& subject) {
                       // The shadow falls right and down, inside the frame.
                       EXPECT_GT(picture.width(), subject.width() + 20);
                       // A margin of 10 on both sides accounts for 20 pixels, so anything above
                       // that is room made for the shadow.
                       EXPECT_GT(picture.height(), subject.height() + 20);
                       // PNG keeps colours exactly, so both corners can be compared for equality.
                       // White in the lower right corner means that the shadow has faded out
                       // before it reaches the frame.
                       EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
                       EXPECT_EQ(picture.pixelColor(picture.width() - 1, picture.height() - 1),
                                 QColor(Qt::white));
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// Arguments name the fixture's files: PHOTO, MARKS, OUT, SMALL (marks of
// another size), TEXT (not a photo), DIR (the fixture's directory), MISSING
// (a path in a directory that does not exist), FIFO, LINK (a symlink to the
// photo), MARKS2 (the marks by another path), CUT (a JPEG of the photo's
// size, cut short) and DAMAGED (a PNG of the photo, its pixels damaged).
struct FailureCase {
    // One run that must fail. The arguments use the placeholder words above because the real paths
    // are known only once the test has made its folder.
    const char* name;
    QStringList arguments;
    int exitCode;
    const char* says = ""; // part of the message
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutCliFailure : public ::testing::TestWithParam<FailureCase> {};

QStringList resolved(const QStringList& arguments, const CutoutFiles& files) {
    // MARKS2 leaves the folder and comes back: for a folder /tmp/x it is /tmp/x/../x/./marks.png,
    // the same file under different text. LONGNAME has 304 characters, past the 255 bytes that
    // Linux file systems commonly allow for a name.
    const QHash<QString, QString> paths{
        {"PHOTO", files.photo()},
        {"MARKS", files.marks()},
        {"OUT", files.out()},
        {"TEXT", files.notAPhoto()},
        {"SMALL", files.otherSizeMarks()},
        {"DIR", files.dir()},
        {"MISSING", files.path("none/out.png")},
        {"FIFO", files.fifo()},
        {"CUT", files.cutShort()},
        {"DAMAGED", files.damagedPng()},
        {"LINK", files.photoLink()},
        {"DANGLING", files.danglingLink()},
        {"LONGNAME", files.path(QString(300, 'n') + ".png")},
        {"MARKS2", files.dir() + "/../" + QFileInfo(files.dir()).fileName() + "/./marks.png"},
    };
    // A word found in the table becomes its path; flags, numbers and literal paths are not in it
    // and pass through unchanged.
    QStringList out;
    for (const QString& a : arguments)
        out << paths.value(a, a);
    return out;
}

TEST_P(CutoutCliFailure, ExitsWithItsCodeAndWritesNothing) {
    const FailureCase& c = GetParam();
    const CutoutFiles files(QSize(60, 40));
    // Taken before the run and compared at the end, so a leftover temporary file, a replaced FIFO
    // or an altered input fails the case just as an unwanted output does.
    const QStringList before = files.entries();

    const Finished run = runCutout(resolved(c.arguments, files));

    EXPECT_EQ(run.exitCode, c.exitCode);
    // The message must be exactly one line that starts with the program's name, so scripts can
    // show or log it as it is.
    EXPECT_TRUE(run.err.startsWith("tessivo-cutout: ")) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(files.entries(), before);
}

using Code = CutoutCommand::ExitCode;
// The cases go from bad usage to unreadable inputs, mismatched marks and refused outputs. An
// output that is also an input must be refused however it is spelt: by the same path, by a
// roundabout path, or through a link on either side.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutoutCliFailure,
    ::testing::Values(
        FailureCase{"UnknownFlag", {"PHOTO", "MARKS", "-o", "OUT", "--bogus"}, Code::ExitUsage},
        FailureCase{
            "NegativeQuality", {"PHOTO", "MARKS", "-o", "OUT", "--quality", "-1"}, Code::ExitUsage},
        FailureCase{"WordForEdgeBlur",
                    {"PHOTO", "MARKS", "-o", "OUT", "--edge-blur", "soft"},
                    Code::ExitUsage},
        FailureCase{"EdgesOfAnotherKind",
                    {"PHOTO", "MARKS", "-o", "OUT", "--edges", "fuzzy"},
                    Code::ExitUsage},
        FailureCase{"MissingOutput", {"PHOTO", "MARKS", "--timings"}, Code::ExitUsage},
        FailureCase{"EmptyOutput", {"PHOTO", "MARKS", "-o", ""}, Code::ExitUsage},
        FailureCase{"MissingMarks", {"PHOTO", "-o", "OUT"}, Code::ExitUsage},
        FailureCase{"UnreadablePhoto", {"TEXT", "MARKS", "-o", "OUT"}, Code::ExitUnreadableInput},
        FailureCase{"UnreadableMarks", {"PHOTO", "TEXT", "-o", "OUT"}, Code::ExitUnreadableInput},
        FailureCase{"MarksOfAnotherSize", {"PHOTO", "SMALL", "-o", "OUT"}, Code::ExitSizeMismatch},
        FailureCase{"OutputInMissingDirectory",
                    {"PHOTO", "MARKS", "-o", "MISSING"},
                    Code::ExitUnwritableOutput},
        FailureCase{
            "OutputIsADirectory", {"PHOTO", "MARKS", "-o", "DIR"}, Code::ExitUnwritableOutput},
        FailureCase{"OutputIsAFifo", {"PHOTO", "MARKS", "-o", "FIFO"}, Code::ExitUnwritableOutput},
        FailureCase{
            "OutputIsThePhoto", {"PHOTO", "MARKS", "-o", "PHOTO"}, Code::ExitUnwritableOutput},
        FailureCase{"OutputIsTheMarksByAnotherPath",
                    {"PHOTO", "MARKS", "-o", "MARKS2"},
                    Code::ExitUnwritableOutput},
        FailureCase{"OutputIsALinkToThePhoto",
                    {"PHOTO", "MARKS", "-o", "LINK"},
                    Code::ExitUnwritableOutput},
        FailureCase{"OutputLinkedFromThePhoto",
                    {"LINK", "MARKS", "-o", "PHOTO"},
                    Code::ExitUnwritableOutput},
        // Marks of another size would stop a run that checked its output late.
        FailureCase{"OutputIsADanglingLink",
                    {"PHOTO", "SMALL", "-o", "DANGLING"},
                    Code::ExitUnwritableOutput},
        FailureCase{"OutputUnderProc",
                    {"PHOTO", "SMALL", "-o", "/proc/tessivo-cutout.png"},
                    Code::ExitUnwritableOutput},
        FailureCase{"OutputNameTooLong",
                    {"PHOTO", "SMALL", "-o", "LONGNAME"},
                    Code::ExitUnwritableOutput,
                    "too long"},
        FailureCase{"PhotoIsAFifo", {"FIFO", "MARKS", "-o", "OUT"}, Code::ExitUnreadableInput},
        FailureCase{"MarksAreAFifo", {"PHOTO", "FIFO", "-o", "OUT"}, Code::ExitUnreadableInput},
        FailureCase{"PhotoCutShort", {"CUT", "MARKS", "-o", "OUT"}, Code::ExitUnreadableInput},
        FailureCase{"PhotoDamaged", {"DAMAGED", "MARKS", "-o", "OUT"}, Code::ExitUnreadableInput},
        FailureCase{"MarksDamaged", {"PHOTO", "DAMAGED", "-o", "OUT"}, Code::ExitUnreadableInput},
        FailureCase{"PhotoIsAFolder",
                    {"DIR", "MARKS", "-o", "OUT"},
                    Code::ExitUnreadableInput,
                    "is a folder"},
        FailureCase{"JpegWithoutBackground",
                    {"PHOTO", "MARKS", "-o", "OUT", "--format", "jpeg"},
                    Code::ExitUsage,
                    "background"},
        FailureCase{
            "UnknownFormat", {"PHOTO", "MARKS", "-o", "OUT", "--format", "gif"}, Code::ExitUsage},
        FailureCase{"QualityForPng",
                    {"PHOTO", "MARKS", "-o", "OUT", "--output-quality", "80"},
                    Code::ExitUsage},
        FailureCase{"QualityAbove100",
                    {"PHOTO", "MARKS", "-o", "OUT", "--format", "webp", "--output-quality", "101"},
                    Code::ExitUsage},
        FailureCase{
            "WordForTrimMargin", {"PHOTO", "MARKS", "-o", "OUT", "--trim=wide"}, Code::ExitUsage},
        FailureCase{
            "NegativeTrimMargin", {"PHOTO", "MARKS", "-o", "OUT", "--trim=-5%"}, Code::ExitUsage},
        FailureCase{"UnknownColour",
                    {"PHOTO", "MARKS", "-o", "OUT", "--background", "blurple"},
                    Code::ExitUsage},
        FailureCase{"TransparentColour",
                    {"PHOTO", "MARKS", "-o", "OUT", "--background", "transparent"},
                    Code::ExitUsage},
        FailureCase{
            "ZeroMaxSize", {"PHOTO", "MARKS", "-o", "OUT", "--max-size", "0"}, Code::ExitUsage},
        FailureCase{"MarksFolderWithoutBatch",
                    {"PHOTO", "MARKS", "-o", "OUT", "--marks", "DIR"},
                    Code::ExitUsage},
        FailureCase{"BatchWithPhotoAndMarks",
                    {"PHOTO", "MARKS", "-o", "DIR", "--batch", "DIR", "--marks", "DIR"},
                    Code::ExitUsage},
        FailureCase{"BatchWithoutMarksFolder", {"--batch", "DIR", "-o", "DIR"}, Code::ExitUsage},
        FailureCase{"BatchIntoAFile",
                    {"--batch", "DIR", "--marks", "DIR", "-o", "PHOTO"},
                    Code::ExitUnwritableOutput},
        FailureCase{"BatchOfAMissingFolder",
                    {"--batch", "MISSING", "--marks", "DIR", "-o", "DIR"},
                    Code::ExitUnreadableInput}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CutoutCliExistingOutput, FailedRunLeavesItByteIdentical) {
    const CutoutFiles files(QSize(60, 40));
    const QByteArray previous = readFile(files.photo());
    // The earlier output is a copy of the photo, so a run that emptied, replaced or partly wrote
    // it would show in the byte comparison. The run fails because the marks have another size.
    ASSERT_TRUE(writeFile(files.out(), previous));

    EXPECT_EQ(runCutout({files.photo(), files.otherSizeMarks(), "-o", files.out()}).exitCode,
              CutoutCommand::ExitSizeMismatch);
    EXPECT_EQ(readFile(files.out()), previous);
}

// A PNG whose text chunk fails its checksum: libpng drops the chunk and warns
// through Qt, but the pixels are whole.
QByteArray pngWithDamagedText(const QImage& image) {
    // Setting text detaches this copy, so the caller's image keeps its own metadata.
    QImage tagged = image;
    tagged.setText(QStringLiteral("Comment"), QStringLiteral("made by a test"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tagged.save(&buffer, "PNG");
    // A PNG chunk is a length, a four-letter type, its data and a checksum over type and data. The
    // byte four past the type's start is therefore the first of the keyword: "C" (0x43) becomes
    // "c" (0x63), and the stored checksum no longer matches.
    const qsizetype text = bytes.indexOf("tEXt");
    if (text >= 0)
        bytes[text + 4] = char(bytes[text + 4] ^ 0x20); // first letter of the keyword
    return bytes;
}

TEST(CutoutCliMessages, DecoderWarningsStayOffStderr) {
    const CutoutFiles files(QSize(120, 80));
    // The photo is decoded while the arguments are evaluated, before writeFile replaces it, so
    // reading and overwriting the same path do not collide.
    ASSERT_TRUE(writeFile(files.photo(), pngWithDamagedText(QImage(files.photo()))));
    const Finished run = runCutout({files.photo(), files.marks(), "-o", files.out()});
    EXPECT_EQ(run.exitCode, CutoutCommand::ExitSuccess);
    EXPECT_EQ(run.err, QByteArray());
}

// A file-size limit fails the write part-way, like a full disk: the bytes that
// did not fit must not go unnoticed.
TEST(CutoutCliFullDisk, FailedWriteLeavesNoFileAndSaysWhy) {
    const CutoutFiles files(QSize(300, 200));
    const QStringList before = files.entries();
    const Finished run = runCutout({files.photo(), files.marks(), "-o", files.out()}, [] {
        // The default action of this signal would kill the process at the limit. Ignored, it lets
        // the write fail with an error instead, and both the ignored signal and the limit carry
        // over into the program that is executed.
        signal(SIGXFSZ, SIG_IGN);
        // 1024 bytes is the largest size a file may reach in the child. The limit is set after the
        // fork, so the test process can still write its own files.
        const rlimit limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(run.exitCode, CutoutCommand::ExitUnwritableOutput);
    EXPECT_TRUE(run.err.contains("File too large")) << run.err.toStdString();
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    // Neither a partial output nor a temporary file may remain after the failed write.
    EXPECT_EQ(files.entries(), before);
}

TEST(CutoutCliOutputFolder, ReadOnlyFolderIsRefusedBeforeTheInputsAreRead) {
    const CutoutFiles files(QSize(60, 40));
    const QString locked = files.path("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    // The owner may list and enter the folder but not create files in it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Permission bits do not stop a privileged user such as root, for whom the run would not be
    // refused.
    if (QFileInfo(locked).isWritable())
        GTEST_SKIP() << "this user may write into any folder";
    // Marks of another size would stop a run that checked its output late.
    EXPECT_EQ(
        runCutout({files.photo(), files.otherSizeMarks(), "-o", locked + "/out.png"}).exitCode,
        CutoutCommand::ExitUnwritableOutput);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines this macro when building with AddressSanitizer. The tests that cap the address space
// skip themselves when it is set.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A BMP that claims `size` and holds no pixels: its decoder allocates the
// image before it finds them missing.
QByteArray bmpHeaderOnly(const QSize& size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(1, 1, QImage::Format_RGB32).save(&buffer, "BMP");
    // A BMP starts with a 14-byte file header and a 40-byte information header, 54 bytes in all.
    // Width and height are 32-bit little-endian numbers at offsets 18 and 22.
    constexpr int kHeaders = 54, kWidth = 18, kHeight = 22;
    // Keeps the valid headers of a one-pixel picture and drops its pixel, then overwrites the two
    // sizes in place.
    QByteArray header = bytes.left(kHeaders);
    qToLittleEndian<qint32>(size.width(), header.data() + kWidth);
    qToLittleEndian<qint32>(size.height(), header.data() + kHeight);
    return header;
}

// An image within the decode limit that memory cannot hold is no fault of the
// file: the cut-out could not be made, and the message says why.
TEST(CutoutCliMemory, AnImageTooLargeForMemoryIsNotCalledUnreadable) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than this limit";
    const CutoutFiles files(QSize(60, 40));
    const QString huge = files.path(QStringLiteral("huge.bmp"));
    // 16000 x 16000 is 256 million pixels. Even at three bytes each that is 768,000,000 bytes,
    // more than the 536,870,912 the child is allowed below, so the allocation has to fail.
    ASSERT_TRUE(writeFile(huge, bmpHeaderOnly(QSize(16000, 16000))));
    // The huge image is given once as the photo and once as the marks, since either may be the one
    // that does not fit.
    for (const QStringList& inputs : {QStringList{huge, files.marks()}, {files.photo(), huge}}) {
        const Finished run = runCutout(inputs + QStringList{"-o", files.out()}, [] {
            constexpr rlim_t kLimit = rlim_t(512) << 20;
            const rlimit limit{kLimit, kLimit};
            setrlimit(RLIMIT_AS, &limit);
        });
        // The exit code must be the one for a failed cut-out and not the one for unreadable input,
        // although the failure occurs while an input is being decoded.
        EXPECT_EQ(run.exitCode, CutoutCommand::ExitCutoutFailed) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("out of memory")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

// Under a tight address-space limit a thread may fail to start where the
// photo still fits: the run ends with one line and exit 1, never hangs or
// aborts. The limit rises until the run succeeds, passing limits that leave
// room for no thread on the way.
TEST(CutoutCliThreads, AThreadThatCannotStartEndsTheRun) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than these limits";
    // Large enough for Qt to split its conversions over its own threads.
    const CutoutFiles files(QSize(480, 320));
    // Collects over the whole sweep whether some limit was tight enough for a thread to fail,
    // since which limit does it depends on the machine.
    bool sawNoThread = false;
    // Climbs from 150 MB in steps of 10, at most 86 runs, and stops at the first success, because
    // higher limits would tell nothing new.
    for (rlim_t megabytes = 150; megabytes <= 1000; megabytes += 10) {
        const Finished run =
            runCutout({files.photo(), files.marks(), "-o", files.out()}, [megabytes] {
                // The shift by 20 turns megabytes into bytes: 150 becomes 157,286,400.
                const rlimit limit{megabytes << 20, megabytes << 20};
                setrlimit(RLIMIT_AS, &limit);
            });
        // This text comes from the dynamic loader, before the program's own code runs, so neither
        // its exit code nor its message can be judged.
        if (run.err.contains("error while loading shared libraries"))
            continue; // too tight to start at all
        if (run.exitCode == CutoutCommand::ExitSuccess)
            break;
        // A crash or an abort under any limit in between would give another exit code and ends the
        // test here, with the limit printed.
        ASSERT_EQ(run.exitCode, CutoutCommand::ExitCutoutFailed)
            << megabytes << " MB: " << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        sawNoThread |= run.err.contains("no thread could be started");
    }
    // Without this a sweep that went straight from loader errors to success would pass and never
    // have met the situation under test.
    EXPECT_TRUE(sawNoThread);
}

// Names as bytes: PHOTO, MARKS and OUT the fixture's, LATIN1PHOTO and
// LATIN1MARKS copies of the photo and marks whose names are Latin-1.
struct NameCase {
    // The arguments stay byte arrays all the way to the command, because a lone Latin-1 byte such
    // as 0xe9 is not valid UTF-8 and may not survive a QString.
    const char* name;
    QList<QByteArray> arguments;
    int exitCode;
    const char* says = "";
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutCliFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(CutoutCliFileNames, AreTheBytesGiven) {
    const NameCase& c = GetParam();
    const CutoutFiles files(QSize(60, 40));
    // Paths are joined as bytes from here on, so the names reach the file system exactly as
    // written in the cases.
    const QByteArray dir = QFile::encodeName(files.dir()) + '/';
    const QHash<QByteArray, QByteArray> copies{{"LATIN1PHOTO", dir + "ph\xe9to.png"},
                                               {"LATIN1MARKS", dir + "m\xe4rks.png"}};
    // The standard library copies by raw bytes, which creates names that Qt's own file functions
    // may not be able to express.
    std::filesystem::copy_file(QFile::encodeName(files.photo()).toStdString(),
                               copies["LATIN1PHOTO"].toStdString());
    std::filesystem::copy_file(QFile::encodeName(files.marks()).toStdString(),
                               copies["LATIN1MARKS"].toStdString());
    // Taken after the copies are made, so that they count as part of the starting state.
    const QStringList before = files.entries();
    QList<QByteArray> arguments;
    // Known words become paths and options stay as they are. Anything else is taken as a file name
    // in the fixture's folder, so "two\nlines.png" is looked for there and found missing.
    for (const QByteArray& a : c.arguments)
        arguments << (a == "PHOTO"             ? QFile::encodeName(files.photo())
                      : a == "MARKS"           ? QFile::encodeName(files.marks())
                      : a == "OUT"             ? QFile::encodeName(files.out())
                      : a.startsWith("LATIN1") ? copies[a]
                      : a.startsWith('-')      ? a
                                               : dir + a);

    const Finished run = runCutoutWithBytes(arguments);

    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
    if (c.exitCode == CutoutCommand::ExitSuccess) {
        // The output is read back through its ordinary name; a readable picture of the photo's
        // size shows that the oddly named input was really opened.
        EXPECT_EQ(QImage(files.out()).size(), QSize(60, 40));
    } else {
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_EQ(files.entries(), before);
    }
    // Qt cannot name them to remove them with the folder.
    for (const QByteArray& copy : copies)
        std::filesystem::remove(copy.toStdString());
}

// Unprintable bytes must appear escaped in the message, which also keeps a name with a newline on
// one line. The literal "n\xe9" is split before "ant.png" because a hex escape would otherwise
// take the following "a" as another digit.
INSTANTIATE_TEST_SUITE_P(
    Names, CutoutCliFileNames,
    ::testing::Values(
        NameCase{"Latin1Photo", {"LATIN1PHOTO", "MARKS", "-o", "OUT"}, Code::ExitSuccess},
        NameCase{"Latin1Marks", {"PHOTO", "LATIN1MARKS", "-o", "OUT"}, Code::ExitSuccess},
        // Qt would write it under another name: refused, nothing written.
        NameCase{"Latin1Output",
                 {"PHOTO", "MARKS", "-o", "out\xe9.png"},
                 Code::ExitUnwritableOutput,
                 "out\\xe9.png'"},
        NameCase{"MissingPhotoNamedInLatin1",
                 {"n\xe9"
                  "ant.png",
                  "MARKS", "-o", "OUT"},
                 Code::ExitUnreadableInput,
                 "\\xe9ant.png': no such file"},
        NameCase{"NewlineInAName",
                 {"two\nlines.png", "MARKS", "-o", "OUT"},
                 Code::ExitUnreadableInput,
                 "two\\nlines.png'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Figures asked for and lost are a failure, though the cut-out was written.
TEST(CutoutCliTimings, AStdoutThatTakesNothingFailsTheRun) {
    const CutoutFiles files(QSize(60, 40));
    // Two ways for standard output to fail: a closed descriptor, and /dev/full, a Linux device
    // where writes fail as if the disk were full. Both are set up in the child, so the test's own
    // output is unaffected.
    const std::function<void()> stdouts[] = {
        [] { close(STDOUT_FILENO); },
        [] { dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); },
    };
    for (const std::function<void()>& stdoutOf : stdouts) {
        const Finished run =
            runCutout({files.photo(), files.marks(), "-o", files.out(), "--timings"}, stdoutOf);
        EXPECT_EQ(run.exitCode, CutoutCommand::ExitUnwritableOutput) << run.err.toStdString();
        // The message must name the timings, so the user can tell lost figures from a cut-out that
        // was not written.
        EXPECT_TRUE(run.err.contains("timings")) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

// Refused before the work, and left as it was.
TEST(CutoutCliExistingOutput, AReadOnlyOneIsRefusedBeforeTheInputsAreRead) {
    const CutoutFiles files(QSize(60, 40));
    ASSERT_TRUE(writeFile(files.out(), "an earlier cut-out"));
    // Only the file loses its write permission; its folder stays writable, so replacing the file
    // by a rename would still be possible and has to be refused as well.
    ASSERT_TRUE(QFile::setPermissions(files.out(), QFileDevice::ReadOwner));
    if (QFileInfo(files.out()).isWritable())
        GTEST_SKIP() << "this user may write any file";
    // The marks have another size, which has an exit code of its own. Getting the one for an
    // unwritable output shows that the output was checked first.
    const Finished run = runCutout({files.photo(), files.otherSizeMarks(), "-o", files.out()});
    EXPECT_EQ(run.exitCode, CutoutCommand::ExitUnwritableOutput) << run.err.toStdString();
    EXPECT_EQ(readFile(files.out()), "an earlier cut-out");
}

// A file the user may not read is not a missing one.
TEST(CutoutCliPermissions, AnUnreadablePhotoSaysPermissionDenied) {
    const CutoutFiles files(QSize(60, 40));
    // Leaves the owner write permission only: the file exists and can be found, but it cannot be
    // opened for reading.
    ASSERT_TRUE(QFile::setPermissions(files.photo(), QFileDevice::WriteOwner));
    // Tries the read itself, as a privileged user succeeds despite the permission bits and there
    // would be nothing to test.
    if (QFile(files.photo()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "this user may read any file";
    const Finished run = runCutout({files.photo(), files.marks(), "-o", files.out()});
    EXPECT_EQ(run.exitCode, CutoutCommand::ExitUnreadableInput);
    EXPECT_TRUE(run.err.contains("permission denied")) << run.err.toStdString();
}

// The function takes an image and an EXIF block and returns the bytes of a file that holds both.
// An empty result means that the format cannot be written here, and the test is skipped.
struct TaggedPhotoCase {
    const char* name;
    std::function<QByteArray(const QImage&, const QByteArray&)> file;
};

void PrintTo(const TaggedPhotoCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutCliOrientation : public ::testing::TestWithParam<TaggedPhotoCase> {};

// A photo stored sideways with an orientation tag is cut out upright: marks
// of its upright size fit it, sideways ones do not.
TEST_P(CutoutCliOrientation, TurnsAPhotoTaggedInItsExifChunk) {
    const CutoutFiles files(QSize(300, 200));
    // In EXIF, 6 asks a reader for a quarter turn clockwise and 8 for one counterclockwise.
    // Applying 8 to the 300 x 200 photo stores it as 200 x 300, and the tag 6 written with it
    // tells the command to turn it back.
    constexpr int kTurnedRight = 6, kTurnedLeft = 8;
    const QImage sideways = uprightImage(QImage(files.photo()), kTurnedLeft);
    const QByteArray tagged =
        GetParam().file(sideways, ExifFiles::orientationBlock(kTurnedRight, true));
    if (tagged.isEmpty())
        GTEST_SKIP() << "no encoder for this format";
    // The name has no suffix, so the command has to recognise the format from the contents.
    const QString photo = files.path(QStringLiteral("tagged"));
    ASSERT_TRUE(writeFile(photo, tagged));

    ASSERT_EQ(runCutout({photo, files.marks(), "-o", files.out()}).exitCode,
              CutoutCommand::ExitSuccess);
    const QImage cutout(files.out());
    // The upright size, not the stored 200 x 300, together with the overlap below shows that the
    // picture was turned, and turned the right way.
    ASSERT_EQ(cutout.size(), QSize(300, 200));
    EXPECT_GE(TestImages::maskIoU(TestImages::subjectFromAlpha(cutout), files.subject()), 0.97);
    EXPECT_EQ(runCutout({photo, files.otherSizeMarks(), "-o", files.out()}).exitCode,
              CutoutCommand::ExitSizeMismatch);
}

INSTANTIATE_TEST_SUITE_P(Formats, CutoutCliOrientation,
                         ::testing::Values(TaggedPhotoCase{"Png", ExifFiles::pngWithExif},
                                           TaggedPhotoCase{"Webp", ExifFiles::webpWithExif}),
                         [](const auto& info) { return std::string(info.param.name); });

// Marks as small as a pixel, alone or beside strokes, placed relative to the
// disc of a disc scene: in the subject (above its keep stroke) or in the
// background (between the disc and the remove frame).
struct TinyMarkCase {
    // The sizes are those of single dots and the flags choose which of the fixture's own strokes
    // are kept beside them. A dot with an empty size is neither drawn nor checked.
    const char* name;
    QSize keep, remove; // empty: no such dot
    bool keepStroke, removeFrame;
};

void PrintTo(const TinyMarkCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutCliTinyMarks : public ::testing::TestWithParam<std::tuple<TinyMarkCase, QSize>> {};

// A mark is a mark however small: what it marks is kept or removed, or the
// run fails; it is never left out of a cut-out reported as made.
TEST_P(CutoutCliTinyMarks, AreObeyed) {
    const auto& [c, size] = GetParam();
    const CutoutFiles files(size);
    // Works out the disc's radius as 0.3 of the shorter side. For 300 x 200 that is 60, so the
    // keep dot goes to (150, 70), half a radius above the centre, and the remove dot to (70, 100),
    // a third of a radius left of the disc.
    const int r = int(std::min(size.width(), size.height()) * 0.3);
    const QPoint inSubject(size.width() / 2, size.height() / 2 - r / 2);
    const QPoint inBackground(size.width() / 2 - r - r / 3, size.height() / 2);
    // Confirms both places against the fixture's mask, so a change to the scene's geometry fails
    // here and not as a puzzling result of the cut-out.
    ASSERT_EQ(files.subject().pixelColor(inSubject), QColor(Qt::black));
    ASSERT_EQ(files.subject().pixelColor(inBackground), QColor(Qt::white));

    // Starts with no marks at all; strokes and dots are added only as the case asks.
    QImage marks(size, QImage::Format_RGBA8888);
    marks.fill(Qt::transparent);
    const QImage strokes = QImage(files.marks()).convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Tells the strokes apart by their stronger channel: greener means keep, redder means
            // remove. Pixels where the two are equal, such as unmarked ones, are left transparent.
            const QColor colour = strokes.pixelColor(x, y);
            if ((colour.green() > colour.red() && c.keepStroke) ||
                (colour.red() > colour.green() && c.removeFrame))
                marks.setPixelColor(x, y, colour);
        }
    QPainter painter(&marks);
    // The dots are drawn after the strokes and without antialiasing, so a 1 x 1 dot is exactly one
    // pixel in full colour. An empty size draws nothing.
    painter.fillRect(QRect(inSubject, c.keep), QColor(0, 204, 0));
    painter.fillRect(QRect(inBackground, c.remove), QColor(204, 0, 0));
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString tiny = files.path(QStringLiteral("tiny.png"));
    ASSERT_TRUE(marks.save(tiny));

    const Finished run = runCutout({files.photo(), tiny, "-o", files.out()});
    ASSERT_EQ(run.exitCode, CutoutCommand::ExitSuccess) << run.err.toStdString();
    const QImage cutout(files.out());
    if (!c.keep.isEmpty()) {
        // An alpha of 128 divides kept from removed, so a half-transparent pixel still counts for
        // one side. The pixel read is the dot's own top left corner.
        EXPECT_GE(cutout.pixelColor(inSubject).alpha(), 128);
    }
    if (!c.remove.isEmpty()) {
        EXPECT_LT(cutout.pixelColor(inBackground).alpha(), 128);
    }
    // The overall shape is judged only where strokes describe it; dots alone do not say where the
    // disc ends, so for them just the marked pixels count.
    if (c.keepStroke || c.removeFrame) {
        EXPECT_GE(TestImages::maskIoU(TestImages::subjectFromAlpha(cutout), files.subject()), 0.9);
    }
}

// Joins the case's name and the photo's width, as in OneKeepPixel_300, because the same case may
// run at more than one size.
std::string tinyMarkName(const ::testing::TestParamInfo<std::tuple<TinyMarkCase, QSize>>& info) {
    const QSize size = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) + "_" + std::to_string(size.width());
}

// Shared by the small and the large photo. Each entry sets a dot of one kind against a stroke of
// the other, which could otherwise drown it.
const TinyMarkCase kTinyBesideStrokes[] = {
    {"TwoByTwoRemoveBesideAKeepStroke", {}, {2, 2}, true, false},
    {"OneKeepPixelInsideARemoveFrame", {1, 1}, {}, false, true},
};

// Pairs five sets of marks with one size, which gives five tests at 300 x 200.
INSTANTIATE_TEST_SUITE_P(
    Marks, CutoutCliTinyMarks,
    ::testing::Combine(::testing::Values(TinyMarkCase{"OneKeepPixel", {1, 1}, {}, false, false},
                                         TinyMarkCase{"OneRemovePixel", {}, {1, 1}, false, false},
                                         TinyMarkCase{
                                             "OnePixelOfEach", {1, 1}, {1, 1}, false, false},
                                         kTinyBesideStrokes[0], kTinyBesideStrokes[1]),
                       ::testing::Values(QSize(300, 200))),
    tinyMarkName);

// Reduced more than five times for the first pass: a dot there stays one pixel.
INSTANTIATE_TEST_SUITE_P(LargePhoto, CutoutCliTinyMarks,
                         ::testing::Combine(::testing::ValuesIn(kTinyBesideStrokes),
                                            ::testing::Values(QSize(3200, 2200))),
                         tinyMarkName);

} // namespace

// The feathered edge carries cleaned colours unless asked to keep the photo's;
// the alpha is the same either way.
TEST(CutoutCliEdgeColours, CleanedByDefaultKeptOnRequest) {
    // Makes two cut-outs from the same inputs that differ in one option, then compares both with
    // the photo pixel by pixel.
    const CutoutFiles files(QSize(300, 200));
    const QString kept = files.path(QStringLiteral("kept.png"));
    ASSERT_EQ(runCutout({files.photo(), files.marks(), "-o", files.out()}).exitCode,
              CutoutCommand::ExitSuccess);
    ASSERT_EQ(runCutout({files.photo(), files.marks(), "-o", kept, "--keep-edge-colours"}).exitCode,
              CutoutCommand::ExitSuccess);
    // The three pictures share one byte layout, so the same row and column address the same pixel
    // in each, with alpha in the fourth byte.
    const QImage photo = QImage(files.photo()).convertToFormat(QImage::Format_RGBA8888);
    const QImage cleanedCut = QImage(files.out()).convertToFormat(QImage::Format_RGBA8888);
    const QImage keptCut = QImage(kept).convertToFormat(QImage::Format_RGBA8888);

    int edgePixels = 0, keptDiffers = 0, cleanedDiffers = 0;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const uchar* p = photo.constScanLine(y) + 4 * x;
            const uchar* c = cleanedCut.constScanLine(y) + 4 * x;
            const uchar* k = keptCut.constScanLine(y) + 4 * x;
            ASSERT_EQ(c[3], k[3]);
            // Only partly transparent pixels can show a difference here. Fully transparent ones
            // have no visible colour, and opaque ones are not part of the edge.
            if (k[3] == 0 || k[3] == 255)
                continue;
            ++edgePixels;
            // Stored straight, rounded through the premultiplied form.
            const int tolerance = 255 / k[3] + 2;
            // The error from that rounding grows as alpha falls, so the tolerance does too: at
            // alpha 200 it is 1 + 2 = 3, and at alpha 51 it is 5 + 2 = 7.
            for (int i = 0; i < 3; ++i) {
                // Counts colour channels and not pixels, so one edge pixel can add up to three to
                // either total.
                keptDiffers += std::abs(k[i] - p[i]) > tolerance;
                cleanedDiffers += std::abs(c[i] - p[i]) > tolerance;
            }
        }
    // Makes sure that there is an edge to judge; without edge pixels the check for kept colours
    // would hold trivially.
    ASSERT_GT(edgePixels, 50);
    EXPECT_EQ(keptDiffers, 0);
    // Some edge pixels may already have a clean colour, so only a share must change: with 400 edge
    // pixels, more than 100 of their 1200 channels.
    EXPECT_GT(cleanedDiffers, edgePixels / 4);
}

} // namespace tessivo

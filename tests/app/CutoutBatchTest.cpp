#include "CutoutCommand.h"
#include "CutoutFiles.h"
#include "TestImages.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include <csignal>

namespace tessivo {

namespace {

const QSize kPhotoSize(300, 200);

// A folder of photos and one of marks: a photo that cuts out, one that is no
// image, one without marks and one whose marks (a WebP) are of another size.
class BatchFolders {
public:
    BatchFolders() {
        EXPECT_TRUE(_dir.isValid());
        for (const char* folder : {"photos", "marks", "out"})
            EXPECT_TRUE(QDir(_dir.path()).mkdir(folder));
        EXPECT_TRUE(TestImages::discScene(kPhotoSize, &_subject).save(photo("good.png")));
        EXPECT_TRUE(TestImages::discSceneMarks(kPhotoSize).save(marks("good.png")));
        EXPECT_TRUE(writeFile(photo("broken.jpg"), "not a photo\n"));
        EXPECT_TRUE(TestImages::discSceneMarks(kPhotoSize).save(marks("broken.png")));
        EXPECT_TRUE(TestImages::discScene(kPhotoSize).save(photo("lonely.png")));
        EXPECT_TRUE(TestImages::discScene(kPhotoSize).save(photo("odd.png")));
        EXPECT_TRUE(TestImages::discSceneMarks(kPhotoSize.transposed()).save(marks("odd.webp")));
    }
    QString path(const QString& name) const { return _dir.filePath(name); }
    QString photo(const QString& name) const { return path("photos/" + name); }
    QString marks(const QString& name) const { return path("marks/" + name); }
    QString out(const QString& name) const { return path("out/" + name); }
    QStringList outputs() const {
        return QDir(path("out")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
    const QImage& subject() const { return _subject; }

private:
    QTemporaryDir _dir;
    QImage _subject;
};

struct BatchCase {
    const char* name;
    QStringList options;
    const char* suffix;
    QSize size;
};

void PrintTo(const BatchCase& c, std::ostream* os) {
    *os << c.name;
}

class CutoutBatch : public ::testing::TestWithParam<BatchCase> {};

// Every photo is tried, the one that can be cut out is written, a failed
// photo's earlier output stays as it was, and the exit code is the worst.
TEST_P(CutoutBatch, CutsOutWhatItCanAndReportsTheRest) {
    const BatchCase& c = GetParam();
    const BatchFolders folders;
    const QString earlier = folders.out(QStringLiteral("broken.") + c.suffix);
    ASSERT_TRUE(writeFile(earlier, "an earlier cut-out"));

    const Finished run = runCutout(QStringList{"--batch", folders.path("photos"), "--marks",
                                               folders.path("marks"), "-o", folders.path("out")} +
                                   c.options);

    EXPECT_EQ(run.exitCode, CutoutCommand::ExitSizeMismatch) << run.err.toStdString();
    const QString good = QStringLiteral("good.") + c.suffix;
    EXPECT_EQ(folders.outputs(), QStringList({QFileInfo(earlier).fileName(), good}));
    EXPECT_EQ(readFile(earlier), "an earlier cut-out");
    QImageReader reader(folders.out(good));
    EXPECT_EQ(reader.format(), QByteArray(c.suffix));
    const QImage cutout = reader.read();
    EXPECT_EQ(cutout.size(), c.size);
    EXPECT_GE(TestImages::maskIoU(TestImages::subjectFromAlpha(cutout.scaled(kPhotoSize)),
                                  folders.subject()),
              0.95);

    const QStringList lines = QString::fromUtf8(run.err).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5) << run.err.toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.startsWith("tessivo-cutout: ")) << line.toStdString();
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("good.png: written " + good)) << all.toStdString();
    EXPECT_TRUE(all.contains("broken.jpg: cannot read")) << all.toStdString();
    EXPECT_TRUE(all.contains("lonely.png: no marks")) << all.toStdString();
    EXPECT_TRUE(all.contains("odd.png: the marks are 200x300 but the photo is 300x200 (exit 4)"))
        << all.toStdString();
    EXPECT_TRUE(lines.constLast().contains("1 of 4 photos written")) << all.toStdString();
    EXPECT_TRUE(lines.constLast().contains("3 failed (exit 4)")) << all.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CutoutBatch,
    ::testing::Values(BatchCase{"OneAtATime", {"--jobs", "1"}, "png", kPhotoSize},
                      BatchCase{"TwoAtOnceAsReducedWebp",
                                {"--jobs", "2", "--format", "webp", "--max-size", "150"},
                                "webp",
                                QSize(150, 100)},
                      BatchCase{"AsManyAsMemoryAllows", {}, "png", kPhotoSize}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are bytes: a photo and its marks named in Latin-1 are found and
// handed on as they are; the output, named after them, is refused as any
// OUT not named in UTF-8 is, and the other photos go on.
TEST(CutoutBatchNames, ALatin1PhotoIsFoundWithItsMarks) {
    const BatchFolders folders;
    const QByteArray name = "ph\xe9to.png";
    const auto bytes = [](const QString& path) { return QFile::encodeName(path).toStdString(); };
    std::filesystem::copy_file(bytes(folders.photo("good.png")),
                               bytes(folders.photo("")) + name.toStdString());
    std::filesystem::copy_file(bytes(folders.marks("good.png")),
                               bytes(folders.marks("")) + name.toStdString());

    const Finished run = runCutout({"--batch", folders.path("photos"), "--marks",
                                    folders.path("marks"), "-o", folders.path("out")});

    EXPECT_EQ(run.exitCode, CutoutCommand::ExitUnwritableOutput) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("'ph\\xe9to.png': cannot write")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("not UTF-8")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("good.png: written good.png")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("1 of 5 photos written")) << run.err.toStdString();
    std::filesystem::remove(bytes(folders.photo("")) + name.toStdString());
    std::filesystem::remove(bytes(folders.marks("")) + name.toStdString());
}

// Live processes whose command line names `text`.
int processesNaming(const QString& text) {
    int count = 0;
    const QByteArray wanted = QFile::encodeName(text);
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile commandLine("/proc/" + pid + "/cmdline");
        if (pid.toInt() > 0 && commandLine.open(QIODevice::ReadOnly) &&
            commandLine.readAll().contains(wanted))
            ++count;
    }
    return count;
}

// Stopped part-way, the batch leaves whole cut-outs and nothing else: no
// temporary file, no file cut short.
TEST(CutoutBatchSignals, TerminationLeavesOnlyWholeFiles) {
    const BatchFolders folders;
    const QSize size(900, 600);
    const QStringList names{"a.png", "b.png", "c.png", "d.png", "e.png"};
    for (const QString& name : names) {
        ASSERT_TRUE(TestImages::discScene(size).save(folders.photo(name)));
        ASSERT_TRUE(TestImages::discSceneMarks(size).save(folders.marks(name)));
    }
    for (const char* other : {"good.png", "broken.jpg", "lonely.png", "odd.png"})
        ASSERT_TRUE(QFile::remove(folders.photo(other)));

    QProcess process;
    process.setReadChannel(QProcess::StandardError);
    process.start(QStringLiteral(TESSIVO_CUTOUT_EXECUTABLE),
                  {"--batch", folders.path("photos"), "--marks", folders.path("marks"), "-o",
                   folders.path("out"), "--jobs", "2"});
    ASSERT_TRUE(process.waitForStarted(kRunTimeoutMs));
    // Stopped once the first photo is written, with the next ones under way.
    ASSERT_TRUE(process.waitForReadyRead(kRunTimeoutMs));
    kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(kRunTimeoutMs));

    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    // The batch waited for its photos' runs: none is left writing.
    EXPECT_EQ(processesNaming(folders.path("photos")), 0);
    const QStringList written = folders.outputs();
    EXPECT_GE(written.size(), 1);
    EXPECT_LT(written.size(), names.size());
    for (const QString& name : written) {
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
        QImageReader reader(folders.out(name));
        EXPECT_EQ(reader.read().size(), size) << name.toStdString();
    }
}

} // namespace

} // namespace tessivo

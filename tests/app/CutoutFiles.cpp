/*
 * Runs the cut-out executable for tests and fills a folder with good and bad inputs for it. Raw
 * byte arguments share the ordinary path: runCutoutWithBytes() gives runCutout() a hook that
 * replaces the child process before its own empty argument list is used. entries() sums the folder
 * up as text, so lists taken before and after a run can be compared.
 */
#include "CutoutFiles.h"

#include "TestImages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace tessivo {

Finished runCutout(const QStringList& arguments, const std::function<void()>& inChild) {
    QProcess process;
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(TESSIVO_CUTOUT_EXECUTABLE), arguments);
    const bool finished = process.waitForFinished(kRunTimeoutMs);
    // A timeout fails the test but does not leave the function early; destroying the QProcess then
    // kills a child still running.
    EXPECT_TRUE(finished) << process.errorString().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

Finished runCutoutWithBytes(const QList<QByteArray>& arguments) {
    std::vector<QByteArray> kept{QByteArray(TESSIVO_CUTOUT_EXECUTABLE)};
    kept.insert(kept.end(), arguments.begin(), arguments.end());
    // These pointers lead into the arrays in `kept`, which must therefore not change from here
    // until the run ends.
    std::vector<char*> argv;
    for (QByteArray& argument : kept)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return runCutout({}, [&argv] {
        execv(argv[0], argv.data());
        // Reached only when execv() fails; ends the child at once, without the exit handlers it
        // inherited from the test process.
        _exit(127);
    });
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray pngWithDamagedPixels(const QString& path) {
    QByteArray bytes = readFile(path);
    const qsizetype data = bytes.indexOf("IDAT") + 4;
    // With no "IDAT" found, `data` is 3 and the bytes stay unchanged. Otherwise one flipped bit
    // makes the chunk's checksum wrong while the header before it stays whole.
    if (data > 4 && data < bytes.size())
        bytes[data] = char(bytes[data] ^ 0x01);
    return bytes;
}

CutoutFiles::CutoutFiles(const QSize& size) {
    EXPECT_TRUE(_dir.isValid());
    EXPECT_TRUE(TestImages::discScene(size, &_subject).save(photo()));
    EXPECT_TRUE(TestImages::discSceneMarks(size).save(marks()));
    EXPECT_TRUE(TestImages::discSceneMarks(size.transposed()).save(otherSizeMarks()));
    EXPECT_TRUE(writeFile(notAPhoto(), "not a photo\n"));
    EXPECT_TRUE(writeFile(cutShort(), TestImages::damagedJpeg(size, QSize(), 0.6)));
    EXPECT_EQ(mkfifo(QFile::encodeName(fifo()).constData(), 0600), 0);
    EXPECT_TRUE(QFile::link(photo(), photoLink()));
    EXPECT_TRUE(QFile::link(path(QStringLiteral("none/out.png")), danglingLink()));
    // Made from the saved photo, so it has to come after it.
    EXPECT_TRUE(writeFile(damagedPng(), pngWithDamagedPixels(photo())));
}

QStringList CutoutFiles::entries() const {
    QStringList out;
    // System is needed to list the pipe and the dangling link.
    const QFileInfoList infos =
        QDir(dir()).entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System);
    // Links are told apart first, since isFile() follows them. Only plain files are read for a
    // hash; opening the pipe to read could block.
    for (const QFileInfo& info : infos)
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(info.fileName())
                   .arg(info.isSymLink() ? 'l'
                        : info.isFile()  ? 'f'
                                         : 'o')
                   .arg(info.isFile() && !info.isSymLink() ? qHash(readFile(info.filePath())) : 0)
                   .arg(info.isSymLink() ? info.symLinkTarget() : QString());
    return out;
}

} // namespace tessivo

/*
 * Pairs each photo of a folder with the marks file of the same base name and runs the program once
 * per pair, several at a time. run() checks the folders, builds the photo list, picks the number
 * of jobs and then waits in an event loop. startNext() fills the free slots; each process that
 * ends comes back through runEnded() and finishPhoto(), which count it, print its line and free
 * the slot for the next one. A signal sets a stop flag, after which no photo is started.
 */
#include "BatchCutout.h"

#include "CutoutCommand.h"
#include "FileNameBytes.h"
#include "ImageFileIO.h"
#include "ImageTypes.h"
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessivo {

namespace {

using Code = CutoutCommand::ExitCode;

// Peak memory of one photo's run: batch_bench measured 466 MB for 12
// megapixels, about 40 bytes a pixel with the program's own; the base is a
// margin for other photos' decoders.
constexpr qint64 kRunBytesPerPixel = 40;
// Widened before the shift: 120 MiB, or 125,829,120 bytes.
constexpr qint64 kRunBaseBytes = qint64(120) << 20;
// libwebp's encoder holds several copies of the picture: batch_bench --export
// measured 26 bytes a pixel more than the PNG writer's at 24 megapixels.
constexpr qint64 kWebPBytesPerPixel = 30;

// The worse of two exit codes: an output that cannot be written likely
// fails every photo, a run that could not be made says the machine is short
// of something; an input that will not do concerns that photo alone.
int severity(int code) {
    switch (code) {
    case Code::ExitSuccess:
        return 0;
    case Code::ExitUnreadableInput:
        return 1;
    case Code::ExitSizeMismatch:
        return 2;
    case Code::ExitCutoutFailed:
        return 3;
    case Code::ExitUnwritableOutput:
        return 4;
    // Any other code ranks worst, such as the 127 a child leaves with when execv() fails in
    // startRun().
    default:
        return 5;
    }
}

QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The image files of `folder` by name, in byte order, read as bytes so that
// names in any encoding come through; empty with `error` set when the folder
// cannot be read.
QStringList imageFiles(const QString& folder, QString* error) {
    DIR* dir = opendir(fileNameBytes(folder).constData());
    if (!dir) {
        *error = errno == ENOENT    ? QStringLiteral("no such folder")
                 : errno == ENOTDIR ? QStringLiteral("not a folder")
                                    : QString::fromLocal8Bit(strerror(errno));
        return {};
    }
    std::vector<QByteArray> names;
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        // Drops "." and ".." along with hidden files.
        if (name.startsWith('.'))
            continue;
        const QString text = fileNameText(name);
        if (!readableImageExtensions().contains(QFileInfo(text).suffix().toLower()))
            continue;
        struct stat info = {};
        // stat() follows links, so a link to a regular file is listed, while a folder named x.png,
        // a FIFO or a dangling link is not.
        if (stat(fileNameBytes(joined(folder, text)).constData(), &info) == 0 &&
            S_ISREG(info.st_mode))
            names.push_back(name);
    }
    closedir(dir);
    // Compared as bytes, the order does not depend on the locale: B.png (66) comes before a.png
    // (97).
    std::sort(names.begin(), names.end());
    QStringList out;
    for (const QByteArray& name : names)
        out << fileNameText(name);
    return out;
}

// Compares device and inode, so links and different spellings of one path match. A file that
// cannot be examined counts as different.
bool isSameFile(const QString& a, const QString& b) {
    struct stat first = {}, second = {};
    return stat(fileNameBytes(a).constData(), &first) == 0 &&
           stat(fileNameBytes(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

QString baseName(const QString& fileName) {
    // Only the last suffix goes: a.b.jpg gives a.b. A dot in first place is part of the name, so
    // the result is not empty for a name such as .jpg.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

// Bytes the kernel reckons can be used without swapping, or 0 when unknown, which makes
// defaultJobs() settle for one run. The figure is in units of 1024 bytes: "MemAvailable: 8000000
// kB" gives 8,192,000,000.
qint64 availableMemory() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : meminfo.readAll().split('\n'))
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').constFirst().toLongLong() * 1024;
    return 0;
}

// The pixels the photo's header claims, without decoding it; 0 when unknown.
qint64 claimedPixels(const QString& path) {
    // Opened by its bytes, the photo reaches Qt as a plain /proc path whatever its name's
    // encoding. O_NONBLOCK keeps a FIFO from holding up the open.
    const int fd = open(fileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // The /proc link leads to the photo only while `fd` is open, so the size is read before
    // close().
    const QSize size = QImageReader(QStringLiteral("/proc/self/fd/%1").arg(fd)).size();
    close(fd);
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

// The run's one line on stderr, without the program's name.
QString runMessage(const QByteArray& err) {
    // Splitting empty output still gives one empty item, so constLast() has something to return
    // even if the run said nothing.
    const QList<QByteArray> lines = err.trimmed().split('\n');
    QString line = QString::fromUtf8(lines.constLast()).trimmed();
    const QString prefix = QStringLiteral("tessivo-cutout: ");
    return line.startsWith(prefix) ? line.mid(prefix.size()) : line;
}

} // namespace

BatchCutout::BatchCutout(const CutoutOptions& options) : _options(options) {
}

// The handler set in run() captures `this`, so it must be gone before the members are.
BatchCutout::~BatchCutout() {
    TerminationSignals::setForwarding({});
}

// Memory and cores both limit the count, and it is at least 1. For 12,000,000 pixels a run is put
// at 605,829,120 bytes, or 965,829,120 as WebP; with 4,000,000,000 bytes available that allows 6
// runs, or 4 as WebP, on a machine with 8 cores.
int BatchCutout::defaultJobs(qint64 largestPixels, ExportSettings::Format format) {
    const qint64 perPixel =
        kRunBytesPerPixel + (format == ExportSettings::Format::WebP ? kWebPBytesPerPixel : 0);
    const qint64 perRun = largestPixels * perPixel + kRunBaseBytes;
    const qint64 fitting = std::max<qint64>(1, availableMemory() / perRun);
    return int(std::min<qint64>(fitting, std::max(1, QThread::idealThreadCount())));
}

// Returns the exit code to end with, its message already printed, or nothing when the batch may go
// on.
std::optional<int> BatchCutout::checkFolders() const {
    const QString& out = _options.outputPath;
    auto unwritable = [&out](const QString& why) {
        return CutoutCommand::fail(
            Code::ExitUnwritableOutput,
            QStringLiteral("cannot write into %1: %2").arg(shownFileName(out), why));
    };
    if (!isQtFileName(out))
        return unwritable(QStringLiteral("the name is not UTF-8; choose a name in UTF-8"));
    const QFileInfo folder(out);
    if (!folder.exists())
        return unwritable(QStringLiteral("no such folder"));
    if (!folder.isDir())
        return unwritable(QStringLiteral("not a folder"));
    if (!folder.isWritable())
        return unwritable(QStringLiteral("the folder is not writable"));
    return std::nullopt;
}

void BatchCutout::findPhotos() {
    QString error;
    const QStringList names = imageFiles(_options.photoPath, &error);
    QHash<QString, QString> outputs;
    for (const QString& name : names) {
        Photo photo;
        photo.name = name;
        photo.path = joined(_options.photoPath, name);
        photo.output = joined(_options.outputPath,
                              baseName(name) + QLatin1Char('.') + _options.output.suffix());
        // a.jpg and a.png would both write a.png: the first one does.
        if (const QString first = outputs.value(photo.output); !first.isEmpty()) {
            // The photo stays in the list with its problem noted, so that it is still counted and
            // reported in its turn; startNext() makes no run for it.
            photo.problem =
                QStringLiteral("%1 is already the output of %2")
                    .arg(shownFileName(QFileInfo(photo.output).fileName()), shownFileName(first));
            photo.problemCode = Code::ExitUnwritableOutput;
        }
        outputs.insert(photo.output, name);
        _photos << photo;
    }
}

void BatchCutout::findMarks() {
    QString error;
    QHash<QString, QStringList> marks;
    // Keyed without the suffix, so that a.jpg finds its marks in a.png. Two candidates, say a.png
    // and a.webp, are reported below rather than one being picked.
    for (const QString& name : imageFiles(_options.marksPath, &error))
        marks[baseName(name)] << name;
    for (Photo& photo : _photos) {
        if (!photo.problem.isEmpty())
            continue;
        QStringList found;
        // Photos and marks may share a folder: a photo is not its own marks.
        for (const QString& name : marks.value(baseName(photo.name)))
            if (!isSameFile(joined(_options.marksPath, name), photo.path))
                found << name;
        if (found.size() == 1) {
            photo.marks = joined(_options.marksPath, found.constFirst());
            continue;
        }
        photo.problemCode = Code::ExitUnreadableInput;
        photo.problem = found.isEmpty() ? QStringLiteral("no marks named %1.* in %2")
                                              .arg(shownFileName(baseName(photo.name)),
                                                   shownFileName(_options.marksPath))
                                        : QStringLiteral("more than one marks file for it: %1")
                                              .arg(found.join(QStringLiteral(", ")));
    }
}

// Any photos may end up running side by side, so the largest stands for each of them. Those with a
// problem get no run and do not count.
qint64 BatchCutout::largestPhotoPixels() const {
    qint64 largest = 0;
    for (const Photo& photo : _photos)
        if (photo.problem.isEmpty())
            largest = std::max(largest, claimedPixels(photo.path));
    return largest;
}

int BatchCutout::run() {
    if (const std::optional<int> code = checkFolders())
        return *code;
    // These listings serve only for their errors: findPhotos() and findMarks() list the folders
    // again and rely on this check having passed.
    for (const QString& folder : {_options.photoPath, _options.marksPath}) {
        QString error;
        imageFiles(folder, &error);
        if (!error.isEmpty())
            return CutoutCommand::fail(
                Code::ExitUnreadableInput,
                QStringLiteral("cannot read %1: %2").arg(shownFileName(folder), error));
    }
    findPhotos();
    if (_photos.isEmpty())
        return CutoutCommand::fail(
            Code::ExitUnreadableInput,
            QStringLiteral("no photos in %1").arg(shownFileName(_options.photoPath)));
    // Comes before the job count, since largestPhotoPixels() leaves out photos that were found to
    // lack usable marks.
    findMarks();
    _jobs = _options.jobs > 0 ? _options.jobs
                              : defaultJobs(largestPhotoPixels(), _options.output.format);
    // Set before the first run starts, so that no run is under way without it.
    TerminationSignals::setForwarding([this](int signal) { forwardSignal(signal); });
    _clock.start();
    startNext();
    // If every photo had a problem, startNext() has already finished them all, and its quit() came
    // before the loop ran and had no effect: exec() would then wait for ever.
    if (_finished < _photos.size())
        _loop.exec();
    return printSummary();
}

void BatchCutout::startNext() {
    // A photo with a problem is finished on the spot and takes no slot. With two jobs and a
    // problem in the first of three photos, this pass reports the first and starts the other two.
    while (!_stopping && _running < _jobs && _next < _photos.size()) {
        const int index = _next++;
        if (_photos[index].problem.isEmpty())
            startRun(index);
        else
            finishPhoto(index, _photos[index].problemCode, _photos[index].problem);
    }
    if (_finished == _photos.size())
        _loop.quit();
}

void BatchCutout::startRun(int index) {
    Photo& photo = _photos[index];
    // Passed as bytes, as the command was given them: QProcess would send
    // them through QString and lose what is not UTF-8.
    auto arguments = std::make_shared<std::vector<QByteArray>>();
    arguments->push_back(QFile::encodeName(QCoreApplication::applicationFilePath()));
    for (const QString& option : _options.photoRunOptions())
        arguments->push_back(option.toUtf8());
    // After "--" nothing is read as an option, so a photo whose name begins with a dash still
    // arrives as a file.
    for (const QString& argument :
         {QStringLiteral("-o"), photo.output, QStringLiteral("--"), photo.path, photo.marks})
        arguments->push_back(fileNameBytes(argument));
    // These pointers lead into `arguments`, which must not change from here on; the lambda below
    // holds both vectors so that they last as long as it does. They are filled before the fork
    // because the child should not allocate memory between fork and exec.
    auto argv = std::make_shared<std::vector<char*>>();
    for (QByteArray& argument : *arguments)
        argv->push_back(argument.data());
    // execv() finds the end of the list by this null.
    argv->push_back(nullptr);

    auto* process = new QProcess(this);
    // Keeps the runs' stdout out of the batch's own lines. Their stderr stays readable for
    // runMessage().
    process->setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child just before QProcess would execute the program itself. execv() returns
    // only on failure, and _exit() then leaves without running the parent's exit handlers in the
    // copy.
    process->setChildProcessModifier([arguments, argv] {
        TerminationSignals::unblockInChild();
        execv(argv->front(), argv->data());
        _exit(127);
    });
    connect(process, &QProcess::finished, this,
            [this, index, process] { runEnded(index, process); });
    // A process that fails to start never emits finished(), so it is caught here. Other errors are
    // left alone: a crash, for one, emits finished() as well.
    connect(process, &QProcess::errorOccurred, this,
            [this, index, process](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart)
                    runEnded(index, process);
            });
    // Counted and listed before start(), which may report a failure before it returns; runEnded()
    // ignores a process that is not in the list.
    ++_running;
    _processes << process;
    photo.clock.start();
    // QProcess needs a program to fork for, but the arguments that count are those execv() passes.
    process->start(QCoreApplication::applicationFilePath(), {});
}

void BatchCutout::runEnded(int index, QProcess* process) {
    // Taking the process off the list makes its end count once, whichever signal reports it.
    if (!_processes.removeOne(process))
        return;
    --_running;
    // Deleted later because this is called from the process's own signal, and its error and output
    // are still read below.
    process->deleteLater();
    // Stopped by a signal, not failed: the batch ends with it.
    if (_stopping)
        return;
    // Asked first, since a process that never started has no exit status or code to go by.
    if (process->error() == QProcess::FailedToStart) {
        finishPhoto(index, Code::ExitCutoutFailed,
                    QStringLiteral("no process could be started: %1").arg(process->errorString()));
    } else if (process->exitStatus() == QProcess::CrashExit) {
        finishPhoto(
            index, Code::ExitCutoutFailed,
            QStringLiteral("the run crashed: %1").arg(runMessage(process->readAllStandardError())));
    } else {
        const int code = process->exitCode();
        finishPhoto(index, code,
                    code == Code::ExitSuccess ? QString()
                                              : runMessage(process->readAllStandardError()));
    }
    startNext();
}

void BatchCutout::finishPhoto(int index, int code, const QString& message) {
    const Photo& photo = _photos[index];
    // Numbers the photos in the order they finish, which need not be the order of the list.
    ++_finished;
    const QString progress = QStringLiteral("[%1/%2] %3: ")
                                 .arg(_finished)
                                 .arg(_photos.size())
                                 .arg(shownFileName(photo.name));
    if (code == Code::ExitSuccess) {
        ++_written;
        CutoutCommand::printLine(progress +
                                 QStringLiteral("written %1 (%2 s)")
                                     .arg(shownFileName(QFileInfo(photo.output).fileName()))
                                     .arg(double(photo.clock.elapsed()) / 1000, 0, 'f', 1));
        return;
    }
    // Ranked by severity() rather than by number, and the first of equals stays: a size mismatch
    // (2) is not replaced by a later unreadable input (1), but is by an unwritable output (4).
    if (severity(code) > severity(_worst))
        _worst = code;
    CutoutCommand::printLine(progress + message + QStringLiteral(" (exit %1)").arg(code));
}

int BatchCutout::printSummary() const {
    const QString seconds = QString::number(double(_clock.elapsed()) / 1000, 'f', 1);
    // Whatever was not written has failed, including photos that never got a run.
    const int failed = int(_photos.size()) - _written;
    QString summary = QStringLiteral("%1 of %2 photos written in %3 s with %4 at once")
                          .arg(_written)
                          .arg(_photos.size())
                          .arg(seconds)
                          .arg(_jobs);
    if (failed > 0)
        summary += QStringLiteral(", %1 failed (exit %2)").arg(failed).arg(_worst);
    CutoutCommand::printLine(summary);
    return _worst;
}

// Each run ends on the signal as a single run does; the batch waits for
// them, so that no run is still writing when it is gone.
void BatchCutout::forwardSignal(int signal) {
    // Waiting delivers the runs' ends, which would start the next photos.
    _stopping = true;
    // A copy, because waiting below makes runEnded() take processes off `_processes`. They are
    // still valid here: deleteLater() acts only once an event loop runs again.
    const QList<QProcess*> running = _processes;
    // A process that is not running has the id 0, and kill() with 0 would signal the batch's whole
    // process group. All runs are signalled before any is waited for, so they wind up side by
    // side.
    for (QProcess* process : running)
        if (process->processId() > 0)
            kill(pid_t(process->processId()), signal);
    for (QProcess* process : running)
        process->waitForFinished(-1);
}

} // namespace tessivo

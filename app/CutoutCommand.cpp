#include "CutoutCommand.h"

#include "FileNameBytes.h"
#include "ImageFileIO.h"
#include "ImageOpenCV.h"
#include "MaskSmoothing.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTextStream>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessivo {

namespace {

const QString kProgram = QStringLiteral("tessivo-cutout");

int fail(int code, const QString& message) {
    QTextStream(stderr) << kProgram << ": " << message << Qt::endl;
    return code;
}

std::optional<double> nonNegativeNumber(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// libpng prints its errors on stderr itself before Qt hears of them, so
// stderr leads nowhere while `decode` runs: the command's own line says why.
template <class Decode> auto withDecoderOutputDropped(Decode&& decode) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
    auto decoded = decode();
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return decoded;
}

// Why a file cannot be opened, in the words of the messages around it.
QString openFailure(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("no such file");
    case EACCES:
        return QStringLiteral("permission denied");
    default:
        return QString::fromStdString(std::generic_category().message(error));
    }
}

// Reads the input named `name` with `read`, opened by the bytes it was given:
// the reader gets the process's own link to it, a name Qt cannot mangle.
// Opened without waiting, so that a FIFO is refused rather than waited on.
template <class Read> LoadedImage readInput(const QString& name, Read&& read) {
    const int fd = open(fileNameBytes(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {{}, openFailure(errno)};
    LoadedImage loaded = read(QStringLiteral("/proc/self/fd/%1").arg(fd));
    close(fd);
    return loaded;
}

// Marks are painted over the upright photo, so they are read without EXIF
// rotation.
LoadedImage loadMarks(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    LoadedImage marks = readImageFile(reader);
    if (marks.image.isNull())
        return marks;
    const QSize size = marks.image.size();
    marks.image = inWorkingFormat(marks.image);
    return marks.image.isNull() ? outOfMemoryFor(size) : marks;
}

// Out of memory is no fault of the file: the run could not be made.
int failToRead(const QString& path, const LoadedImage& loaded) {
    return fail(loaded.outOfMemory ? CutoutCommand::ExitCutoutFailed
                                   : CutoutCommand::ExitUnreadableInput,
                QStringLiteral("cannot read %1: %2").arg(shownFileName(path), loaded.error));
}

int failToWrite(const QString& path, const QString& why) {
    return fail(CutoutCommand::ExitUnwritableOutput,
                QStringLiteral("cannot write %1: %2").arg(shownFileName(path), why));
}

// Same device and inode, whatever the paths or links that lead there.
bool isSameFile(const QString& a, const QString& b) {
    std::error_code error;
    return std::filesystem::equivalent(fileNameBytes(a).toStdString(),
                                       fileNameBytes(b).toStdString(), error);
}

// In a sticky folder such as /tmp only a file's owner (or the folder's) may
// rename over it, as the save does once the file is complete.
bool isOthersInStickyFolder(const QString& path) {
    struct stat file = {}, folder = {};
    if (stat(QFile::encodeName(path).constData(), &file) != 0 ||
        stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return false;
    const uid_t me = geteuid();
    return (folder.st_mode & S_ISVTX) && me != 0 && file.st_uid != me && folder.st_uid != me;
}

// What writePNG() would meet that the folder checks miss (a link into a
// missing folder, a file or folder that takes no writing, a name too long),
// found by starting its QSaveFile and cancelling: that writes beside `out`
// and leaves `out` itself as it was.
std::optional<QString> saveProblem(const QString& out) {
    QSaveFile probe(out);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting();
    // The save names its file only when it is complete: the name's length
    // would fail it then.
    const QFileInfo link(out);
    const QFileInfo target(link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath());
    const long longest =
        pathconf(QFile::encodeName(target.absolutePath()).constData(), _PC_NAME_MAX);
    if (longest > 0 && QFile::encodeName(target.fileName()).size() > longest)
        return QString::fromStdString(std::generic_category().message(ENAMETOOLONG));
    return std::nullopt;
}

QString failureText(WorkFailure failure) {
    switch (failure) {
    case WorkFailure::OutOfMemory:
        return QStringLiteral("not enough memory to make the cut-out");
    case WorkFailure::NoThread:
        return QStringLiteral("no thread could be started to make the cut-out");
    case WorkFailure::None:
    case WorkFailure::Other:
        break;
    }
    return QStringLiteral("the cut-out could not be made");
}

QString sizeText(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

double secondsSince(const QElapsedTimer& clock) {
    return double(clock.nsecsElapsed()) / 1e9;
}

struct CommandLine {
    CommandLine() {
        parser.setApplicationDescription(
            QStringLiteral(
                "Cuts the subject out of PHOTO as marked in MARKS, an image of the photo's size: "
                "red = remove, green = keep, blue = edge detail (hair, fur), transparent = let "
                "Tessivo decide.\n"
                "Exit codes: %1 usage, %2 unreadable PHOTO or MARKS, %3 MARKS size differs from "
                "PHOTO, %4 OUT cannot be written (checked before PHOTO is read), %5 the cut-out "
                "could "
                "not be made.")
                .arg(CutoutCommand::ExitUsage)
                .arg(CutoutCommand::ExitUnreadableInput)
                .arg(CutoutCommand::ExitSizeMismatch)
                .arg(CutoutCommand::ExitUnwritableOutput)
                .arg(CutoutCommand::ExitCutoutFailed));
        parser.addOptions({help, output, quality, edgeBlur, timings, keepEdgeColours});
        parser.addPositionalArgument(QStringLiteral("PHOTO"), QStringLiteral("The photo."));
        parser.addPositionalArgument(QStringLiteral("MARKS"), QStringLiteral("The marks image."));
    }

    QCommandLineParser parser;
    // Our own help option: Qt's adds a --help-all about Qt options that do not apply.
    QCommandLineOption help{QStringList{"h", "help"}, QStringLiteral("Shows this help.")};
    QCommandLineOption output{QStringList{"o", "output"},
                              QStringLiteral("Where to write the PNG cut-out."),
                              QStringLiteral("OUT")};
    QCommandLineOption quality{QStringLiteral("quality"),
                               QStringLiteral("First-pass quality, >= 0 (default %1).")
                                   .arg(CutoutEngine::kDefaultFirstPassQuality),
                               QStringLiteral("Q")};
    QCommandLineOption edgeBlur{
        QStringLiteral("edge-blur"),
        QStringLiteral("Edge blur radius in pixels, >= 0 (default %1); above %2 it is "
                       "worked out on a reduced copy, as fast as %2, and above the photo's "
                       "longer side it acts as that side.")
            .arg(CutoutEngine::kDefaultEdgeBlurRadius)
            .arg(kExactEdgeBlurRadius),
        QStringLiteral("R")};
    QCommandLineOption timings{QStringLiteral("timings"),
                               QStringLiteral("Print the run's timings as JSON on stdout.")};
    QCommandLineOption keepEdgeColours{
        QStringLiteral("keep-edge-colours"),
        QStringLiteral("Keep the photo's colours at the feathered edge instead of cleaning "
                       "the old background's tint out of them.")};
};

} // namespace

int CutoutCommand::run(const QStringList& arguments) {
    Options options;
    if (const std::optional<int> done = parse(arguments, &options))
        return *done;
    return cutOut(options);
}

std::optional<int> CutoutCommand::parse(const QStringList& arguments, Options* options) {
    CommandLine line;
    QCommandLineParser& parser = line.parser;
    if (!parser.parse(arguments))
        return fail(ExitUsage, parser.errorText());
    if (parser.isSet(line.help)) {
        QTextStream(stdout) << parser.helpText();
        return ExitSuccess;
    }
    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 2)
        return fail(ExitUsage, QStringLiteral("expected PHOTO and MARKS (see --help)"));
    if (parser.value(line.output).isEmpty())
        return fail(ExitUsage, QStringLiteral("missing -o OUT"));
    options->photoPath = paths[0];
    options->marksPath = paths[1];
    options->outputPath = parser.value(line.output);
    options->timings = parser.isSet(line.timings);
    options->cleanEdgeColours = !parser.isSet(line.keepEdgeColours);
    for (const auto& [option, target] : {std::pair{&line.quality, &options->quality},
                                         std::pair{&line.edgeBlur, &options->edgeBlurRadius}}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<double> value = nonNegativeNumber(parser.value(*option));
        if (!value)
            return fail(ExitUsage, QStringLiteral("--%1 needs a number >= 0, not '%2'")
                                       .arg(option->names().constFirst(), parser.value(*option)));
        *target = *value;
    }
    return std::nullopt;
}

std::optional<QString> CutoutCommand::outputProblem(const Options& options) {
    const QString& out = options.outputPath;
    if (!isQtFileName(out))
        return QStringLiteral("the name is not UTF-8; choose a name in UTF-8");
    const QFileInfo dir(QFileInfo(out).absolutePath());
    if (!dir.isDir())
        return QStringLiteral("no such directory");
    // QSaveFile writes a new file next to OUT and renames it over OUT.
    if (!dir.isWritable())
        return QStringLiteral("the folder is not writable");
    if (QFileInfo::exists(out)) {
        // Renaming over a device or a FIFO would replace it, not write into it.
        if (const QString reason = notARegularFileReason(out); !reason.isEmpty())
            return reason;
        for (const QString& input : {options.photoPath, options.marksPath})
            if (isSameFile(out, input))
                return QStringLiteral("it is the input %1").arg(shownFileName(input));
        if (!QFileInfo(out).isWritable())
            return QStringLiteral("the file is not writable");
        if (isOthersInStickyFolder(QFileInfo(out).canonicalFilePath()))
            return QStringLiteral("the folder lets only the file's owner replace it");
    }
    return saveProblem(out);
}

int CutoutCommand::loadInputs(const Options& options, QImage* photo, QImage* marks) {
    // Checked before the slow part, so that a typo does not cost a whole run.
    if (const std::optional<QString> problem = outputProblem(options))
        return failToWrite(options.outputPath, *problem);
    const LoadedImage loaded =
        withDecoderOutputDropped([&] { return readInput(options.photoPath, loadPhoto); });
    if (loaded.image.isNull())
        return failToRead(options.photoPath, loaded);
    const LoadedImage loadedMarks =
        withDecoderOutputDropped([&] { return readInput(options.marksPath, loadMarks); });
    if (loadedMarks.image.isNull())
        return failToRead(options.marksPath, loadedMarks);
    if (loadedMarks.image.size() != loaded.image.size())
        return fail(ExitSizeMismatch,
                    QStringLiteral("the marks are %1 but the photo is %2")
                        .arg(sizeText(loadedMarks.image.size()), sizeText(loaded.image.size())));
    *photo = loaded.image;
    *marks = loadedMarks.image;
    return ExitSuccess;
}

int CutoutCommand::cutOut(const Options& options) {
    QImage photo, marks;
    if (const int code = loadInputs(options, &photo, &marks))
        return code;
    const QSize photoSize = photo.size();

    _runner.engine()->setFirstPassQuality(options.quality);
    _runner.engine()->setEdgeBlurRadius(options.edgeBlurRadius);
    _runner.engine()->setCleansEdgeColours(options.cleanEdgeColours);
    followRunner();
    _clock.start();
    _runner.startRun(photo, marks);
    // The run keeps what it needs; at 100 megapixels every copy we drop counts.
    photo = QImage();
    marks = QImage();
    _loop.exec();

    const QImage cutout = _finalImage.isNull() ? _firstImage : _finalImage;
    _firstImage = _finalImage = QImage();
    // A failed second pass leaves the first pass's rough edges: not a result.
    if (cutout.isNull() || _failure != WorkFailure::None)
        return fail(ExitCutoutFailed, failureText(_failure));
    QString error;
    if (!writePNG(cutout, options.outputPath, &error))
        return failToWrite(options.outputPath, error);
    if (options.timings)
        if (!printTimings(photoSize))
            return fail(ExitUnwritableOutput,
                        QStringLiteral("cannot write the timings on stdout: %1")
                            .arg(QString::fromStdString(std::generic_category().message(errno))));
    return ExitSuccess;
}

void CutoutCommand::followRunner() {
    QObject::connect(&_runner, &CutoutRunner::firstCutoutReady, &_loop,
                     [this](const QImage& image) { recordFirstCutout(image); });
    QObject::connect(&_runner, &CutoutRunner::secondPassStarted, &_loop,
                     [this] { recordTileCounts(); });
    QObject::connect(&_runner, &CutoutRunner::finished, &_loop,
                     [this](bool hadSecondPass, const QImage& finalImage) {
                         runFinished(hadSecondPass, finalImage);
                     });
    QObject::connect(&_runner, &CutoutRunner::failed, &_loop,
                     [this](WorkFailure failure) { _failure = failure; });
}

void CutoutCommand::recordFirstCutout(const QImage& image) {
    _firstPassSeconds = secondsSince(_clock);
    _firstImage = image;
    _reducedSize = _runner.engine()->reducedSize();
}

void CutoutCommand::recordTileCounts() {
    _tiles = _runner.engine()->lastTileCount();
    _edgeTiles = _runner.engine()->lastEdgeTileCount();
}

void CutoutCommand::runFinished(bool hadSecondPass, const QImage& finalImage) {
    _finalSeconds = secondsSince(_clock);
    if (hadSecondPass)
        _finalImage = finalImage;
    _loop.quit();
}

bool CutoutCommand::printTimings(const QSize& photoSize) const {
    const QJsonObject timings{
        {"width", photoSize.width()},
        {"height", photoSize.height()},
        {"first_pass_s", _firstPassSeconds},
        {"final_s", _finalSeconds},
        {"tiles", _tiles},
        {"edge_tiles", _edgeTiles},
        {"reduced_width", _reducedSize.width()},
        {"reduced_height", _reducedSize.height()},
    };
    QTextStream out(stdout);
    out << QJsonDocument(timings).toJson(QJsonDocument::Compact) << Qt::endl;
    // A closed or full stdout loses the figures without a word otherwise.
    errno = 0;
    return out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
}

} // namespace tessivo

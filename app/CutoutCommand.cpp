#include "CutoutCommand.h"

#include "BatchCutout.h"
#include "CutoutExport.h"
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
#include <limits>
#include <shared_mutex>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessivo {

namespace {

const QString kProgram = QStringLiteral("tessivo-cutout");

int fail(int code, const QString& message) {
    return CutoutCommand::fail(code, message);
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
    // Its temporary file must not outlive a signal either.
    std::shared_lock writing(fileWriteLock());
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
        // Before it is added: the parser keeps a copy.
        trimMargin.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.setApplicationDescription(
            QStringLiteral(
                "Cuts the subject out of PHOTO as marked in MARKS, an image of the photo's size: "
                "red = remove, green = keep, blue = edge detail (hair, fur: matted from the "
                "photo's colours), transparent = let Tessivo decide.\n"
                "Or, with --batch PHOTOS_DIR --marks MARKS_DIR -o OUT_DIR, cuts out every photo of "
                "PHOTOS_DIR with the marks of the same "
                "name (any image suffix) in MARKS_DIR, and writes OUT_DIR/NAME.png (.webp, "
                ".jpg), NAME being the photo's name without its suffix. One line per photo and "
                "a summary go to stderr; a photo that fails does not stop the others.\n"
                "Exit codes: %1 usage, %2 unreadable PHOTO or MARKS, %3 MARKS size differs from "
                "PHOTO, %4 OUT cannot be written (checked before PHOTO is read), %5 the cut-out "
                "could not be made. A batch exits with the worst of its photos' codes, in the "
                "order %4, %5, %3, %2.")
                .arg(CutoutCommand::ExitUsage)
                .arg(CutoutCommand::ExitUnreadableInput)
                .arg(CutoutCommand::ExitSizeMismatch)
                .arg(CutoutCommand::ExitUnwritableOutput)
                .arg(CutoutCommand::ExitCutoutFailed));
        parser.addOptions({help, output, format, quality, trim, trimMargin, background, shadow,
                           maxSize, batch, marks, jobs, firstPassQuality, edgeBlur, timings,
                           keepEdgeColours, edges});
        parser.addPositionalArgument(QStringLiteral("PHOTO"), QStringLiteral("The photo."));
        parser.addPositionalArgument(QStringLiteral("MARKS"), QStringLiteral("The marks image."));
    }

    // --trim takes its margin only as --trim=MARGIN, which Qt's parser
    // cannot say: that form becomes the hidden option.
    static QStringList withTrimMargin(const QStringList& arguments) {
        QStringList out;
        bool options = true;
        for (const QString& argument : arguments) {
            options = options && argument != QLatin1String("--");
            if (options && argument.startsWith(QLatin1String("--trim=")))
                out << QStringLiteral("--trim") << QStringLiteral("--trim-margin")
                    << argument.mid(7);
            else
                out << argument;
        }
        return out;
    }

    QCommandLineParser parser;
    // Our own help option: Qt's adds a --help-all about Qt options that do not apply.
    QCommandLineOption help{QStringList{"h", "help"}, QStringLiteral("Shows this help.")};
    QCommandLineOption output{
        QStringList{"o", "output"},
        QStringLiteral("Where to write the cut-out; with --batch, the folder to write them into."),
        QStringLiteral("OUT")};
    QCommandLineOption format{QStringList{"format"},
                              QStringLiteral("png (default, lossless), webp (with transparency) "
                                             "or jpeg (needs --background)."),
                              QStringLiteral("FORMAT")};
    QCommandLineOption quality{
        QStringLiteral("output-quality"),
        QStringLiteral("WebP or JPEG quality, 1-100. WebP is lossless at 100, its default; JPEG "
                       "defaults to %1.")
            .arg(ExportSettings::kDefaultJpegQuality),
        QStringLiteral("N")};
    QCommandLineOption trim{
        QStringLiteral("trim"),
        QStringLiteral("Crop to the visible subject (and its shadow). --trim=MARGIN leaves a "
                       "margin round it, in pixels (20) or in percent of the subject's longer "
                       "side (5%); it may reach past the photo, filled with the background.")};
    QCommandLineOption trimMargin{QStringLiteral("trim-margin"), QString(),
                                  QStringLiteral("MARGIN")};
    QCommandLineOption background{
        QStringLiteral("background"),
        QStringLiteral("Put the cut-out on an opaque colour: a name (white) or #rrggbb. Without "
                       "it the background is transparent."),
        QStringLiteral("COLOUR")};
    QCommandLineOption shadow{QStringLiteral("shadow"),
                              QStringLiteral("Add a soft drop shadow under the subject.")};
    QCommandLineOption maxSize{
        QStringLiteral("max-size"),
        QStringLiteral("Reduce the output so that its longer side is at most N pixels (never "
                       "enlarged)."),
        QStringLiteral("N")};
    QCommandLineOption batch{QStringLiteral("batch"),
                             QStringLiteral("Cut out every photo of this folder (with --marks and "
                                            "-o OUT_DIR, no PHOTO or MARKS)."),
                             QStringLiteral("PHOTOS_DIR")};
    QCommandLineOption marks{QStringLiteral("marks"),
                             QStringLiteral("With --batch: the folder of the marks."),
                             QStringLiteral("MARKS_DIR")};
    QCommandLineOption jobs{QStringLiteral("jobs"),
                            QStringLiteral("With --batch: photos cut out at once (default: as "
                                           "many as the free memory holds, at most one a core)."),
                            QStringLiteral("N")};
    QCommandLineOption firstPassQuality{QStringLiteral("quality"),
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
    QCommandLineOption edges{
        QStringLiteral("edges"),
        QStringLiteral("smooth (default): the hard cut feathered by --edge-blur; detailed: the "
                       "edge band, and any edge detail marked in blue, matted from the photo's "
                       "colours, for hair and soft rims (slower; --edge-blur does not apply)."),
        QStringLiteral("smooth|detailed")};
    QCommandLineOption keepEdgeColours{
        QStringLiteral("keep-edge-colours"),
        QStringLiteral("Keep the photo's colours at the feathered edge instead of cleaning "
                       "the old background's tint out of them.")};
};

// A whole number in [low, high].
std::optional<int> wholeNumber(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// "20", "20px" or "5%".
bool readTrimMargin(const QString& text, ExportSettings* settings) {
    QString number = text.trimmed();
    settings->trimMarginInPercent = number.endsWith(QLatin1Char('%'));
    if (settings->trimMarginInPercent)
        number.chop(1);
    else if (number.endsWith(QLatin1String("px")))
        number.chop(2);
    const std::optional<double> margin = nonNegativeNumber(number);
    if (!margin || *margin > 1e6)
        return false;
    settings->trimMargin = *margin;
    return true;
}

std::optional<QColor> opaqueColour(const QString& text) {
    if (!QColor::isValidColorName(text))
        return std::nullopt;
    const QColor colour = QColor::fromString(text);
    if (colour.alpha() != 255)
        return std::nullopt;
    return colour;
}

} // namespace

int CutoutCommand::run(const QStringList& arguments) {
    Options options;
    if (const std::optional<int> done = parse(arguments, &options))
        return *done;
    if (options.batch)
        return BatchCutout(options).run();
    return cutOut(options);
}

void CutoutCommand::printLine(const QString& message) {
    QTextStream(stderr) << kProgram << ": " << message << Qt::endl;
}

int CutoutCommand::fail(int code, const QString& message) {
    printLine(message);
    return code;
}

namespace {

// The output settings of the command line; the exit code when they are wrong.
std::optional<int> parseOutputSettings(const CommandLine& line, ExportSettings* settings) {
    const QCommandLineParser& parser = line.parser;
    auto usage = [](const QString& message) { return fail(CutoutCommand::ExitUsage, message); };
    if (parser.isSet(line.format)) {
        const std::optional<ExportSettings::Format> format =
            ExportSettings::formatNamed(parser.value(line.format));
        if (!format)
            return usage(QStringLiteral("--format is png, webp or jpeg, not '%1'")
                             .arg(parser.value(line.format)));
        settings->format = *format;
    }
    if (parser.isSet(line.quality)) {
        if (settings->format == ExportSettings::Format::Png)
            return usage(
                QStringLiteral("--output-quality is for --format webp or jpeg; PNG is lossless"));
        settings->quality = wholeNumber(parser.value(line.quality), 1, 100);
        if (!settings->quality)
            return usage(
                QStringLiteral("--output-quality needs a whole number from 1 to 100, not '%1'")
                    .arg(parser.value(line.quality)));
    }
    settings->trim = parser.isSet(line.trim);
    if (parser.isSet(line.trimMargin) && !readTrimMargin(parser.value(line.trimMargin), settings))
        return usage(
            QStringLiteral("--trim=MARGIN needs pixels (20) or a percentage (5%), not '%1'")
                .arg(parser.value(line.trimMargin)));
    if (parser.isSet(line.background)) {
        settings->background = opaqueColour(parser.value(line.background));
        if (!settings->background)
            return usage(QStringLiteral("--background needs a colour name or #rrggbb, not '%1'")
                             .arg(parser.value(line.background)));
    }
    settings->shadow = parser.isSet(line.shadow);
    if (parser.isSet(line.maxSize)) {
        const std::optional<int> size =
            wholeNumber(parser.value(line.maxSize), 1, std::numeric_limits<int>::max());
        if (!size)
            return usage(QStringLiteral("--max-size needs a whole number of pixels >= 1, not '%1'")
                             .arg(parser.value(line.maxSize)));
        settings->maxSize = *size;
    }
    if (const QString problem = settings->problem(); !problem.isEmpty())
        return usage(problem);
    return std::nullopt;
}

// PHOTO MARKS -o OUT, or --batch PHOTOS_DIR --marks MARKS_DIR -o OUT_DIR.
std::optional<int> parseFiles(const CommandLine& line, CutoutOptions* options) {
    const QCommandLineParser& parser = line.parser;
    auto usage = [](const QString& message) { return fail(CutoutCommand::ExitUsage, message); };
    const QStringList paths = parser.positionalArguments();
    options->batch = parser.isSet(line.batch);
    if (options->batch) {
        if (!paths.isEmpty())
            return usage(QStringLiteral("--batch takes folders, not PHOTO and MARKS"));
        if (parser.value(line.batch).isEmpty() || parser.value(line.marks).isEmpty())
            return usage(QStringLiteral("--batch needs PHOTOS_DIR and --marks MARKS_DIR"));
        if (parser.isSet(line.timings))
            return usage(QStringLiteral("--timings is for one photo, not --batch"));
        if (parser.isSet(line.jobs)) {
            const std::optional<int> jobs = wholeNumber(parser.value(line.jobs), 1, 1024);
            if (!jobs)
                return usage(QStringLiteral("--jobs needs a whole number from 1 to 1024, not '%1'")
                                 .arg(parser.value(line.jobs)));
            options->jobs = *jobs;
        }
    } else {
        for (const QCommandLineOption* option : {&line.marks, &line.jobs})
            if (parser.isSet(*option))
                return usage(
                    QStringLiteral("--%1 works with --batch").arg(option->names().constFirst()));
        if (paths.size() != 2)
            return usage(QStringLiteral("expected PHOTO and MARKS (see --help)"));
    }
    if (parser.value(line.output).isEmpty())
        return usage(options->batch ? QStringLiteral("missing -o OUT_DIR")
                                    : QStringLiteral("missing -o OUT"));
    options->photoPath = options->batch ? parser.value(line.batch) : paths[0];
    options->marksPath = options->batch ? parser.value(line.marks) : paths[1];
    options->outputPath = parser.value(line.output);
    return std::nullopt;
}

} // namespace

std::optional<int> CutoutCommand::parse(const QStringList& arguments, Options* options) {
    CommandLine line;
    QCommandLineParser& parser = line.parser;
    if (!parser.parse(CommandLine::withTrimMargin(arguments)))
        return fail(ExitUsage, parser.errorText());
    if (parser.isSet(line.help)) {
        QTextStream(stdout) << parser.helpText();
        return ExitSuccess;
    }
    if (const std::optional<int> done = parseFiles(line, options))
        return done;
    options->timings = parser.isSet(line.timings);
    options->cleanEdgeColours = !parser.isSet(line.keepEdgeColours);
    if (parser.isSet(line.edges)) {
        const QString edges = parser.value(line.edges);
        if (edges != QLatin1String("smooth") && edges != QLatin1String("detailed"))
            return fail(ExitUsage,
                        QStringLiteral("--edges is smooth or detailed, not '%1'").arg(edges));
        options->detailedEdges = edges == QLatin1String("detailed");
    }
    for (const auto& [option, target] :
         {std::pair{&line.firstPassQuality, &options->firstPassQuality},
          std::pair{&line.edgeBlur, &options->edgeBlurRadius}}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<double> value = nonNegativeNumber(parser.value(*option));
        if (!value)
            return fail(ExitUsage, QStringLiteral("--%1 needs a number >= 0, not '%2'")
                                       .arg(option->names().constFirst(), parser.value(*option)));
        *target = *value;
    }
    return parseOutputSettings(line, &options->output);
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

    _runner.engine()->setFirstPassQuality(options.firstPassQuality);
    _runner.engine()->setEdgeBlurRadius(options.edgeBlurRadius);
    _runner.engine()->setCleansEdgeColours(options.cleanEdgeColours);
    _runner.engine()->setDetailedEdges(options.detailedEdges);
    followRunner();
    _clock.start();
    _runner.startRun(photo, marks);
    // The run keeps what it needs; at 100 megapixels every copy we drop counts.
    photo = QImage();
    marks = QImage();
    _loop.exec();

    QImage cutout = _finalImage.isNull() ? _firstImage : _finalImage;
    _firstImage = _finalImage = QImage();
    // A failed second pass leaves the first pass's rough edges: not a result.
    if (cutout.isNull() || _failure != WorkFailure::None)
        return fail(ExitCutoutFailed, failureText(_failure));
    if (const int code = writeOutput(options, std::move(cutout)))
        return code;
    if (options.timings)
        if (!printTimings(photoSize))
            return fail(ExitUnwritableOutput,
                        QStringLiteral("cannot write the timings on stdout: %1")
                            .arg(QString::fromStdString(std::generic_category().message(errno))));
    return ExitSuccess;
}

int CutoutCommand::writeOutput(const Options& options, QImage cutout) {
    const CutoutExport exporter(options.output);
    QString error;
    const QImage picture = exporter.compose(cutout, &error);
    // Framed or reduced, the full-size cut-out is not needed for encoding.
    cutout = QImage();
    if (picture.isNull())
        return fail(ExitCutoutFailed, error);
    if (!exporter.write(picture, options.outputPath, &error))
        return failToWrite(options.outputPath, error);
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

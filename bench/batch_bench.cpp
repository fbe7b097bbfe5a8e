// Times tessivo-cutout --batch on a folder of enlarged sample photos against
// the same photos cut out one after the other by single runs, and measures the
// peak memory of both. --export instead times the export of a 24-megapixel
// cut-out at a few settings, with the memory each adds.

#include "BenchMeasure.h"
#include "BenchScene.h"
#include "CutoutExport.h"
#include "ImageFileIO.h"
#include "ImageOpenCV.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <optional>

#include <sys/resource.h>

using namespace tessivo;

namespace {

// Control goes from parseOptions either to timeExports, which measures inside this process and
// starts no other, or to writePhotos and then runCommand, once for each photo and once for the
// whole folder. Both ways of running read the same photos/ and marks/ folders and write to single/
// and batch/, so their figures compare like with like. The photos must be on disk before the first
// run, and the resource usage of the children is read only after the last one has ended.
struct Options {
    bool exportOnly = false;
    int count = 20;
    double megapixels = 12;
    QString jobs;   // empty: the command's default
    QString folder; // empty: a temporary one
};

struct Run {
    double seconds = 0;
    // Summed over the process tree at each sample, so a peak shorter than the sampling interval
    // can be missed, and pages shared by several processes count once for each.
    double peakMB = 0; // all processes of the run together, sampled
    int exitCode = -1;
};

// The command is looked up next to this program, so both have to be built into the same directory.
QString cutoutProgram() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/tessivo-cutout");
}

// Resident memory of `pid` in kB; 0 once it is gone.
qint64 residentKB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    return 0;
}

// `pid` and every process below it.
QList<qint64> processTree(qint64 pid) {
    QList<qint64> tree{pid};
    // The list grows while it is walked, so children found here are later asked for their own
    // children. An index stays valid when appending reallocates the list, which an iterator would
    // not.
    for (qsizetype at = 0; at < tree.size(); ++at) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tree[at]));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        // A process without children gives an empty text, which split turns into one empty piece;
        // without the check below it would be added as pid 0.
        for (const QByteArray& child : children.readAll().simplified().split(' '))
            if (!child.isEmpty())
                tree << child.toLongLong();
    }
    return tree;
}

// Runs the command to its end, sampling the memory of its process tree.
Run runCommand(const QStringList& arguments) {
    QProcess process;
    // Error output of the command goes straight to this program's, so its messages stay visible,
    // while its standard output is dropped and cannot mix with the table.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    Run run;
    QTimer sampler;
    sampler.setInterval(20);
    // Runs in the event loop below, between start and finish. A tick when no process is running
    // sees pid 0, finds nothing to read for it and adds 0, which leaves the maximum as it was.
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        qint64 kB = 0;
        for (const qint64 pid : processTree(process.processId()))
            kB += residentKB(pid);
        run.peakMB = std::max(run.peakMB, double(kB) / 1024);
    });
    // Started before the process is, so the wall time includes starting the program, a cost a
    // single run pays for each photo and the batch once.
    QElapsedTimer clock;
    clock.start();
    process.start(cutoutProgram(), arguments);
    sampler.start();
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.exitCode = process.exitCode();
    return run;
}

// Alternates the two samples so that the batch is not one photo twenty times.
bool writePhotos(const Options& options, const QDir& dir) {
    dir.mkpath(QStringLiteral("photos"));
    dir.mkpath(QStringLiteral("marks"));
    const QStringList samples{QStringLiteral(TESSIVO_EXAMPLES_DIR "/Photo_1.jpg"),
                              QStringLiteral(TESSIVO_EXAMPLES_DIR "/Photo_2.jpg")};
    // Each sample is enlarged once and written under every second number. With a count of 5 the
    // first becomes photo_01, 03 and 05 and the second photo_02 and 04; the minimum keeps a count
    // of 1 from preparing a sample it does not use.
    for (int i = 0; i < std::min<int>(options.count, samples.size()); ++i) {
        const Scene scene = makeScene(loadPhoto(samples[i]).image, samples[i], options.megapixels);
        if (scene.photo.isNull())
            return false;
        for (int n = i; n < options.count; n += int(samples.size())) {
            // Photo and marks share this stem, by which main finds the marks that belong to a
            // photo.
            const QString name = QStringLiteral("photo_%1").arg(n + 1, 2, 10, QLatin1Char('0'));
            QImageWriter photo(dir.filePath("photos/" + name + ".jpg"), "jpeg");
            photo.setQuality(92);
            if (!photo.write(scene.photo) ||
                !scene.marks.save(dir.filePath("marks/" + name + ".png")))
                return false;
        }
    }
    return true;
}

std::optional<Options> parseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times tessivo-cutout --batch against single runs one after the other."));
    parser.addHelpOption();
    parser.addOptions({
        {"count", "Photos in the batch (default 20).", "N"},
        {"megapixels", "Size of each photo (default 12).", "MP"},
        {"jobs", "Passed on as --jobs (default: the command's own choice).", "N"},
        {"folder", "Where to put the photos and results (default: a temporary folder).", "DIR"},
        {"export", "Time the export of a cut-out of --megapixels (default 24) instead."},
    });
    // Ends the program itself on --help or an unknown option, so the lines below see only options
    // declared above.
    parser.process(app);
    Options options;
    bool ok = true;
    if (parser.isSet("count"))
        options.count = parser.value("count").toInt(&ok);
    if (ok && parser.isSet("megapixels"))
        options.megapixels = parser.value("megapixels").toDouble(&ok);
    if (!ok || options.count < 1 || options.megapixels <= 0) {
        std::fprintf(stderr, "--count and --megapixels need positive numbers\n");
        return std::nullopt;
    }
    options.exportOnly = parser.isSet("export");
    // The 24 replaces the default of 12 only when no size was given, so an explicit --megapixels
    // also holds for the export.
    if (options.exportOnly && !parser.isSet("megapixels"))
        options.megapixels = 24;
    // Kept as text and handed on as it is; judging the number is left to the command.
    options.jobs = parser.value("jobs");
    options.folder = parser.value("folder");
    return options;
}

// The sample enlarged, cut out along a soft-edged ellipse.
QImage benchCutout(double megapixels) {
    QImage cutout = inWorkingFormat(makeDefaultScene(megapixels).photo);
    QImage alpha(cutout.size(), QImage::Format_Alpha8);
    // The mask starts fully transparent. An Alpha8 image stores opacity alone, so the black brush
    // below serves only to make the ellipse opaque.
    alpha.fill(Qt::transparent);
    QPainter shape(&alpha);
    shape.setRenderHint(QPainter::Antialiasing);
    shape.setPen(Qt::NoPen);
    shape.setBrush(Qt::black);
    // Insets of 20 % at the sides and 10 % at top and bottom: on 6000 x 4000 the ellipse spans
    // columns 1200 to 4800 and rows 400 to 3600.
    shape.drawEllipse(QRectF(cutout.rect())
                          .adjusted(cutout.width() * 0.2, cutout.height() * 0.1,
                                    -cutout.width() * 0.2, -cutout.height() * 0.1));
    // Painting on the mask has to be finished before the next painter reads it as a source.
    shape.end();
    QPainter painter(&cutout);
    // DestinationIn keeps the photo's colours and scales them by the mask's opacity: gone outside
    // the ellipse, partly transparent along its antialiased edge.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, alpha);
    return cutout;
}

int timeExports(const Options& options) {
    const QImage cutout = benchCutout(options.megapixels);
    QTemporaryDir dir;
    struct Row {
        const char* name;
        ExportSettings settings;
    };
    // Each row starts from the default ExportSettings, and the lines below change only what its
    // name says.
    std::vector<Row> rows(6);
    rows[0].name = "PNG as it is";
    rows[1].name = "PNG trim 5% shadow white";
    rows[1].settings.trim = rows[1].settings.shadow = true;
    rows[1].settings.trimMargin = 5;
    rows[1].settings.trimMarginInPercent = true;
    rows[1].settings.background = QColor(Qt::white);
    rows[2].name = "WebP lossless";
    rows[2].settings.format = ExportSettings::Format::WebP;
    rows[3].name = "WebP 85 shadow";
    rows[3].settings.format = ExportSettings::Format::WebP;
    rows[3].settings.quality = 85;
    rows[3].settings.shadow = true;
    rows[4].name = "JPEG 90 white";
    rows[4].settings.format = ExportSettings::Format::Jpeg;
    rows[4].settings.background = QColor(Qt::white);
    rows[5].name = "PNG trim max 2048";
    rows[5].settings.trim = true;
    rows[5].settings.maxSize = 2048;
    std::printf("export of a %dx%d cut-out (%.1f MP), load %s\n", cutout.width(), cutout.height(),
                cutout.width() * cutout.height() / 1e6, qPrintable(loadAverage()));
    std::printf("%-28s %10s %10s %12s %10s\n", "", "compose s", "write s", "added MB", "file MB");
    for (const Row& row : rows) {
        const CutoutExport exporter(row.settings);
        const QString path = dir.filePath(QStringLiteral("out.") + row.settings.suffix());
        // The order matters: the peak is reset first, then the present memory is noted, so that
        // peak minus `before` is what this export added. The cut-out is already loaded by then and
        // does not count.
        resetPeakMemory();
        const qint64 before = ownStatusKB("VmRSS");
        QElapsedTimer clock;
        clock.start();
        QImage picture = exporter.compose(cutout);
        const double composed = double(clock.nsecsElapsed()) / 1e9;
        if (!exporter.write(picture, path))
            return 1;
        // Releasing the picture falls into the write time. It does not lower the memory figure,
        // because VmHWM is a high-water mark.
        picture = QImage();
        // The clock runs on from composing, so that part is taken off: 3.0 s in all with 1.2 s
        // composed leaves 1.8 s for writing.
        const double written = double(clock.nsecsElapsed()) / 1e9 - composed;
        std::printf("%-28s %10.2f %10.2f %12.0f %10.1f\n", row.name, composed, written,
                    double(ownStatusKB("VmHWM") - before) / 1024,
                    double(QFileInfo(path).size()) / (1 << 20));
    }
    return 0;
}

} // namespace

// Returns 2 for bad options, 1 when photos or an export cannot be written, and otherwise the
// batch's own exit code; a failed single run is only reported.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parseOptions(app);
    if (!options)
        return 2;
    if (options->exportOnly)
        return timeExports(*options);
    // Removes itself with all photos and results when main ends. A folder given with --folder is
    // left in place.
    QTemporaryDir temporary;
    const QDir dir(options->folder.isEmpty() ? temporary.path() : options->folder);
    std::fprintf(stderr, "writing %d photos of %.0f MP into %s\n", options->count,
                 options->megapixels, qPrintable(dir.path()));
    if (!writePhotos(*options, dir)) {
        std::fprintf(stderr, "could not write the photos\n");
        return 1;
    }
    dir.mkpath(QStringLiteral("single"));
    dir.mkpath(QStringLiteral("batch"));

    const QString loadBefore = loadAverage();
    Run single;
    for (const QString& photo : QDir(dir.filePath("photos")).entryList(QDir::Files, QDir::Name)) {
        const QString name = QFileInfo(photo).completeBaseName();
        const Run one =
            runCommand({dir.filePath("photos/" + photo), dir.filePath("marks/" + name + ".png"),
                        "-o", dir.filePath("single/" + name + ".png")});
        if (one.exitCode != 0)
            std::fprintf(stderr, "single run of %s failed with %d\n", qPrintable(photo),
                         one.exitCode);
        // Single runs follow one another, so their times add up but their peaks do not: 3 s at 400
        // MB and 4 s at 500 MB make 7 s at 500 MB. A failed run still counts.
        single.seconds += one.seconds;
        single.peakMB = std::max(single.peakMB, one.peakMB);
    }
    const QString loadBetween = loadAverage();
    QStringList batchArguments{"--batch", dir.filePath("photos"), "--marks", dir.filePath("marks"),
                               "-o",      dir.filePath("batch")};
    if (!options->jobs.isEmpty())
        batchArguments << "--jobs" << options->jobs;
    const Run batch = runCommand(batchArguments);
    // Covers the children that have ended and been waited for, single runs and batch alike. Its
    // ru_maxrss is the largest single process in kB on Linux, not a sum over the tree as in
    // peakMB.
    rusage children = {};
    getrusage(RUSAGE_CHILDREN, &children);

    std::printf("%d photos of %.0f MP, %d cores\n", options->count, options->megapixels,
                QThread::idealThreadCount());
    std::printf("%-28s %10s %14s\n", "", "wall s", "peak MB");
    std::printf("%-28s %10.1f %14.0f\n", "single runs, one by one", single.seconds, single.peakMB);
    std::printf("%-28s %10.1f %14.0f\n", "--batch", batch.seconds, batch.peakMB);
    // Speed-up is single time over batch time, so 60 s against 20 s prints 3.00x. For bytes a
    // pixel, 468750 kB is 480 million bytes, which over 12 million pixels gives 40.0.
    std::printf("speed-up %.2fx; batch exit %d; largest single process %.0f MB "
                "(%.1f bytes a pixel); load %s before, %s between, %s after\n",
                single.seconds / batch.seconds, batch.exitCode, double(children.ru_maxrss) / 1024,
                double(children.ru_maxrss) * 1024 / (options->megapixels * 1e6),
                qPrintable(loadBefore), qPrintable(loadBetween), qPrintable(loadAverage()));
    return batch.exitCode;
}

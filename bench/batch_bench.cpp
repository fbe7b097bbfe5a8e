// Times tessivo-cutout --batch on a folder of enlarged sample photos against
// the same photos cut out one after the other by single runs, and measures the
// peak memory of both.

#include "BenchMeasure.h"
#include "BenchScene.h"
#include "ImageFileIO.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <optional>

#include <sys/resource.h>

using namespace tessivo;

namespace {

struct Options {
    int count = 20;
    double megapixels = 12;
    QString jobs;   // empty: the command's default
    QString folder; // empty: a temporary one
};

struct Run {
    double seconds = 0;
    double peakMB = 0; // all processes of the run together, sampled
    int exitCode = -1;
};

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
    for (qsizetype at = 0; at < tree.size(); ++at) {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tree[at]));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().simplified().split(' '))
            if (!child.isEmpty())
                tree << child.toLongLong();
    }
    return tree;
}

// Runs the command to its end, sampling the memory of its process tree.
Run runCommand(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    Run run;
    QTimer sampler;
    sampler.setInterval(20);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        qint64 kB = 0;
        for (const qint64 pid : processTree(process.processId()))
            kB += residentKB(pid);
        run.peakMB = std::max(run.peakMB, double(kB) / 1024);
    });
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
    for (int i = 0; i < std::min<int>(options.count, samples.size()); ++i) {
        const Scene scene = makeScene(loadPhoto(samples[i]).image, samples[i], options.megapixels);
        if (scene.photo.isNull())
            return false;
        for (int n = i; n < options.count; n += int(samples.size())) {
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
    });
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
    options.jobs = parser.value("jobs");
    options.folder = parser.value("folder");
    return options;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parseOptions(app);
    if (!options)
        return 2;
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
        single.seconds += one.seconds;
        single.peakMB = std::max(single.peakMB, one.peakMB);
    }
    const QString loadBetween = loadAverage();
    QStringList batchArguments{"--batch", dir.filePath("photos"), "--marks", dir.filePath("marks"),
                               "-o",      dir.filePath("batch")};
    if (!options->jobs.isEmpty())
        batchArguments << "--jobs" << options->jobs;
    const Run batch = runCommand(batchArguments);
    rusage children = {};
    getrusage(RUSAGE_CHILDREN, &children);

    std::printf("%d photos of %.0f MP, %d cores\n", options->count, options->megapixels,
                QThread::idealThreadCount());
    std::printf("%-28s %10s %14s\n", "", "wall s", "peak MB");
    std::printf("%-28s %10.1f %14.0f\n", "single runs, one by one", single.seconds, single.peakMB);
    std::printf("%-28s %10.1f %14.0f\n", "--batch", batch.seconds, batch.peakMB);
    std::printf("speed-up %.2fx; batch exit %d; largest single process %.0f MB "
                "(%.1f bytes a pixel); load %s before, %s between, %s after\n",
                single.seconds / batch.seconds, batch.exitCode, double(children.ru_maxrss) / 1024,
                double(children.ru_maxrss) * 1024 / (options->megapixels * 1e6),
                qPrintable(loadBefore), qPrintable(loadBetween), qPrintable(loadAverage()));
    return batch.exitCode;
}

// Steps through a folder of 24-megapixel JPEGs with the filmstrip's image
// buttons, as a user does, and reports the time from the click until the
// photo is on screen (the application controller has shown it and the canvas has
// painted): forward to neighbours decoded ahead (target 150 ms), then back
// with the photos held dropped before each step (target 1.3 times the bare
// decode of that file on this machine). Medians, as other work on the
// machine shifts single figures.

#include "AppController.h"
#include "BenchMeasure.h"
#include "BenchMenu.h"
#include "BenchScene.h"
#include "Canvas.h"
#include "EditorWindow.h"
#include "Filmstrip.h"
#include "ImageFileIO.h"
#include "NeighbourPhotoCache.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImageReader>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tessivo;

namespace {

constexpr QSize kPhotoSize(6000, 4000);
constexpr int kPhotoCount = 5;
constexpr int kDecodeRepeats = 3;
constexpr double kWarmTargetMs = 150.0;
constexpr double kColdTargetRatio = 1.3;
constexpr int kTimeoutMs = 60000;
constexpr int kSettleMs = 1500;
constexpr int kPollMs = 2;

// The folder of photos, each a differently turned copy of the sample, made
// once in the temporary folder and kept for the next runs.
QStringList makeFolder(const QImage& sample) {
    const QDir dir(QDir::temp().filePath(QStringLiteral("tessivo_stepping_bench")));
    QDir().mkpath(dir.path());
    QStringList files;
    const QImage large = sample.scaled(kPhotoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    for (int i = 0; i < kPhotoCount; ++i) {
        const QString file = dir.filePath(QStringLiteral("photo_%1.jpg").arg(i));
        if (QImageReader(file).size() != kPhotoSize &&
            !large.mirrored(i % 2, i / 2 % 2).save(file, "jpg", 92))
            return {};
        files << file;
    }
    return files;
}

// Runs the event loop until `done` holds, idle in between: a spinning wait
// would take a core from the decode being measured.
bool waitFor(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    if (!done())
        loop.exec();
    return done();
}

// Milliseconds from the click on an image button to the painted photo.
double step(AppController& menu, bool next, const QString& expected) {
    EditorWindow& window = *menu.editorWindow();
    bool shown = false;
    QObject scope;
    QObject::connect(&menu, &AppController::imageOpened, &scope,
                     [&](const QUrl& url) { shown = url.toLocalFile() == expected; });
    QElapsedTimer clock;
    clock.start();
    Filmstrip& strip = *window.filmstrip();
    (next ? strip.nextImageButton() : strip.previousImageButton())->click();
    if (!waitFor([&] { return shown; }))
        return -1;
    window.canvas()->repaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

// After a photo shows, the canvas still prepares its reduced copies in the background.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
    loop.exec();
}

double bareDecodeMs(const QString& file) {
    std::vector<double> times;
    for (int i = 0; i < kDecodeRepeats; ++i) {
        QElapsedTimer clock;
        clock.start();
        if (loadPhoto(file).image.isNull())
            return -1;
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installImageAllocationLimit();
    const QImage sample = loadPhoto(defaultSamplePhoto()).image;
    const QStringList files = sample.isNull() ? QStringList() : makeFolder(sample);
    if (files.isEmpty()) {
        std::fprintf(stderr, "cannot make the folder of photos (needs the bundled samples)\n");
        return 2;
    }
    BenchMenu bench;
    AppController& menu = bench.menu;
    bool first = false;
    QObject::connect(&menu, &AppController::imageOpened, [&] { first = true; });
    menu.openImage(files[0]);
    NeighbourPhotoCache& cache = menu.neighbourPhotos();
    if (!waitFor([&] { return first && cache.holds(QUrl::fromLocalFile(files[1])); })) {
        std::fprintf(stderr, "the first photo or its neighbour did not load\n");
        return 1;
    }

    std::printf("%d JPEGs of %dx%d (%.1f MP): forward with the next-image button, each "
                "neighbour decoded ahead; then back with the previous-image button, nothing "
                "decoded ahead\n",
                kPhotoCount, kPhotoSize.width(), kPhotoSize.height(),
                kPhotoSize.width() * double(kPhotoSize.height()) / 1e6);
    std::vector<double> warm;
    for (int i = 1; i < kPhotoCount; ++i) {
        waitFor([&] { return cache.holds(QUrl::fromLocalFile(files[i])); });
        settle();
        warm.push_back(step(menu, true, files[i]));
        std::printf("  to %s decoded ahead: %.0f ms\n", qPrintable(QFileInfo(files[i]).fileName()),
                    warm.back());
    }
    std::vector<double> ratios;
    for (int i = kPhotoCount - 2; i >= 0; --i) {
        waitFor([&] { return cache.isIdle(); });
        settle();
        cache.clear();
        const double stepMs = step(menu, false, files[i]);
        // Measured with nothing else decoding, as the step was.
        waitFor([&] { return cache.isIdle(); });
        settle();
        const double decodeMs = bareDecodeMs(files[i]);
        ratios.push_back(stepMs > 0 && decodeMs > 0 ? stepMs / decodeMs : 1e9);
        std::printf("  to %s not decoded ahead: %.0f ms, its bare decode %.0f ms, ratio %.2f\n",
                    qPrintable(QFileInfo(files[i]).fileName()), stepMs, decodeMs, ratios.back());
    }
    const double warmMedian = median(warm);
    const double ratioMedian = median(ratios);
    const bool warmPass = warmMedian >= 0 && warmMedian <= kWarmTargetMs;
    const bool coldPass = ratioMedian <= kColdTargetRatio;
    std::printf("step to a photo decoded ahead, median %.0f ms, worst %.0f ms (target <= %.0f ms: "
                "%s)\n",
                warmMedian, *std::max_element(warm.begin(), warm.end()), kWarmTargetMs,
                warmPass ? "PASS" : "FAIL");
    std::printf("step to a photo not decoded ahead, median %.2f x its bare decode (target <= "
                "%.1f: %s)\n",
                ratioMedian, kColdTargetRatio, coldPass ? "PASS" : "FAIL");
    const int failures = !warmPass + !coldPass;
    return failures == 0 ? 0 : 1;
}

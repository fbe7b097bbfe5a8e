// Runs a cut-out from the editing window on an enlarged sample photo and
// measures what the user feels: the time to the first and to the final
// cut-out on screen, and how long the window's event loop is ever kept
// waiting meanwhile (a 5 ms timer ticks throughout; its largest gap is the
// longest stall).

#include "BenchScene.h"
#include "ImageFileIO.h"
#include "LQCanvasImageView.h"
#include "LQCutoutRunner.h"
#include "LQScrollView.h"
#include "LQUndoManager.h"
#include "YBMainWindowController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTickMs = 5;
constexpr double kStallLimitMs = 50.0;

struct StallMeter {
    QElapsedTimer clock;
    double lastMs = 0;
    double worstMs = 0;
    int stalls = 0;
    void tick() {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        const double gap = now - lastMs - kTickMs;
        worstMs = std::max(worstMs, gap);
        stalls += gap > kStallLimitMs;
        lastMs = now;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installImageAllocationLimit();
    const double megapixels = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 12.0;
    const QString path = defaultSamplePhoto();
    const QImage sample = loadPhoto(path).image;
    if (sample.isNull() || megapixels <= 0) {
        std::fprintf(stderr, "usage: window_bench [MEGAPIXELS]  (needs the bundled samples)\n");
        return 2;
    }
    const Scene scene = makeScene(sample, path, megapixels);

    LQUndoManager document;
    LQCutoutRunner runner;
    YBMainWindowController window(document, runner);
    window.resize(1950, 1100);
    window.show();
    window.openImage(scene.photo);
    QCoreApplication::processEvents();

    StallMeter meter;
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] { meter.tick(); });
    double firstS = -1, finalS = -1;
    QElapsedTimer run;
    QObject::connect(window.scrollView()->imageView(), &LQCanvasImageView::imageChanged, [&] {
        if (firstS < 0)
            firstS = double(run.nsecsElapsed()) / 1e9;
    });
    QTimer poll;
    poll.setInterval(kTickMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (firstS >= 0 && !window.getTileManagerIsProcessing()) {
            finalS = double(run.nsecsElapsed()) / 1e9;
            app.quit();
        }
    });

    meter.clock.start();
    run.start();
    ticker.start();
    poll.start();
    // The window's own run code, with the window's delegate taking the results.
    window.cutoutRunner()->startRun(scene.photo, scene.marks);
    app.exec();

    std::printf("photo %dx%d (%.1f MP) in the editing window\n", scene.photo.width(),
                scene.photo.height(), scene.photo.width() * double(scene.photo.height()) / 1e6);
    std::printf("first cut-out on screen  %.3f s\n", firstS);
    std::printf("final cut-out on screen  %.3f s\n", finalS);
    std::printf("longest event-loop stall %.1f ms (target <= %.0f ms: %s), stalls over the "
                "limit: %d\n",
                meter.worstMs, kStallLimitMs, meter.worstMs <= kStallLimitMs ? "PASS" : "FAIL",
                meter.stalls);
    std::printf("{\"megapixels\":%.1f,\"first_s\":%.3f,\"final_s\":%.3f,\"worst_stall_ms\":%.1f,"
                "\"stalls\":%d}\n",
                megapixels, firstS, finalS, meter.worstMs, meter.stalls);
    return 0;
}

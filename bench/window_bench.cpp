// Runs a cut-out from the editing window on an enlarged sample photo and
// measures what the user feels: the time to the first and to the final
// cut-out on screen, and how long the window's event loop is ever kept
// waiting meanwhile (a 5 ms timer ticks throughout; its largest gap is the
// longest stall).
//
// `window_bench open` instead opens a 100-megapixel JPEG through the menu
// controller, as a user does from the home hub, and reports the longest stall
// of the event loop from the request until the photo has settled on screen.
// `window_bench reblur [MEGAPIXELS]` (24 by default) cuts the photo out, then
// changes the edge blur as the side panel does and reports the longest stall
// from the change until the re-blurred cut-out has settled on screen.
// `window_bench crop [MEGAPIXELS]` (24 by default) cuts the photo out, then
// crops it from the side panel and reports the time to the cropped cut-out.
// `window_bench save [MEGAPIXELS]` (24 by default) saves a cut-out of that size
// through the application controller and reports the longest stall until it is written.

#include "AppController.h"
#include "BenchMeasure.h"
#include "BenchMenu.h"
#include "BenchScene.h"
#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "CropSection.h"
#include "CutoutEngine.h"
#include "CutoutRunner.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "FilePanels.h"
#include "ImageFileIO.h"
#include "Settings.h"
#include "Stroke.h"
#include "ToolPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace tessivo;

namespace {

constexpr int kTickMs = 5;
constexpr double kStallLimitMs = 50.0;

constexpr QSize kLargePhotoSize(12000, 8400);
// After the photo shows, the canvas still prepares its reduced copies and zooms to fit.
constexpr int kSettleMs = 1500;

// The sample photo enlarged to 100 megapixels as a JPEG, made on the first
// run and kept in the temporary folder for the next ones.
QString largeJpeg(const QImage& sample) {
    const QString file = QDir::temp().filePath(QStringLiteral("tessivo_window_bench_100mp.jpg"));
    if (QImageReader(file).size() == kLargePhotoSize)
        return file;
    const QImage large =
        sample.scaled(kLargePhotoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    return large.save(file, "jpg", 90) ? file : QString();
}

constexpr double kReblurMegapixels = 24.0;
constexpr double kReblurFromRadius = CutoutEngine::kDefaultEdgeBlurRadius;
constexpr double kReblurToRadius = 10.0;
// After the new cut-out shows, the canvas may still be preparing its copies.
constexpr int kReblurSettleMs = 1000;
constexpr double kCropTargetMs = 300.0;

struct OpenRun {
    double shownS = -1;
    double decodingWorstMs = 0; // until the photo is back on the main thread
    double worstMs = 0;         // over the whole open
    int stalls = 0;
};

// Opens `file` through the application controller, as the home hub and the Open
// command do, and watches the event loop until the photo has settled.
OpenRun measureOpen(AppController& menu, const QString& file) {
    StallMeter meter{kTickMs, kStallLimitMs};
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] { meter.tick(); });
    OpenRun result;
    QElapsedTimer run;
    // Not the application's loop: quitting that closes every window.
    QEventLoop loop;
    QObject scope; // ends the connections below with this run
    QObject::connect(&menu, &AppController::imageOpened, &scope, [&] {
        result.shownS = double(run.nsecsElapsed()) / 1e9;
        result.decodingWorstMs = meter.worstMs;
        QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
    });
    QObject::connect(&menu, &AppController::imageOpenFailed, &loop, &QEventLoop::quit);

    meter.clock.start();
    run.start();
    ticker.start();
    menu.openImage(file);
    loop.exec();
    result.worstMs = meter.worstMs;
    result.stalls = meter.stalls;
    return result;
}

void printOpen(const char* label, const OpenRun& run) {
    std::printf("%s: photo on screen %.3f s, longest event-loop stall %.1f ms (target <= %.0f "
                "ms: %s; %.1f ms while decoding), stalls over the limit: %d\n",
                label, run.shownS, run.worstMs, kStallLimitMs,
                run.shownS >= 0 && run.worstMs <= kStallLimitMs ? "PASS" : "FAIL",
                run.decodingWorstMs, run.stalls);
}

int openLargePhotoBench(const QImage& sample) {
    const QString file = largeJpeg(sample);
    if (file.isEmpty() || QImageReader(file).size() != kLargePhotoSize) {
        std::fprintf(stderr, "cannot make or read the 100-megapixel JPEG\n");
        return 2;
    }
    BenchMenu bench;
    QCoreApplication::processEvents();
    // The first open also builds the editing window; the second finds it there.
    const OpenRun fromHub = measureOpen(bench.menu, file);
    const OpenRun fromWindow = measureOpen(bench.menu, file);

    std::printf("%dx%d JPEG (%.1f MP) opened through the application controller\n",
                kLargePhotoSize.width(), kLargePhotoSize.height(),
                kLargePhotoSize.width() * double(kLargePhotoSize.height()) / 1e6);
    printOpen("from the home hub      ", fromHub);
    printOpen("from the editing window", fromWindow);
    std::printf("load average %s\n", qPrintable(loadAverage()));
    std::printf("{\"open_megapixels\":%.1f,\"hub_shown_s\":%.3f,\"hub_worst_stall_ms\":%.1f,"
                "\"hub_decoding_stall_ms\":%.1f,\"window_shown_s\":%.3f,"
                "\"window_worst_stall_ms\":%.1f,\"window_decoding_stall_ms\":%.1f}\n",
                kLargePhotoSize.width() * double(kLargePhotoSize.height()) / 1e6, fromHub.shownS,
                fromHub.worstMs, fromHub.decodingWorstMs, fromWindow.shownS, fromWindow.worstMs,
                fromWindow.decodingWorstMs);
    const bool shown = bench.document.originalImage().size() == kLargePhotoSize;
    return shown && fromHub.shownS >= 0 && fromWindow.shownS >= 0 ? 0 : 1;
}

// An editing window of the bench's own, showing `photo`.
struct BenchWindow {
    explicit BenchWindow(const QImage& photo) {
        window.resize(1950, 1100);
        window.show();
        window.openImage(photo);
    }
    Document document;
    CutoutRunner runner;
    EditorWindow window{document, runner};
};

// Cuts the scene out from the window, as after painting: the document holds a
// stroke, so that the window re-blurs and crops the result. Returns seconds.
double cutOutInWindow(QApplication& app, BenchWindow& bench, const Scene& scene) {
    EditorWindow& window = bench.window;
    bench.document.addStroke(
        std::make_shared<Stroke>(QPointF(scene.photo.width() / 2.0, scene.photo.height() / 2.0)));
    QTimer poll;
    poll.setInterval(kTickMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!window.editing()->isRunInProgress())
            app.quit();
    });
    QElapsedTimer cutOut;
    cutOut.start();
    window.editing()->runner()->startRun(scene.photo, scene.marks);
    poll.start();
    app.exec();
    return double(cutOut.nsecsElapsed()) / 1e9;
}

int edgeBlurBench(QApplication& app, const Scene& scene) {
    BenchWindow bench(scene.photo);
    EditorWindow& window = bench.window;
    CutoutRunner& runner = *window.editing()->runner();
    CutoutEngine& engine = *runner.engine();
    engine.setEdgeBlurRadius(kReblurFromRadius);
    const double cutOutS = cutOutInWindow(app, bench, scene);

    StallMeter meter{kTickMs, kStallLimitMs};
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] { meter.tick(); });
    double shownS = -1;
    QElapsedTimer change;
    QObject::connect(window.canvas()->imageView(), &CanvasImageLayer::imageChanged, [&] {
        if (shownS >= 0)
            return;
        shownS = double(change.nsecsElapsed()) / 1e9;
        QTimer::singleShot(kReblurSettleMs, &app, &QCoreApplication::quit);
    });
    meter.clock.start();
    ticker.start();
    QTimer::singleShot(kTickMs * 4, &window, [&] {
        change.start();
        window.editing()->setEdgeBlurRadius(kReblurToRadius);
    });
    app.exec();
    ticker.stop();

    // What the window's thread used to spend on the same change.
    QElapsedTimer sync;
    sync.start();
    const QImage blurred = engine.blurredSecondPass();
    const double syncMs = double(sync.nsecsElapsed()) / 1e6;

    std::printf("photo %dx%d (%.1f MP), %d tiles (%d on the edge), cut out in %.1f s\n",
                scene.photo.width(), scene.photo.height(),
                scene.photo.width() * double(scene.photo.height()) / 1e6, engine.lastTileCount(),
                engine.lastEdgeTileCount(), cutOutS);
    std::printf("edge blur %.0f -> %.0f: re-blurred cut-out on screen %.3f s\n", kReblurFromRadius,
                kReblurToRadius, shownS);
    std::printf("longest event-loop stall %.1f ms (target <= %.0f ms: %s), stalls over the "
                "limit: %d\n",
                meter.worstMs, kStallLimitMs, meter.worstMs <= kStallLimitMs ? "PASS" : "FAIL",
                meter.stalls);
    std::printf("the same re-blur on the window's thread would block it %.0f ms\n", syncMs);
    std::printf("load average %s\n", qPrintable(loadAverage()));
    std::printf(
        "{\"reblur_megapixels\":%.1f,\"reblur_shown_s\":%.3f,\"reblur_worst_stall_ms\":%.1f,"
        "\"reblur_stalls\":%d,\"reblur_sync_ms\":%.0f}\n",
        scene.photo.width() * double(scene.photo.height()) / 1e6, shownS, meter.worstMs,
        meter.stalls, syncMs);
    return shownS >= 0 && !blurred.isNull() ? 0 : 1;
}

// Presses Crop, with a square frame, on the finished tiled cut-out and times
// it until the cropped cut-out is painted; one new run, of the cropped
// photo, is asked for.
int cropBench(QApplication& app, const Scene& scene) {
    BenchWindow bench(scene.photo);
    EditorWindow& window = bench.window;
    Canvas& canvas = *window.canvas();
    const double cutOutS = cutOutInWindow(app, bench, scene);
    ToolPanel& panel = *window.toolPanel();
    panel.toggleCropSection();
    panel.cropSection()->chooseRatio(7);
    panel.cropSection()->chooseLandscape();
    QCoreApplication::processEvents();
    int runs = 0;
    QObject::connect(&bench.document, &Document::grabcutNeeded, [&] { ++runs; });
    QElapsedTimer press;
    double shownMs = -1, settledMs = -1;
    // Connected after the canvas: it shows the cropped cut-out by now.
    QObject::connect(&bench.document, &Document::currentImageChanged, [&] {
        if (shownMs >= 0)
            return;
        canvas.repaint();
        shownMs = double(press.nsecsElapsed()) / 1e6;
        QTimer::singleShot(0, &app, [&] {
            settledMs = double(press.nsecsElapsed()) / 1e6;
            app.quit();
        });
    });
    QTimer::singleShot(kTickMs * 4, &window, [&] {
        press.start();
        panel.cropSection()->cropButton()->click();
    });
    app.exec();
    const QImage shown = canvas.imageView()->image();
    std::printf("photo %dx%d (%.1f MP), %d tiles, cut out in %.1f s\n", scene.photo.width(),
                scene.photo.height(), scene.photo.width() * double(scene.photo.height()) / 1e6,
                window.editing()->engine()->lastTileCount(), cutOutS);
    std::printf("crop to %dx%d: cropped cut-out on screen %.1f ms (target <= %.0f ms: %s), "
                "crop done %.1f ms, new runs %d\n",
                shown.width(), shown.height(), shownMs, kCropTargetMs,
                shownMs >= 0 && shownMs <= kCropTargetMs ? "PASS" : "FAIL", settledMs, runs);
    std::printf("load average %s\n", qPrintable(loadAverage()));
    return shownMs >= 0 && runs == 1 ? 0 : 1;
}

// The photo with its left half see-through, as a cut-out to save.
QImage benchCutout(const QImage& photo) {
    QImage cutout = photo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&cutout);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(0, 0, cutout.width() / 2, cutout.height()), Qt::transparent);
    return cutout;
}

int saveBench(const Scene& scene) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    Settings::setStandardForTesting(&settings);
    const QString photoFile = dir.filePath(QStringLiteral("photo.jpg"));
    const QString saved = dir.filePath(QStringLiteral("photo_Tessivo.png"));
    scene.photo.save(photoFile, "jpg", 90);
    FilePanels::setSaveResponder([&](const auto&) { return QUrl::fromLocalFile(saved); });

    Document document;
    CutoutRunner runner;
    AppController menu(document, runner);
    menu.showHomeWindow();
    if (measureOpen(menu, photoFile).shownS < 0)
        return 2;
    document.setCurrentImage(benchCutout(scene.photo));
    document.addStroke(std::make_shared<Stroke>(QPointF(1, 1)));
    // The canvas first prepares its copies of the new cut-out.
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();

    StallMeter meter{kTickMs, kStallLimitMs};
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] { meter.tick(); });
    QEventLoop loop;
    QObject::connect(&menu, &AppController::saveFinished, &loop, &QEventLoop::quit);
    QElapsedTimer run;
    meter.clock.start();
    ticker.start();
    QTimer::singleShot(kTickMs * 4, &menu, [&] {
        run.start();
        emit menu.editorWindow()->saveRequested();
    });
    loop.exec();
    const double writtenS = double(run.nsecsElapsed()) / 1e9;
    ticker.stop();
    FilePanels::setSaveResponder({});
    Settings::setStandardForTesting(nullptr);

    const QSize written = QImageReader(saved).size();
    std::printf("cut-out %dx%d (%.1f MP) saved as PNG in %.2f s (%.1f MB)\n", written.width(),
                written.height(), written.width() * double(written.height()) / 1e6, writtenS,
                double(QFileInfo(saved).size()) / 1e6);
    std::printf("longest event-loop stall %.1f ms (target <= %.0f ms: %s), stalls over the "
                "limit: %d\n",
                meter.worstMs, kStallLimitMs, meter.worstMs <= kStallLimitMs ? "PASS" : "FAIL",
                meter.stalls);
    std::printf("load average %s\n", qPrintable(loadAverage()));
    return written == scene.photo.size() && !document.shouldSave() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installImageAllocationLimit();
    const bool openCase = argc > 1 && QByteArray(argv[1]) == "open";
    const bool reblurCase = argc > 1 && QByteArray(argv[1]) == "reblur";
    const bool cropCase = argc > 1 && QByteArray(argv[1]) == "crop";
    const bool saveCase = argc > 1 && QByteArray(argv[1]) == "save";
    const bool namedCase = reblurCase || cropCase || saveCase;
    const int sizeArg = namedCase ? 2 : 1;
    const double megapixels =
        openCase ? 12.0
                 : (argc > sizeArg ? QString::fromLocal8Bit(argv[sizeArg]).toDouble()
                                   : (namedCase ? kReblurMegapixels : 12.0));
    const QString path = defaultSamplePhoto();
    const QImage sample = loadPhoto(path).image;
    if (openCase && !sample.isNull())
        return openLargePhotoBench(sample);
    if (sample.isNull() || megapixels <= 0) {
        std::fprintf(
            stderr,
            "usage: window_bench [MEGAPIXELS | open | reblur [MEGAPIXELS] | crop [MEGAPIXELS] | "
            "save [MEGAPIXELS]]  "
            "(needs the "
            "bundled samples)\n");
        return 2;
    }
    const Scene scene = makeScene(sample, path, megapixels);
    if (reblurCase)
        return edgeBlurBench(app, scene);
    if (cropCase)
        return cropBench(app, scene);
    if (saveCase)
        return saveBench(scene);

    BenchWindow bench(scene.photo);
    EditorWindow& window = bench.window;
    QCoreApplication::processEvents();

    StallMeter meter{kTickMs, kStallLimitMs};
    QTimer ticker;
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] { meter.tick(); });
    double firstS = -1, finalS = -1;
    QElapsedTimer run;
    QObject::connect(window.canvas()->imageView(), &CanvasImageLayer::imageChanged, [&] {
        if (firstS < 0)
            firstS = double(run.nsecsElapsed()) / 1e9;
    });
    QTimer poll;
    poll.setInterval(kTickMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (firstS >= 0 && !window.editing()->isRunInProgress()) {
            finalS = double(run.nsecsElapsed()) / 1e9;
            app.quit();
        }
    });

    meter.clock.start();
    run.start();
    ticker.start();
    poll.start();
    // The window's own run code, with the window taking the results.
    window.editing()->runner()->startRun(scene.photo, scene.marks);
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

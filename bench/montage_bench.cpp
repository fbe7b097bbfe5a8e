// Times the photomontage on a 24-megapixel backdrop with a 24-megapixel
// cut-out: one drag, scale or rotate event with its repaint (drawn from the
// preview copy), the full-quality repaint once the display has settled, and
// the montage at the backdrop's size with the process's peak memory.
// Prints the figures against their targets.

#include "BenchMeasure.h"
#include "Canvas.h"
#include "Document.h"
#include "MontageTool.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace tessivo;

namespace {

constexpr QSize kImageSize(6000, 4000);
constexpr QSize kCanvasSize(1600, 1000);
constexpr int kRepeats = 31;
constexpr double kEventTargetMs = 16.0;
constexpr double kSettledTargetMs = 150.0;
constexpr double kMontageTargetMs = 2000.0;
constexpr double kPeakTargetMb = 1536.0;

// Colour ramps with sensor-like noise: nothing a codec or a blend can shortcut.
QImage makeBackdrop() {
    QImage image(kImageSize, QImage::Format_RGBA8888_Premultiplied);
    std::minstd_rand random(11);
    std::uniform_int_distribution<int> noise(0, 12);
    for (int y = 0; y < image.height(); ++y) {
        uchar* px = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            px[4 * x] = uchar(x * 200 / image.width() + noise(random));
            px[4 * x + 1] = uchar(y * 200 / image.height() + noise(random));
            px[4 * x + 2] = uchar(120 + noise(random));
            px[4 * x + 3] = 255;
        }
    }
    return image;
}

// The backdrop's colours turned round, see-through outside an oval, as a cut-out shows.
QImage makeCutout(const QImage& backdrop) {
    QImage cutout = backdrop.mirrored(true, true);
    QPainter painter(&cutout);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.setRenderHint(QPainter::Antialiasing);
    QImage oval(cutout.size(), QImage::Format_ARGB32_Premultiplied);
    oval.fill(Qt::transparent);
    QPainter ovalPainter(&oval);
    ovalPainter.setRenderHint(QPainter::Antialiasing);
    ovalPainter.setBrush(Qt::black);
    ovalPainter.drawEllipse(oval.rect().adjusted(600, 300, -600, -300));
    ovalPainter.end();
    painter.drawImage(0, 0, oval);
    return cutout;
}

double elapsedMs(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

void report(const char* what, double value, double target, const char* unit) {
    std::printf("%-50s %9.2f %s   target %7.1f %s   %s\n", what, value, unit, target, unit,
                value <= target ? "ok" : "MISSED");
}

double peakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A document-plane point in the canvas's viewport.
QPoint viewportPoint(const Canvas& canvas, const QPointF& p) {
    return (p - canvas.visibleRect().topLeft()).toPoint();
}

// Presses at `from`, then times move events along `step`, each with the
// repaint it asks for.
double medianDragMs(Canvas& canvas, const QPointF& from, const std::function<QPointF(int)>& step) {
    QPoint point = viewportPoint(canvas, from);
    QTest::mousePress(&canvas, Qt::LeftButton, {}, point);
    std::vector<double> samples;
    for (int i = 0; i < kRepeats; ++i) {
        point += step(i).toPoint();
        samples.push_back(elapsedMs([&] {
            QTest::mouseMove(&canvas, point);
            canvas.repaint();
        }));
    }
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, point);
    return median(samples);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QImage backdrop = makeBackdrop();
    Document document;
    document.setOriginalImage(makeCutout(backdrop));
    Canvas canvas(document);
    canvas.resize(kCanvasSize);
    canvas.show();
    while (!canvas.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("backdrop and cut-out %dx%d, canvas %dx%d, %s\n", kImageSize.width(),
                kImageSize.height(), kCanvasSize.width(), kCanvasSize.height(),
                qPrintable(QGuiApplication::platformName()));

    canvas.setMode(Canvas::MontageMode);
    const double shown = elapsedMs([&] { canvas.setImage(backdrop); });
    std::printf("%-50s %9.2f ms\n", "backdrop shown, layer and preview set up", shown);
    MontageTool& montage = *canvas.montageTool();
    // Same size: the layer stays and only its preview copy is made again.
    const QImage nextCutout = document.currentImage().copy();
    const double refreshed = elapsedMs([&] { document.setCurrentImage(nextCutout); });
    std::printf("%-50s %9.2f ms\n", "new cut-out shown on the layer", refreshed);
    // The canvas's reduced copies of the backdrop are made in the background.
    QTest::qWait(1500);

    const QPointF center = montage.layerOutline().boundingRect().center();
    report("move event + repaint (preview)",
           medianDragMs(canvas, center, [](int i) { return QPointF(i % 2 ? -7 : 7, 3); }),
           kEventTargetMs, "ms");
    const QPointF corner = montage.layerOutline().at(2);
    report("scale event + repaint (preview)",
           medianDragMs(canvas, corner, [](int i) { return QPointF(i % 2 ? -5 : 5, -4); }),
           kEventTargetMs, "ms");
    report("rotate event + repaint (preview)",
           medianDragMs(canvas, montage.rotateImagePoint(),
                        [](int i) { return QPointF(-6, i % 2 ? -9 : 9); }),
           kEventTargetMs, "ms");

    canvas.setAnchorPoint(canvas.anchorPoint());
    if (!QTest::qWaitFor([&] { return montage.shouldInterpolate(); }, 5000))
        std::printf("warning: the display never settled\n");
    std::vector<double> settled;
    for (int i = 0; i < kRepeats; ++i)
        settled.push_back(elapsedMs([&] { canvas.repaint(); }));
    report("full-quality repaint after settling, same size", median(settled), kSettledTargetMs,
           "ms");
    // A release after scaling: the first full-quality repaint averages the
    // cut-out down to the new size.
    std::vector<double> resized;
    for (int i = 0; i < 9; ++i) {
        const QPoint from = viewportPoint(canvas, montage.layerOutline().at(2));
        const QPoint to = from + QPoint(i % 2 ? 6 : -6, i % 2 ? -4 : 4);
        QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(&canvas, to);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
        resized.push_back(elapsedMs([&] { canvas.repaint(); }));
    }
    report("first full-quality repaint after a scale", median(resized), kSettledTargetMs, "ms");

    QImage result;
    const double composed = elapsedMs([&] { result = montage.montage(); });
    report("montage at the backdrop's size", composed, kMontageTargetMs, "ms");
    if (result.size() != kImageSize)
        std::printf("warning: the montage is %dx%d\n", result.width(), result.height());
    report("peak memory of the process", peakMb(), kPeakTargetMb, "MB");
    return 0;
}

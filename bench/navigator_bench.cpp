// Times the navigator on a 24-megapixel photo: one drag event in its
// thumbnail together with the repaints it causes, of the navigator and of
// the canvas, at several zooms; and opening the navigator. Prints medians
// against their targets.

#include "BenchMeasure.h"
#include "BenchScene.h"
#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "Document.h"
#include "NavigatorPanel.h"
#include "NavigatorThumbnail.h"
#include "PaintCounter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace tessivo;

namespace {

// Puts a canvas and a navigator panel in one window, waits until the canvas has its reduced
// copies, and then times synthetic mouse events sent straight to the thumbnail. Two event filters
// count the paints of the canvas and of the thumbnail, so a drag step that failed to repaint
// either one is noticed instead of passing as a fast one. The order matters: the window must be
// exposed and the copies ready before anything is timed, and the panel can be sized only once its
// thumbnail has an image.
constexpr double kMegapixels = 24.0;
constexpr QSize kCanvasSize(1600, 1000);
constexpr int kRepeats = 61;
constexpr double kFrameTargetMs = 16.0;

// Runs the work `repeats` times and restarts the timer before each run, so storing the samples is
// not part of a measurement.
double medianMs(int repeats, const std::function<void()>& work) {
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < repeats; ++i) {
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

void report(const char* what, double ms, double targetMs) {
    std::printf("%-50s %8.2f ms   target %6.1f ms   %s\n", what, ms, targetMs,
                ms <= targetMs ? "ok" : "MISSED");
}

// Delivers the event synchronously: the widget's handlers have run by the time this returns, but
// repaints they merely request still wait in the event queue. `button` is the one that changed and
// `buttons` those held afterwards, so a move passes no button but the left one as held, and a
// release the reverse.
void send(QWidget& widget, QEvent::Type type, const QPointF& point, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QMouseEvent event(type, point, widget.mapToGlobal(point), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// Drags round the thumbnail; each step is one move event and the paints it asks for.
void timeDrag(Canvas& canvas, NavigatorPanel& panel, const PaintCounter& canvasPaints,
              const PaintCounter& mapPaints, double scale, const char* what) {
    canvas.setScale(scale);
    NavigatorThumbnail& map = *panel.navigatorThumbnail();
    // Brings the thumbnail up to date with the new scale before its size is read for the drag
    // path.
    map.refresh();
    const QSizeF thumbnail = map.thumbnailSize();
    const QPointF centre(thumbnail.width() / 2, thumbnail.height() / 2);
    send(map, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    // Flushes the paints caused by the new scale and the press, which would otherwise be charged
    // to the first timed step.
    QCoreApplication::processEvents();
    int unpainted = 0;
    int i = 0;
    const double ms = medianMs(kRepeats, [&] {
        // Steps of 0.3 radians go round almost three times in 61 events. The path reaches 30 % of
        // the thumbnail's size from its centre, so it stays between 20 % and 80 % across and down;
        // the first point is at 80 % across and half way down.
        const double angle = 0.3 * i++;
        const QPointF point = centre + QPointF(std::cos(angle) * thumbnail.width() * 0.3,
                                               std::sin(angle) * thumbnail.height() * 0.3);
        const int canvasBefore = canvasPaints.paints;
        const int mapBefore = mapPaints.paints;
        send(map, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
        // The requested paints happen here, inside the timed work, so a sample covers the event
        // and both repaints.
        QCoreApplication::processEvents();
        // Adds one if either widget went unpainted in this step, and one only if both did.
        unpainted += canvasPaints.paints == canvasBefore || mapPaints.paints == mapBefore;
    });
    send(map, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    if (unpainted)
        std::printf("warning: %d drag events without both paints\n", unpainted);
    report(what, ms, kFrameTargetMs);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString path;
    const QImage photo = makeDefaultScene(kMegapixels, &path).photo;
    if (photo.isNull())
        return 2;
    std::printf("photo %dx%d from %s, canvas %dx%d, %s\n", photo.width(), photo.height(),
                qPrintable(path), kCanvasSize.width(), kCanvasSize.height(),
                qPrintable(QGuiApplication::platformName()));

    Document document;
    // Declared after the document, so the window and the canvas it owns as a child are destroyed
    // before the document the canvas refers to.
    QWidget window;
    window.resize(kCanvasSize);
    auto* canvas = new Canvas(document, &window);
    canvas->resize(kCanvasSize);
    auto* panel = new NavigatorPanel(*canvas, &window);
    PaintCounter canvasPaints;
    PaintCounter mapPaints;
    canvas->installEventFilter(&canvasPaints);
    panel->navigatorThumbnail()->installEventFilter(&mapPaints);
    window.show();
    // Sleeps between events until the window is on display, since an unexposed window is not
    // painted.
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    document.setOriginalImage(photo);
    canvas->setImage(photo);
    // The reduced copies are made in the background; the figures are for afterwards.
    bool reduced = false;
    QObject::connect(canvas->imageView(), &CanvasImageLayer::reducedImagesChanged,
                     [&] { reduced = true; });
    while (!reduced)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    NavigatorThumbnail& map = *panel->navigatorThumbnail();
    // Opening is measured as the thumbnail taking its image from the canvas's layer, repeated 11
    // times.
    const double open = medianMs(11, [&] { map.setImage(*canvas->imageView()); });
    report("open: thumbnail from the reduced copies", open, kFrameTargetMs);
    const QSize size = map.thumbnailSize().toSize();
    // Fits the panel round the thumbnail, whose size is known only after setImage, and places it
    // over the canvas's top left corner.
    panel->setGeometry(10, 10, size.width() + NavigatorPanel::kHorizontalMargin,
                       size.height() + NavigatorPanel::kVerticalMargin);
    panel->raise();
    QCoreApplication::processEvents();

    // repaint() paints at once without going through the event queue, so no processEvents is
    // needed in the timed work.
    report("navigator repaint alone", medianMs(kRepeats, [&] { map.repaint(); }), kFrameTargetMs);
    // The zoom decides how much of the photo a canvas repaint covers: at 25 % the 1600x1000 canvas
    // spans 6400x4000 photo pixels, at 400 % only 400x250.
    timeDrag(*canvas, *panel, canvasPaints, mapPaints, 0.25,
             "navigator drag event + both repaints, 25 %");
    timeDrag(*canvas, *panel, canvasPaints, mapPaints, 1.0,
             "navigator drag event + both repaints, 100 %");
    timeDrag(*canvas, *panel, canvasPaints, mapPaints, 4.0,
             "navigator drag event + both repaints, 400 %");
    // A missed target shows only in the printed lines; the exit status stays 0.
    return 0;
}

// Times the editing canvas on a 24-megapixel photo: full paints at three
// zooms, one brush drag over 100 strokes, a crop-frame drag, and opening a
// photo against a bare decode. Prints the figures against their targets.

#include "BenchMeasure.h"
#include "Canvas.h"
#include "CropTool.h"
#include "Document.h"
#include "ImageFileIO.h"
#include "PaintCounter.h"
#include "StrokeLayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace tessivo;

namespace {

// Enlarges a sample photo, shows it in a canvas together with a cut-out and recorded strokes, and
// sends that canvas synthetic events and repaints under a clock. The timings share one canvas,
// document and paint counter and run in a fixed order: the brush drag expects exactly the recorded
// strokes, and opening comes last because it replaces the picture. Figures are medians from
// medianMs, which report sets against a target. The counter shows whether the timed paints and
// drags really painted.
constexpr QSize kPhotoSize(6000, 4000);
constexpr QSize kCanvasSize(1600, 1000);
// Also the number of moves in a drag, so the brush drag makes a stroke of 32 points: the press and
// 31 moves.
constexpr int kPaintRepeats = 31;
constexpr int kOpenRepeats = 5;
constexpr int kStrokes = 100;
// With steps of 20 pixels a stroke is 199 x 20 = 3980 photo pixels long, about two thirds of the
// photo's width.
constexpr int kStrokePoints = 200;
constexpr double kStrokeThickness = 30.0;
constexpr double kStrokeStep = 20.0;
constexpr int kLevelChanges = 11;
constexpr double kFrameTargetMs = 16.0;
constexpr double kOpenTargetRatio = 2.0;
// Upscaled samples are unnaturally smooth and decode too fast; sensor-like
// noise gives the decoder a real photo's work.
constexpr int kNoise = 6;

double millisecondsOf(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// The work runs `repeats` times in order, so it may carry state from one call to the next. A
// median keeps one slow outlier from moving the figure: 5, 5 and 40 ms give 5.
double medianMs(int repeats, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i)
        times.push_back(millisecondsOf(work));
    return median(times);
}

// A missed target is only printed; it does not change the exit code.
void report(const char* what, double ms, double targetMs) {
    std::printf("%-46s %8.2f ms   target %6.1f ms   %s\n", what, ms, targetMs,
                ms <= targetMs ? "ok" : "MISSED");
}

// The first directory that has the file wins; the result is empty when neither has it.
QString samplePath() {
    for (const char* dir : {TESSIVO_EXAMPLES_DIR, TESSIVO_SAMPLE_PHOTOS_DIR}) {
        const QString path = QDir(QString::fromUtf8(dir)).filePath(QStringLiteral("Photo_2.jpg"));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

// The sample cut to 3:2, enlarged to 24 megapixels, with noise.
QImage makePhoto(const QImage& sample) {
    // The height that makes the sample's full width 3:2. A sample of 1200 x 900 gives 800 rows,
    // and the crop starts at row 50 to stay centred.
    const int h = sample.width() * kPhotoSize.height() / kPhotoSize.width();
    const QImage crop = sample.copy(0, (sample.height() - h) / 2, sample.width(), h);
    QImage photo = crop.scaled(kPhotoSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // A fixed seed gives the same noise on each run, so the decoder's work stays comparable
    // between runs.
    std::minstd_rand random(20240611);
    std::uniform_int_distribution<int> noise(-kNoise, kNoise);
    for (int y = 0; y < photo.height(); ++y) {
        uchar* px = photo.scanLine(y);
        // Four bytes a pixel, of which only the three colours get noise and alpha is left alone.
        // Without the clamp 252 + 6 would wrap round to 2 and leave a dark speck in a bright area.
        for (int x = 0; x < photo.width() * 4; x += 4)
            for (int c = 0; c < 3; ++c)
                px[x + c] = uchar(std::clamp(px[x + c] + noise(random), 0, 255));
    }
    return photo;
}

// A cut-out as the engine shows it: the photo, transparent outside an oval.
QImage makeCutout(const QImage& photo) {
    QImage oval(photo.size(), QImage::Format_ARGB32_Premultiplied);
    oval.fill(Qt::transparent);
    {
        // The block ends this painter before the oval is drawn as a source below.
        QPainter painter(&oval);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::black);
        painter.setPen(Qt::NoPen);
        // On the 6000 x 4000 photo these insets leave an oval 4800 wide and 3400 high.
        painter.drawEllipse(oval.rect().adjusted(600, 300, -600, -300));
    }
    // Shares its pixels with the photo until the painter below writes to it. The copy made then
    // leaves the caller's photo opaque.
    QImage cutout = photo;
    QPainter painter(&cutout);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, oval);
    return cutout;
}

// Wandering strokes spread over the whole photo, alternating keep and
// remove, with points as far apart as drag events at the fitting zoom.
void recordStrokes(Document& document) {
    std::minstd_rand random(7);
    std::uniform_real_distribution<double> x(0, kPhotoSize.width());
    std::uniform_real_distribution<double> y(0, kPhotoSize.height());
    std::uniform_real_distribution<double> turn(-0.3, 0.3);
    for (int i = 0; i < kStrokes; ++i) {
        QPointF point(x(random), y(random));
        // Up to 3 radians either way, nearly the full circle, so strokes set out in almost any
        // direction. Later turns are at most 0.3 radians a step, which keeps the curves smooth.
        double heading = turn(random) * 10.0;
        auto stroke = std::make_shared<Stroke>(point);
        stroke->setBrushType(i % 2 ? Stroke::Keep : Stroke::Remove);
        stroke->setThickness(kStrokeThickness);
        // Starts at 1 because the constructor was already given the first point. Nothing holds the
        // points inside the photo, so a stroke may run off its edge.
        for (int p = 1; p < kStrokePoints; ++p) {
            heading += turn(random);
            point += kStrokeStep * QPointF(std::cos(heading), std::sin(heading));
            stroke->addPoint(point);
        }
        document.addStroke(stroke);
    }
}

// Tells the canvas the pointer has come in at its middle, without a real mouse. sendEvent delivers
// at once, so the event can live on the stack.
void enter(Canvas& canvas) {
    const QPointF centre(kCanvasSize.width() / 2.0, kCanvasSize.height() / 2.0);
    QEnterEvent event(centre, centre, canvas.mapToGlobal(centre));
    QCoreApplication::sendEvent(&canvas, &event);
}

void leave(Canvas& canvas) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&canvas, &event);
}

// Zooming between fit and 100 % changes the reduction the strokes are drawn
// at. Once drawn at both, zooming reuses them; the first time, or after an
// undo, every visible stroke is drawn again.
void timeLevelChange(Canvas& canvas) {
    const auto zoomAndPaint = [&canvas](bool redrawStrokes) {
        // `fit` lives in the returned lambda and flips on each call, so the zoom alternates,
        // beginning with fit. Each call of zoomAndPaint makes a fresh one.
        return [&canvas, redrawStrokes, fit = false]() mutable {
            if (redrawStrokes)
                canvas.strokeLayer()->display();
            fit = !fit;
            if (fit)
                canvas.zoomToFit();
            else
                canvas.zoomToActualSize();
            // repaint() paints before it returns, unlike update(), so the painting falls inside
            // the measured time.
            canvas.repaint();
        };
    };
    report("paint after fit <-> 100 %", medianMs(kLevelChanges, zoomAndPaint(false)),
           kFrameTargetMs);
    report("same, all strokes drawn again", medianMs(kLevelChanges, zoomAndPaint(true)),
           kFrameTargetMs);
}

void timePaints(Canvas& canvas, const PaintCounter& counter, const char* state) {
    const struct {
        const char* name;
        std::function<void()> zoom;
    } zooms[] = {{"fit", [&] { canvas.zoomToFit(); }},
                 {"100 %", [&] { canvas.zoomToActualSize(); }},
                 {"400 %", [&] { canvas.setScale(Canvas::kMaximumScale); }}};
    for (const auto& zoom : zooms) {
        zoom.zoom();
        // An untimed paint at the new zoom, so that work done only once after a zoom change stays
        // out of the samples.
        canvas.repaint();
        const int before = counter.paints;
        const double ms = medianMs(kPaintRepeats, [&] { canvas.repaint(); });
        // Repaints that reach no paint event would give flattering times, so the count has to
        // match exactly.
        if (counter.paints - before != kPaintRepeats)
            std::printf("warning: %d paints for %d repaints\n", counter.paints - before,
                        kPaintRepeats);
        char label[64];
        std::snprintf(label, sizeof label, "full paint at %s, %s", zoom.name, state);
        report(label, ms, kFrameTargetMs);
    }
}

// Presses at `start`, then times drag events moved by `step(i)` each, every
// one with the repaint it asks for.
double medianDragMs(Canvas& canvas, const PaintCounter& counter, QPointF point,
                    const std::function<QPointF(int)>& step) {
    // Takes `point` by reference, so each event is sent from wherever the drag has got to.
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, point, canvas.mapToGlobal(point), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&canvas, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    // Handles whatever the press asked for now, so that it is not charged to the first timed move.
    QCoreApplication::processEvents();
    int unpainted = 0;
    int i = 0;
    const double ms = medianMs(kPaintRepeats, [&] {
        point += step(i++);
        const int before = counter.paints;
        send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        // Delivers the repaint the move has asked for while the clock still runs; without it only
        // the event handling would be timed.
        QCoreApplication::processEvents();
        unpainted += counter.paints == before;
    });
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    if (unpainted)
        std::printf("warning: %d drag events without a paint\n", unpainted);
    return ms;
}

void timeDrag(Canvas& canvas, const Document& document, const PaintCounter& counter) {
    canvas.zoomToFit();
    // The 31 moves of (3, 1) lead from (500, 500) to (593, 531) in canvas pixels.
    const double ms =
        medianDragMs(canvas, counter, QPointF(500, 500), [](int) { return QPointF(3, 1); });
    const auto& strokes = document.strokes();
    // Expects the recorded strokes and one more, whose path holds the press and 31 moves. Any
    // other count means the drag was not taken as one brush stroke and the figure measures
    // something else.
    if (strokes.size() != kStrokes + 1 ||
        strokes.back()->path().elementCount() != kPaintRepeats + 1)
        std::printf("warning: the drag did not draw one stroke of %d points\n", kPaintRepeats + 1);
    report("drag event + repaint, 100 strokes, fit", ms, kFrameTargetMs);
}

// Moves a square crop frame to and fro by its middle.
void timeCropDrag(Canvas& canvas, const PaintCounter& counter) {
    canvas.zoomToFit();
    canvas.setMode(Canvas::CropMode);
    CropTool& crop = *canvas.cropTool();
    crop.setCurrentRatioIndex(2);
    crop.unlockFrame();
    canvas.updateCropFrame();
    canvas.repaint();
    const QRectF tr = canvas.transformRect();
    const QRectF vis = canvas.visibleRect();
    const QPointF middle = crop.clippingRect().center();
    // Moves the frame's middle from the visible rectangle's origin to where the picture lies on
    // the canvas. With the picture at (50, 0), the visible part at (0, 0) and the middle at (700,
    // 500), the press lands on (750, 500).
    const QPointF start = tr.topLeft() + middle - vis.topLeft();
    // Odd moves undo the even ones, so the frame stays within 7 pixels of its start and yet
    // changes with each event.
    const double ms = medianDragMs(canvas, counter, start,
                                   [](int i) { return QPointF(i % 2 ? -7 : 7, i % 2 ? 3 : -3); });
    report("crop frame drag event + repaint, fit", ms, kFrameTargetMs);
    // Back to the brush, so that the next timing does not run in crop mode.
    canvas.setMode(Canvas::BrushMode);
}

void timeOpen(Canvas& canvas, Document& document, const QString& path) {
    const double decode = medianMs(kOpenRepeats, [&] {
        QImageReader reader(path);
        const QImage image = reader.read();
        Q_UNUSED(image);
    });
    // Sums over all repeats, printed as means. The headline figure is a median, so the three parts
    // need not add up to it.
    double load = 0, show = 0, paint = 0;
    const double open = medianMs(kOpenRepeats, [&] {
        QImage image;
        load += millisecondsOf([&] { image = loadPhoto(path).image; });
        show += millisecondsOf([&] {
            document.setOriginalImage(image);
            canvas.setImage(image);
        });
        paint += millisecondsOf([&] { canvas.repaint(); });
    });
    std::printf("%-46s %8.2f ms\n", "bare decode (QImageReader)", decode);
    std::printf("%-46s %8.2f ms   (mean: load %.1f, setImage %.1f, first paint %.1f)\n",
                "open: load + setImage + first paint", open, load / kOpenRepeats,
                show / kOpenRepeats, paint / kOpenRepeats);
    // The target depends on the machine: a bare decode of 120 ms allows 240 ms for opening.
    report("open, as 2 x bare decode", open, kOpenTargetRatio * decode);
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, which picks the platform. A value already
    // in the environment wins, so the bench can also run on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    installImageAllocationLimit();
    QApplication app(argc, argv);
    const QString sample = samplePath();
    const QImage sampleImage = loadPhoto(sample).image;
    if (sampleImage.isNull()) {
        std::fprintf(stderr, "no sample photo in %s or %s\n", TESSIVO_EXAMPLES_DIR,
                     TESSIVO_SAMPLE_PHOTOS_DIR);
        return 2;
    }
    const QImage photo = makePhoto(sampleImage);
    QTemporaryDir folder;
    const QString photoPath = folder.filePath(QStringLiteral("photo.jpg"));
    // timeOpen reads this file back at the end, so the temporary folder has to live as long as
    // main.
    if (!photo.save(photoPath, "JPEG", 90)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(photoPath));
        return 2;
    }
    std::printf("photo %dx%d from %s, canvas %dx%d, %s\n", photo.width(), photo.height(),
                qPrintable(sample), kCanvasSize.width(), kCanvasSize.height(),
                qPrintable(QGuiApplication::platformName()));

    Document document;
    Canvas canvas(document);
    PaintCounter counter;
    canvas.installEventFilter(&counter);
    canvas.resize(kCanvasSize);
    canvas.show();
    // Paints happen only once the window system has exposed the window.
    while (!canvas.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    document.setOriginalImage(photo);
    canvas.setImage(photo);
    document.setCurrentImage(makeCutout(photo));
    recordStrokes(document);

    // The pointer is outside for the first set of paints and inside for the second, matching the
    // two labels: the cut-out alone, then painting with strokes.
    leave(canvas);
    timePaints(canvas, counter, "cut-out over checkerboard");
    enter(canvas);
    timePaints(canvas, counter, "painting, 100 strokes");
    timeLevelChange(canvas);
    timeDrag(canvas, document, counter);
    timeCropDrag(canvas, counter);
    timeOpen(canvas, document, photoPath);
    return 0;
}

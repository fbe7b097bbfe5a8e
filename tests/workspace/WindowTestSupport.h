#pragma once

#include "Canvas.h"
#include "CutoutRunner.h"
#include "CutoutSection.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "Stroke.h"
#include "StrokeLayer.h"
#include "TestImages.h"
#include "ToolPanel.h"

#include <QPoint>
#include <QPointF>
#include <QTest>

#include <memory>

namespace tessivo {

// Where an image point shows in the canvas's viewport.
inline QPoint viewportPointForImagePoint(const Canvas& canvas, const QPointF& imagePoint) {
    const QRectF tr = canvas.transformRect();
    const QRectF vis = canvas.visibleRect();
    const QSizeF image = canvas.strokeLayer()->size();
    const double x = tr.x() + imagePoint.x() / image.width() * tr.width() - vis.x();
    const double y = tr.y() + imagePoint.y() / image.height() * tr.height() - vis.y();
    return QPoint(int(x), int(y));
}

// Drags the left button through image points, like a user painting a stroke.
inline void dragThrough(Canvas& canvas, std::initializer_list<QPointF> imagePoints) {
    auto it = imagePoints.begin();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, viewportPointForImagePoint(canvas, *it));
    QPoint last;
    for (++it; it != imagePoints.end(); ++it) {
        last = viewportPointForImagePoint(canvas, *it);
        QTest::mouseMove(&canvas, last);
    }
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, last);
}

// A keep stroke across the middle of the photo, where the test scenes have their subject.
inline void paintKeepStroke(EditorWindow& window) {
    Canvas& canvas = *window.canvas();
    window.toolPanel()->cutoutSection()->chooseBrush(Stroke::Keep);
    const QSizeF s = canvas.strokeLayer()->size();
    dragThrough(canvas, {{s.width() * 0.4, s.height() * 0.5},
                         {s.width() * 0.5, s.height() * 0.45},
                         {s.width() * 0.6, s.height() * 0.5}});
}

// A remove stroke framing the photo just inside its border, from its lower-left corner.
inline void paintRemoveFrame(EditorWindow& window) {
    Canvas& canvas = *window.canvas();
    window.toolPanel()->cutoutSection()->chooseBrush(Stroke::Remove);
    const QSizeF s = canvas.strokeLayer()->size();
    const double x0 = s.width() * 0.06, y0 = s.height() * 0.94;
    const double x1 = s.width() * 0.94, y1 = s.height() * 0.06;
    dragThrough(canvas, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
}

// An editing window showing a disc scene of `size`, counting the cut-outs
// the document asks for.
struct WindowSession {
    Document document;
    CutoutRunner runner;
    EditorWindow window{document, runner};
    ToolPanel& panel = *window.toolPanel();
    Canvas& canvas = *window.canvas();
    QImage subject;
    QImage photo;
    std::unique_ptr<QObject> observer = std::make_unique<QObject>();
    int runRequests = 0;

    explicit WindowSession(const QSize& size) {
        window.resize(1200, 800);
        window.show();
        photo = TestImages::discScene(size, &subject);
        window.openImage(photo);
        QObject::connect(&document, &Document::grabcutNeeded, observer.get(),
                         [this] { ++runRequests; });
    }
    // The cut-out of the strokes in effect is on display, refined and settled.
    bool waitForCutOut() {
        return QTest::qWaitFor(
            [&] {
                return !window.editing()->isRunInProgress() &&
                       !window.editing()->isCutoutRunning() && document.hasFinishedCutout();
            },
            120000);
    }
};

} // namespace tessivo

/*
 * Drives a whole editor window with painted strokes, undo and redo actions and real clicks, then
 * checks the cut-out in the document, the image on the canvas and the busy badge. A stroke leads
 * to a run that finishes later, so the tests let the event loop turn until the result is there
 * before they read the document. Event filters and signal connections are put in place before the
 * strokes, so that the badge's first appearance and the first result are recorded too. Image cache
 * keys tell whether two places hold the same image data, and the request count tells whether a
 * step started another run.
 */
#include "EditorWindow.h"
#include "Alert.h"
#include "BusyIndicator.h"
#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "CutoutEngine.h"
#include "Document.h"
#include "StrokeLayer.h"
#include "TestImages.h"
#include "ToolPanel.h"
#include "Translations.h"
#include "WindowTestSupport.h"
#include "ZoomBar.h"

#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace tessivo {

namespace {

// Counts how often a widget goes from shown to hidden.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        // The comparison adds 1 for a hide and 0 for other events; returning false passes the
        // event on, so the badge behaves as it would unwatched.
        hides += event->type() == QEvent::Hide;
        return false;
    }
};

struct EditingSession : WindowSession {
    using WindowSession::WindowSession;
    void keepStroke() { paintKeepStroke(window); }
    void removeStroke() { paintRemoveFrame(window); }
};

} // namespace

// Two strokes give a cut-out, and two undos take them away again; the photo that comes back is the
// original image data, not an equal copy.
TEST(EditingWindow, StrokesCutOutTheSubjectAndUndoBringsThePhotoBack) {
    EditingSession session({600, 400});
    session.keepStroke();
    session.removeStroke();
    ASSERT_TRUE(session.waitForCutOut());
    const QImage result = session.document.currentImage();
    ASSERT_EQ(result.size(), QSize(600, 400));
    EXPECT_GE(TestImages::maskIoU(TestImages::subjectFromAlpha(result), session.subject), 0.97);
    // Equal cache keys mean the canvas shows the document's own result, which equal size or pixels
    // alone would not prove.
    EXPECT_EQ(session.canvas.imageView()->image().cacheKey(), result.cacheKey());

    const int requestsBefore = session.runRequests;
    session.window.undoAction()->trigger();
    session.window.undoAction()->trigger();
    // Lets work queued by the two undos happen before the counts are read, so a request too many
    // would show up here.
    QCoreApplication::processEvents();
    EXPECT_EQ(session.runRequests, requestsBefore + 1); // the first undo still has a stroke
    EXPECT_FALSE(session.document.canUndo());
    EXPECT_TRUE(session.document.canRedo());
    EXPECT_FALSE(session.window.editing()->isRunInProgress());
    EXPECT_EQ(session.document.currentImage().cacheKey(), session.photo.cacheKey());
    EXPECT_FALSE(session.window.undoAction()->isEnabled());
    EXPECT_TRUE(session.window.redoAction()->isEnabled());
}

// With the pointer away from the canvas only the cut-out shows: the runs
// that undo and redo start must not bring the strokes back over it.
TEST(EditingWindow, StrokesStayHiddenOverTheResultAcrossUndoAndRedo) {
    EditingSession session({600, 400});
    session.keepStroke();
    session.removeStroke();
    ASSERT_TRUE(session.waitForCutOut());
    // Moves the pointer off the canvas first; the overlay has to be hidden before the loop, or its
    // later checks would say nothing about the new runs.
    QTest::mouseMove(session.window.toolPanel(), QPoint(20, 20));
    StrokeLayer& overlay = *session.canvas.strokeLayer();
    ASSERT_TRUE(overlay.isHidden());

    // Undo has to come first, as redo has nothing to bring back until then. One stroke is left
    // after the undo and two after the redo, so each step asks for exactly one run.
    for (QAction* step : {session.window.undoAction(), session.window.redoAction()}) {
        const int requests = session.runRequests;
        step->trigger();
        QCoreApplication::processEvents(); // the queued run starts
        ASSERT_EQ(session.runRequests, requests + 1);
        ASSERT_TRUE(session.waitForCutOut());
        EXPECT_TRUE(overlay.isHidden()) << step->text().toStdString();
    }
}

TEST(EditingWindow, TwoQuickStrokesGiveOneResultAndOneBusyBoxRemoval) {
    EditingSession session({600, 400});
    HideCounter hides;
    session.window.busyIndicator()->installEventFilter(&hides);
    int results = 0;
    QObject::connect(session.canvas.imageView(), &CanvasImageLayer::imageChanged,
                     [&] { ++results; });
    session.keepStroke();
    session.removeStroke();
    ASSERT_TRUE(session.waitForCutOut());
    QCoreApplication::processEvents();
    // One image for two strokes: the first stroke alone never put a result of its own on the
    // canvas, and the badge did not flicker off between the two.
    EXPECT_EQ(results, 1);
    EXPECT_EQ(hides.hides, 1);
    EXPECT_FALSE(session.window.busyIndicator()->isVisible());
}

// Records what the busy badge says each time it appears.
class ShownLabels : public QObject {
public:
    explicit ShownLabels(BusyIndicator& indicator) : _indicator(indicator) {
        indicator.installEventFilter(this);
    }
    QStringList labels;
    bool eventFilter(QObject*, QEvent* event) override {
        // The label is read while the show event is delivered, so it must be set before the badge
        // appears. Changes made while the badge is already visible are not recorded.
        if (event->type() == QEvent::Show)
            labels << _indicator.label();
        return false;
    }

private:
    BusyIndicator& _indicator;
};

// The badge of work going on leaves the zoom bar in reach: every point of a
// zoom button finds the button, and a click on one, made where the user
// would click, zooms.
TEST(EditingWindow, TheBusyBadgeLeavesTheZoomButtonsInReach) {
    WindowSession session({300, 200});
    // Positions and clicks sent through the window handle need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&session.window));
    session.window.showBusy(false, QStringLiteral("Working"));
    BusyIndicator* badge = session.window.busyIndicator();
    ASSERT_TRUE(badge->isVisible());
    ZoomBar* bar = session.window.zoomBar();
    // Both rectangles are mapped to window coordinates, since each widget's own coordinates start
    // at its own corner and could not be compared.
    const QRect badgeRect(badge->mapTo(&session.window, QPoint(0, 0)), badge->size());
    EXPECT_FALSE(
        badgeRect.intersects(QRect(bar->mapTo(&session.window, QPoint(0, 0)), bar->size())));
    for (QToolButton* button : {bar->zoomFitButton(), bar->originalSizeButton(),
                                bar->zoomOutButton(), bar->zoomInButton()}) {
        const QRect r = button->rect();
        // Tests the centre and a point one pixel below the top edge, where a badge overlapping
        // only the button's upper rim would be found instead.
        for (const QPoint& p : {r.center(), QPoint(r.center().x(), r.top() + 1)})
            EXPECT_EQ(session.window.childAt(button->mapTo(&session.window, p)),
                      static_cast<QWidget*>(button));
    }
    const double before = session.canvas.scale();
    QToolButton* zoomIn = bar->zoomInButton();
    // Sent to the window, not to the button, so that Qt looks up the widget under the point
    // itself; a click sent straight to the button would arrive even with something lying over it.
    QTest::mouseClick(session.window.windowHandle(), Qt::LeftButton, {},
                      zoomIn->mapTo(&session.window, QPoint(zoomIn->width() / 2, 2)));
    EXPECT_GT(session.canvas.scale(), before);
    session.window.hideBusy();
}

TEST(EditingWindow, TheBusyBoxGoesWhenATiledCutOutEnds) {
    EditingSession session({1000, 700}); // above the first-pass budget
    BusyIndicator* indicator = session.window.busyIndicator();
    ShownLabels shown(*indicator);
    // Read after the window has passed each step of the refinement on.
    std::vector<std::pair<int, int>> progress;
    QString refiningLabel;
    // The indicator is the context object, so the lambda runs in its thread, where reading its
    // label and counts is allowed.
    QObject::connect(session.window.editing()->engine(), &CutoutEngine::secondPassProgress,
                     indicator, [&] {
                         progress.emplace_back(indicator->done(), indicator->total());
                         refiningLabel = indicator->label();
                     });
    session.keepStroke();
    session.removeStroke();
    // Waits for the run to start before waiting for its end; otherwise the second wait could
    // succeed at once, before anything had begun.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return session.window.editing()->isRunInProgress(); }, 30000));
    EXPECT_TRUE(indicator->isVisible());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !session.window.editing()->isRunInProgress(); }, 120000));
    // More than one tile proves that the photo was large enough to take the tiled path this test
    // is about.
    EXPECT_GT(session.window.editing()->engine()->lastTileCount(), 1);
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_FALSE(indicator->isAnimating());

    ASSERT_FALSE(shown.labels.isEmpty());
    EXPECT_EQ(shown.labels.front(), qtTrId("Activity_CuttingOut"));
    EXPECT_EQ(refiningLabel, qtTrId("Activity_RefiningEdges"));
    const int edgeTiles = session.window.editing()->engine()->lastEdgeTileCount();
    // One report for each edge tile, counting up from 1: with three edge tiles the pairs are (1,
    // 3), (2, 3) and (3, 3).
    ASSERT_EQ(progress.size(), size_t(edgeTiles));
    for (size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], std::make_pair(int(i) + 1, edgeTiles));
}

TEST(EditingWindow, EdgeBlurChangesReblurWithoutANewRun) {
    EditingSession session({600, 400});
    session.window.editing()->setEdgeBlurRadius(8); // nothing painted: only stored
    EXPECT_EQ(session.window.editing()->engine()->edgeBlurRadius(), 8.0);
    EXPECT_EQ(session.runRequests, 0);

    // This cut-out is made with the radius of 8 stored above, so setting 0 afterwards is a real
    // change.
    session.keepStroke();
    session.removeStroke();
    ASSERT_TRUE(session.waitForCutOut());
    const int requests = session.runRequests;
    const qint64 before = session.document.currentImage().cacheKey();
    session.window.editing()->setEdgeBlurRadius(0);
    // Computed off the window's thread, under a busy box that lets input through.
    BusyIndicator* indicator = session.window.busyIndicator();
    // Checked with no turn of the event loop in between: the badge has to be up as soon as the
    // setter returns.
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_FALSE(indicator->interactionEnabled());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return session.document.currentImage().cacheKey() != before; }, 30000));
    // The image changed while the request count did not, so the new edge came from the finished
    // cut-out and not from another run.
    EXPECT_EQ(session.runRequests, requests);
    EXPECT_FALSE(session.window.editing()->isRunInProgress());
    EXPECT_FALSE(indicator->isVisible());
}

// Running out of memory on a worker ends the run, says so, and keeps the
// strokes and the photo as they were.
TEST(EditingWindow, ACutOutThatRunsOutOfMemorySaysSoAndKeepsTheStrokes) {
    EditingSession session({600, 400});
    QStringList shown;
    // Answers the alert in place of a user and notes which text it would have shown. The lambda
    // refers to the local list, so it has to be removed before the list goes.
    Alert::setAnswerProvider([&](const Alert::Request& request) {
        shown << request.informativeKey;
        return int(Alert::FirstButton);
    });
    // Throws as the first pass begins, which imitates a failed allocation without using up any
    // memory.
    session.window.editing()->engine()->setStepHook([](CutoutEngine::Step step) {
        if (step == CutoutEngine::Step::FirstPass)
            throw std::bad_alloc();
    });
    session.keepStroke();
    session.removeStroke();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 30000));
    Alert::setAnswerProvider({});
    session.window.editing()->engine()->setStepHook({});

    EXPECT_EQ(shown, QStringList{QStringLiteral("CutOutFailed_NoMemory")});
    EXPECT_EQ(session.document.strokes().size(), 2u);
    EXPECT_TRUE(session.document.canUndo());
    const QImage shownImage = session.document.currentImage();
    // Images of different formats compare as unequal, so the shown image is converted to the
    // photo's format before the pixels are compared.
    EXPECT_TRUE(shownImage.convertToFormat(session.photo.format()) == session.photo);
    EXPECT_FALSE(session.window.busyIndicator()->isVisible());
    EXPECT_FALSE(session.document.hasFinishedCutout());
}

} // namespace tessivo

#include "EditingController.h"
#include "Canvas.h"
#include "CutoutRunner.h"
#include "Document.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

// The controller on its own: a document without strokes, its canvas and a window to warn over.
struct ControllerSession {
    Document document;
    CutoutRunner runner;
    QWidget window;
    Canvas canvas{document, &window};
    EditingController editing{document, runner, canvas, &window};
};

} // namespace

// A cancel answered at once by a new request announces the end once, when
// that request has settled, and never shows the busy box for nothing to cut.
TEST(EditingController, ACancelFollowedByARequestAnnouncesOnceWhenSettled) {
    ControllerSession session;
    QSignalSpy finished(&session.editing, &EditingController::cutoutDidFinish);
    QSignalSpy busy(&session.editing, &EditingController::busyStarted);

    session.editing.cancel();
    session.editing.requestCutout();
    EXPECT_TRUE(session.editing.isCutoutRunning());

    ASSERT_TRUE(finished.wait(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(session.editing.isCutoutRunning());
    EXPECT_EQ(busy.count(), 0);
}

} // namespace tessivo

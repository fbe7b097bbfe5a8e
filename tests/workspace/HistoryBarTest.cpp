/*
 * Clicks the undo, redo and save buttons of the history bar inside a real editor window and checks
 * the effect on the document and on the buttons themselves. Clicks go through the window, so a
 * button that is covered or misplaced fails the test. Each stroke or undo is followed by a wait
 * for the cut-out where later checks depend on settled state.
 */
#include "HistoryBar.h"
#include "Document.h"
#include "WindowTestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

// A click where the user would click: the window finds the widget under the point.
void clickThroughWindow(QWidget& window, QWidget& target) {
    const QPoint point = target.mapTo(&window, target.rect().center());
    ASSERT_EQ(window.childAt(point), &target);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
}

struct HistoryBarSession : WindowSession {
    HistoryBarSession() : WindowSession({300, 200}) {
        // Google Test's fatal assertions cannot be used in a constructor, hence the non-fatal
        // check here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    HistoryBar& bar = *window.historyBar();
};

} // namespace

TEST(HistoryBar, UndoAndRedoStepTheHistoryAndFollowIt) {
    HistoryBarSession session;
    EXPECT_FALSE(session.bar.undoButton()->isEnabled());
    EXPECT_FALSE(session.bar.redoButton()->isEnabled());
    paintKeepStroke(session.window);
    ASSERT_TRUE(session.waitForCutOut());
    ASSERT_TRUE(session.bar.undoButton()->isEnabled());

    clickThroughWindow(session.window, *session.bar.undoButton());

    // The index names the last step applied: 0 after the first stroke, -1 when none is left.
    EXPECT_EQ(session.document.index(), -1);
    EXPECT_FALSE(session.bar.undoButton()->isEnabled());
    EXPECT_TRUE(session.bar.redoButton()->isEnabled());

    clickThroughWindow(session.window, *session.bar.redoButton());

    EXPECT_EQ(session.document.index(), 0);
    EXPECT_TRUE(session.bar.undoButton()->isEnabled());
    EXPECT_FALSE(session.bar.redoButton()->isEnabled());
}

TEST(HistoryBar, AnUndoRequestWithNothingToUndoChangesNothing) {
    HistoryBarSession session;
    paintKeepStroke(session.window);
    ASSERT_TRUE(session.waitForCutOut());
    session.document.undoAction();
    ASSERT_TRUE(session.waitForCutOut());
    const int runsBefore = session.runRequests;
    const QImage shown = session.document.currentImage();

    // The signal is emitted directly because the button is disabled with nothing to undo, and a
    // click on it would send nothing.
    emit session.bar.undoRequested();
    QCoreApplication::processEvents();

    EXPECT_EQ(session.document.index(), -1);
    EXPECT_TRUE(session.document.canRedo());
    // The undone stroke is still kept for redo, so the count stays 1 although the index is -1.
    EXPECT_EQ(session.document.strokes().size(), 1u);
    EXPECT_EQ(session.runRequests, runsBefore);
    EXPECT_EQ(session.document.currentImage().cacheKey(), shown.cacheKey());
}

TEST(HistoryBar, SaveAsksTheMenuToSaveAndEveryButtonExplainsItself) {
    HistoryBarSession session;
    // Listens at the window and not at the bar, so the click has to be passed on to be counted.
    QSignalSpy saves(&session.window, &EditorWindow::saveRequested);

    clickThroughWindow(session.window, *session.bar.saveButton());

    EXPECT_EQ(saves.count(), 1);
    for (const QToolButton* button :
         {session.bar.undoButton(), session.bar.redoButton(), session.bar.saveButton()})
        EXPECT_FALSE(button->toolTip().isEmpty());
}

} // namespace tessivo

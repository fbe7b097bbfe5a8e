/*
 * Tests the temporary view of the original photo, by holding B and by the top bar's toggle, in a
 * real window. The session opens a green photo and gives the document a fully transparent cut-out,
 * so one pixel at the canvas centre tells which of the two is shown. Key events go to whatever
 * widget has the focus, and the tests also check that looking at the photo leaves history and save
 * state alone.
 */
#include "BeforeAfter.h"
#include "Canvas.h"
#include "CutoutRunner.h"
#include "Document.h"
#include "EditorWindow.h"
#include "HistoryBar.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

const QColor kPhotoColour(40, 160, 90);

// A window on a plain green photo whose cut-out keeps nothing: the canvas
// shows the photo's colour only while the original is shown.
struct BeforeAfterSession {
    // The order matters: the window takes references to the document and the runner, and the
    // canvas is fetched from the window.
    Document document;
    CutoutRunner runner;
    EditorWindow window{document, runner};
    Canvas& canvas = *window.canvas();

    BeforeAfterSession() {
        window.resize(1000, 700);
        window.show();
        QImage photo(300, 200, QImage::Format_RGBA8888_Premultiplied);
        photo.fill(kPhotoColour);
        window.openImage(photo);
        QImage cutout(photo.size(), QImage::Format_RGBA8888_Premultiplied);
        cutout.fill(Qt::transparent);
        document.setCurrentImage(cutout);
        window.activateWindow();
        // Key presses depend on the focus, so the session waits until the window is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Compares exact colours, which works because the photo is one flat colour.
    bool photoShown() const {
        return canvas.grab().toImage().pixelColor(canvas.rect().center()) == kPhotoColour;
    }
    // Falls back to the window when no widget has the focus; the cast is needed because the method
    // is const.
    QWidget* focused() const {
        QWidget* widget = QApplication::focusWidget();
        return widget ? widget : const_cast<EditorWindow*>(&window);
    }
    void key(bool press, bool autoRepeat = false) {
        QTest::simulateEvent(focused(), press, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"),
                             autoRepeat);
    }
};

} // namespace

TEST(BeforeAfter, HoldingBShowsThePhotoUntilItIsLetGo) {
    BeforeAfterSession s;
    // Taken after the session's own setup, so a change at the end can come from the key alone.
    const quint64 revision = s.document.historyRevision();
    ASSERT_FALSE(s.photoShown());
    s.key(true);
    EXPECT_TRUE(s.photoShown());
    // A held key repeats as release and press pairs: the photo stays.
    for (int i = 0; i < 3; ++i) {
        // The second argument marks the event as an auto-repeat, which is what tells this release
        // from the real one below.
        s.key(false, true);
        EXPECT_TRUE(s.canvas.originalShown());
        s.key(true, true);
        EXPECT_TRUE(s.canvas.originalShown());
    }
    // Without the repeat flag this is the real release, which ends the view.
    s.key(false);
    EXPECT_FALSE(s.photoShown());
    EXPECT_EQ(s.document.historyRevision(), revision);
    EXPECT_FALSE(s.document.canUndo());
    EXPECT_FALSE(s.document.shouldSave());
    EXPECT_FALSE(s.window.isWindowModified());
}

TEST(BeforeAfter, TheTopBarToggleShowsThePhotoUntilClickedAgain) {
    BeforeAfterSession s;
    QToolButton* toggle = s.window.historyBar()->beforeAfterButton();
    // A click switches the view and leaves it on, unlike the key, which has to be held.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    EXPECT_TRUE(s.photoShown());
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    EXPECT_FALSE(s.photoShown());
    EXPECT_FALSE(s.document.canUndo());
    EXPECT_FALSE(s.document.shouldSave());
}

TEST(BeforeAfter, LosingTheFocusWhileBIsHeldBringsTheCutOutBack) {
    BeforeAfterSession s;
    s.key(true);
    ASSERT_TRUE(s.canvas.originalShown());
    // A second window takes the activation while B is still down, so the session never sends the
    // matching release.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(s.photoShown());
    // Its release then reaches another window; B pressed again works as before.
    s.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
    // A fresh press without a release in between: a state still marked as held would swallow it.
    s.key(true);
    EXPECT_TRUE(s.photoShown());
    s.key(false);
    EXPECT_FALSE(s.photoShown());
}

} // namespace tessivo

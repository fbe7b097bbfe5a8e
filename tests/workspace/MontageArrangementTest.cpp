/*
 * Drives montage mode in a real editor window with mouse and key events, and checks how the
 * layer's arrangement over the backdrop is undone, redone and kept. MontageSession opens the
 * montage section and offers gestures that read their start points from the layer's current
 * outline or handles, so they can follow one another. The tests compare arrangements read from the
 * montage tool before and after a gesture, an undo or a change elsewhere. The window has to be
 * active before keys are sent, as they go to the widget with the focus.
 */
#include "BackdropTile.h"
#include "Canvas.h"
#include "CanvasDrag.h"
#include "CanvasImageLayer.h"
#include "Document.h"
#include "EditorWindow.h"
#include "HistoryBar.h"
#include "MontageSection.h"
#include "MontageTool.h"
#include "Shortcuts.h"
#include "StrokeLayer.h"
#include "ToolPanel.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace tessivo {

namespace {

// Positions, width and angle may differ by up to 0.001, while the flips must match exactly. Angles
// are compared as plain numbers, so 360 and 0 degrees would count as different.
void expectSameArrangement(const MontageArrangement& actual, const MontageArrangement& expected) {
    EXPECT_NEAR(actual.centre.x(), expected.centre.x(), 1e-3) << "centre x";
    EXPECT_NEAR(actual.centre.y(), expected.centre.y(), 1e-3) << "centre y";
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << "width";
    EXPECT_NEAR(actual.rotationDegrees, expected.rotationDegrees, 1e-3) << "rotation";
    EXPECT_EQ(actual.flipHorizontally, expected.flipHorizontally);
    EXPECT_EQ(actual.flipVertically, expected.flipVertically);
}

// The editing window in montage mode, opened and handled as the user does it.
struct MontageSession : WindowSession {
    // Bound once the WindowSession base, which provides canvas, has been built.
    MontageTool& montage = *canvas.montageTool();

    // Uses EXPECT because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor. A test therefore goes on even if montage mode was not reached.
    MontageSession() : WindowSession({300, 200}) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        openSection(ToolPanel::Section::Montage);
        EXPECT_EQ(canvas.mode(), Canvas::MontageMode);
    }

    // The click goes to the window and Qt finds the widget under it, so the target must be in view
    // and uncovered. The assertion checks that first, but it leaves this helper only and not the
    // calling test.
    void clickThroughWindow(QWidget& target) {
        const QPoint point = target.mapTo(&window, target.rect().center());
        ASSERT_EQ(window.childAt(point), &target);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
    }
    void openSection(ToolPanel::Section section) { clickThroughWindow(*panel.header(section)); }
    void chooseBackdrop(int index) {
        clickThroughWindow(*panel.montageSection()->cells().at(index));
    }
    // The keys go where the user's would: to whatever has the focus.
    void pressKeys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        // Looked up for each key press, because clicks between presses can move the focus. Without
        // a focused widget the window itself gets the key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, key, modifiers);
    }
    void undo() { pressKeys(Qt::Key_Z, Qt::ControlModifier); }
    void redo() { pressKeys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    // Shifts by the corner of the visible area and does not scale, so one document unit has to
    // equal one viewport pixel. With the visible area starting at (-10, -20), the document point
    // (40, 25) becomes (50, 45).
    QPoint viewportPoint(const QPointF& documentPoint) const {
        return (documentPoint - canvas.visibleRect().topLeft()).toPoint();
    }
    void drag(const QPointF& from, const QPointF& to) {
        dragOnCanvas(canvas, from, to, [this](const QPointF& p) { return viewportPoint(p); });
    }
    void click(const QPointF& at) {
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, viewportPoint(at));
    }
    // Corners 0 and 2 lie opposite each other, so their midpoint is the centre however the layer
    // is turned: (0, 0) and (100, 60) give (50, 30).
    QPointF layerCentre() const {
        const QPolygonF outline = montage.layerOutline();
        return (outline[0] + outline[2]) / 2.0;
    }
    // The middle of the layer's right side, where its edge handle is.
    QPointF rightEdge() const {
        // Corners 1 and 2 are the ends of that side, so the point follows the layer when it is
        // moved, scaled or turned.
        const QPolygonF outline = montage.layerOutline();
        return (outline[1] + outline[2]) / 2.0;
    }

    // Both ends are worked out before the drag begins, so the layer is shifted by (40, 25) from
    // wherever it is now.
    void move() { drag(layerCentre(), layerCentre() + QPointF(40, 25)); }
    void scale() { drag(rightEdge(), rightEdge() + QPointF(30, 0)); }
    // Ends 60 right of and 60 above the centre, as y grows downwards. The resulting turn depends
    // on where the handle was before.
    void rotate() { drag(montage.rotateImagePoint(), layerCentre() + QPointF(60, -60)); }
    void flip() { click(montage.fliphImagePoint()); }
};

// Holds a pointer to a member function, so that one test body can run any of the gestures on a
// session of its own.
struct GestureCase {
    const char* name;
    void (MontageSession::*gesture)();
};

// gtest finds this by argument lookup and prints the case's name instead of the bytes of the
// struct.
void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << c.name;
}

// The names end up in the test names, so they must be unique and made of letters, digits or
// underscores.
const GestureCase kGestures[] = {{"move", &MontageSession::move},
                                 {"scale", &MontageSession::scale},
                                 {"rotate", &MontageSession::rotate},
                                 {"flip", &MontageSession::flip}};

class MontageGestureTest : public ::testing::TestWithParam<GestureCase> {};

// Each finished gesture is one step that Ctrl+Z takes back and Ctrl+Shift+Z
// makes again, in montage mode, without touching the cut-out's history.
TEST_P(MontageGestureTest, IsOneStepOfTheMontageHistory) {
    MontageSession s;
    // A first move puts one step into the history, so the undo below has to stop at this middle
    // state and not at the first placement.
    s.move();
    const MontageArrangement before = s.montage.arrangement();
    (s.*GetParam().gesture)();
    const MontageArrangement after = s.montage.arrangement();
    // Without a visible change the undo and redo checks below would prove nothing.
    ASSERT_NE(after, before);
    EXPECT_TRUE(s.window.historyBar()->undoButton()->isEnabled());

    // A gesture stored as two steps would fail here, as a single undo would stop halfway.
    s.undo();
    expectSameArrangement(s.montage.arrangement(), before);
    EXPECT_EQ(s.canvas.mode(), Canvas::MontageMode);
    EXPECT_TRUE(s.window.redoAction()->isEnabled());

    s.redo();
    expectSameArrangement(s.montage.arrangement(), after);
    EXPECT_FALSE(s.window.redoAction()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Gestures, MontageGestureTest, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

// The click presses and releases at one point. Had it stored a step, Undo would still be enabled
// after the move is taken back.
TEST(MontageHistory, APressThatChangesNothingIsNoStep) {
    MontageSession s;
    s.click(s.layerCentre());
    EXPECT_FALSE(s.window.undoAction()->isEnabled());
    s.move();
    s.undo();
    EXPECT_FALSE(s.window.undoAction()->isEnabled()) << "back to the layer as first placed";
}

// Undo in montage mode steps the layer only: the strokes stay and the
// section stays open, also with no montage step left to undo.
TEST(MontageHistory, UndoInMontageModeNeverReachesTheStrokes) {
    MontageSession s;
    s.openSection(ToolPanel::Section::Cutout);
    paintKeepStroke(s.window);
    ASSERT_TRUE(s.waitForCutOut());
    s.openSection(ToolPanel::Section::Montage);
    ASSERT_EQ(s.canvas.mode(), Canvas::MontageMode);
    // A stroke exists by now, yet Undo is disabled, because in this mode it follows the montage
    // steps.
    EXPECT_FALSE(s.window.undoAction()->isEnabled());

    s.move();
    s.undo();
    // The first undo used up the only montage step. If this one fell through to the strokes, the
    // stroke index would drop from 0 to -1.
    s.undo();
    EXPECT_EQ(s.document.strokeIndex(), 0);
    EXPECT_EQ(s.canvas.mode(), Canvas::MontageMode);

    // Elsewhere Undo is the cut-out's again.
    s.openSection(ToolPanel::Section::Cutout);
    EXPECT_TRUE(s.window.undoAction()->isEnabled());
    s.undo();
    EXPECT_EQ(s.document.strokeIndex(), -1);
}

// The change may leave montage mode on the way but must end in it, as the test asserts that right
// afterwards.
struct KeptCase {
    const char* name;
    std::function<void(MontageSession&)> change;
};

void PrintTo(const KeptCase& c, std::ostream* os) {
    *os << c.name;
}

class ArrangementKeptTest : public ::testing::TestWithParam<KeptCase> {};

// The layer stays where the user put it, in terms of the backdrop.
TEST_P(ArrangementKeptTest, TheLayerStaysAsArranged) {
    MontageSession s;
    s.move();
    s.rotate();
    s.flip();
    const MontageArrangement arranged = s.montage.arrangement();
    GetParam().change(s);
    ASSERT_EQ(s.canvas.mode(), Canvas::MontageMode);
    expectSameArrangement(s.montage.arrangement(), arranged);
    // The steps that led there are still there to undo.
    s.undo();
    // The flip was the last of the three gestures, so a single undo has to clear it, whatever the
    // change in between did.
    EXPECT_FALSE(s.montage.arrangement().flipHorizontally);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ArrangementKeptTest,
    ::testing::Values(KeptCase{"another backdrop",
                               [](MontageSession& s) {
                                   const QImage before = s.canvas.imageView()->image();
                                   s.chooseBackdrop(1);
                                   EXPECT_NE(s.canvas.imageView()->image().size(), QSize());
                                   // The cache key tells images apart by their data and not by
                                   // their size, so two backdrops of equal size still count as
                                   // different.
                                   EXPECT_NE(s.canvas.imageView()->image().cacheKey(),
                                             before.cacheKey());
                               }},
                      KeptCase{"another section and back",
                               [](MontageSession& s) {
                                   s.openSection(ToolPanel::Section::Cutout);
                                   s.openSection(ToolPanel::Section::Montage);
                               }},
                      KeptCase{"a new cut-out",
                               [](MontageSession& s) { s.document.setCurrentImage(s.subject); }}),
    [](const auto& info) {
        std::string name = info.param.name;
        // gtest accepts only letters, digits and underscores here, so "a new cut-out" becomes
        // "a_new_cut_out". The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The new photo has the same 300 by 200 size as the session's first one, so a fresh placement must
// equal the first. Undo must be disabled too, as the move belonged to the old photo.
TEST(MontageHistory, ANewPhotoIsPlacedAfresh) {
    MontageSession s;
    const MontageArrangement placed = s.montage.arrangement();
    s.move();
    s.window.openImage(TestImages::discScene({300, 200}));
    s.openSection(ToolPanel::Section::Montage);
    expectSameArrangement(s.montage.arrangement(), placed);
    EXPECT_FALSE(s.window.undoAction()->isEnabled());
}

// The tooltips of both Save buttons say what Save writes in the mode at hand.
TEST(MontageWindow, SaveSaysWhatItWrites) {
    MontageSession s;
    QToolButton& save = *s.window.historyBar()->saveButton();
    const QString montage = Shortcuts::withKey(qtTrId("Save_Montage_Tooltip"), Shortcut::Save);
    const QString cutout = Shortcuts::withKey(qtTrId("Save_Tooltip"), Shortcut::Save);
    EXPECT_EQ(save.toolTip(), montage);
    EXPECT_EQ(s.panel.montageSection()->saveButton()->toolTip(), montage);
    s.openSection(ToolPanel::Section::Cutout);
    EXPECT_EQ(save.toolTip(), cutout);
    // Without this the checks above would also pass if both ids gave the same text and the tooltip
    // never changed.
    EXPECT_NE(save.toolTip(), montage);
    s.openSection(ToolPanel::Section::Crop);
    EXPECT_EQ(save.toolTip(), cutout);
}

// While the pointer is over the photo to paint, the photo shows tinted under
// the cut-out: the same before and after a visit to montage mode.
TEST(MontageWindow, ThePhotoShowsUnderTheStrokesAfterMontageMode) {
    MontageSession s;
    s.openSection(ToolPanel::Section::Cutout);
    QImage cutout(s.photo.size(), QImage::Format_RGBA8888_Premultiplied);
    // A fully transparent cut-out hides nothing, so the sampled colour comes from what is drawn
    // beneath it.
    cutout.fill(Qt::transparent);
    s.document.setCurrentImage(cutout);
    const QSizeF size = s.canvas.strokeLayer()->size();
    const QPoint pointer =
        viewportPointForImagePoint(s.canvas, {size.width() / 2, size.height() / 2});
    // Sampled well away from the pointer: for a layer of 300 by 200 the pointer is at (150, 100)
    // and the probe at (30, 20).
    const QPoint probe =
        viewportPointForImagePoint(s.canvas, {size.width() * 0.1, size.height() * 0.1});
    // Through the window, which tells the canvas that the pointer came in.
    const auto shown = [&] {
        QTest::mouseMove(s.window.windowHandle(), s.canvas.mapTo(&s.window, pointer));
        return s.canvas.grab().toImage().pixelColor(probe);
    };
    const QColor before = shown();

    s.openSection(ToolPanel::Section::Montage);
    s.openSection(ToolPanel::Section::Cutout);

    // Calling shown() again moves the pointer back over the canvas, which the clicks on the
    // section headers had taken it away from.
    EXPECT_EQ(shown(), before);
}

} // namespace

} // namespace tessivo

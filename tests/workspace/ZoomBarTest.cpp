#include "ZoomBar.h"
#include "NavigatorPanel.h"
#include "NavigatorThumbnail.h"
#include "TestImages.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QNativeGestureEvent>
#include <QPalette>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace tessivo {

namespace {

// Counts a widget's show and hide events.
class VisibilityCounter : public QObject {
public:
    int changes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        changes += event->type() == QEvent::Show || event->type() == QEvent::Hide;
        return false;
    }
};

struct BarSession : WindowSession {
    BarSession() : WindowSession({600, 400}) { EXPECT_TRUE(QTest::qWaitForWindowExposed(&window)); }
    ZoomBar& bar = *window.zoomBar();
    QWidget& navigator = *window.navigatorRegion();

    // A real click: the window finds the widget under the pointer.
    void click(QWidget* widget, const QPoint& point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(window.windowHandle(), button, {}, widget->mapTo(&window, point));
    }
    void click(QWidget* widget) { click(widget, widget->rect().center()); }
    void key(const QKeySequence& keys) { QTest::keySequence(window.windowHandle(), keys); }
};

} // namespace

TEST(BottomBar, FittingAtAThirdShowsThirtyThreePercent) {
    BarSession session;
    const QSizeF viewport = session.canvas.size();
    // A photo whose longer side takes a third of the canvas at fit.
    const int side = int(std::lround(std::min(viewport.width(), viewport.height()) * 0.95 * 3));
    session.window.openImage(TestImages::discScene({side, side * 2 / 3}));
    session.click(session.bar.zoomInButton());
    ASSERT_NE(session.bar.zoomPercentageLabel()->text(), QStringLiteral("33%"));
    session.click(session.bar.zoomFitButton());
    EXPECT_NEAR(session.canvas.scale(), 1.0 / 3.0, 1e-3);
    EXPECT_EQ(session.bar.zoomPercentageLabel()->text(), QStringLiteral("33%"));
}

// The side panel and the filmstrip give their room to the canvas, by button or key.
TEST(BottomBar, PanelTogglesGiveTheCanvasTheRoom) {
    BarSession session;
    QWidget& side = *session.window.toolPanelRegion();
    QWidget& strip = *session.window.filmstripRegion();
    const QSize before = session.canvas.size();

    session.click(session.bar.showHideToolPanelButton());
    EXPECT_TRUE(side.isHidden());
    EXPECT_EQ(session.canvas.width(), before.width() + ToolPanel::kPanelWidth);
    // The canvas was told: its fit follows the new size.
    session.click(session.bar.zoomFitButton());
    EXPECT_DOUBLE_EQ(session.canvas.fitScale(),
                     CanvasGeometry::fittingScale(QSizeF(600, 400), session.canvas.size()));

    session.key(QKeySequence(Qt::Key_F6));
    EXPECT_TRUE(strip.isHidden());
    EXPECT_TRUE(session.bar.filmstripToggleButton()->isChecked());
    EXPECT_EQ(session.canvas.height(), before.height() + EditorWindow::kFilmstripHeight);

    session.key(QKeySequence(Qt::Key_F7));
    session.click(session.bar.showHideFilmstripButton());
    EXPECT_FALSE(side.isHidden());
    EXPECT_FALSE(strip.isHidden());
    EXPECT_FALSE(session.bar.filmstripToggleButton()->isChecked());
    EXPECT_EQ(session.canvas.size(), before);
}

struct RepeatCase {
    const char* name;
    bool shown;
};

class FilmstripRepeatTest : public ::testing::TestWithParam<RepeatCase> {};

// Showing a shown filmstrip, or hiding a hidden one, leaves everything as it is.
TEST_P(FilmstripRepeatTest, AskingForTheStateItIsInDoesNothing) {
    BarSession session;
    EditorWindow& window = session.window;
    if (!GetParam().shown)
        window.hideFilmstrip();
    QToolButton& toggle = *session.bar.filmstripToggleButton();
    // A state the window would never give it: a repeat that acted would reset it.
    toggle.setChecked(GetParam().shown);
    VisibilityCounter counter;
    window.filmstripRegion()->installEventFilter(&counter);
    const QSize canvas = session.canvas.size();

    if (GetParam().shown)
        window.showFilmstrip();
    else
        window.hideFilmstrip();

    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(toggle.isChecked(), GetParam().shown);
    EXPECT_EQ(session.canvas.size(), canvas);
    EXPECT_EQ(window.filmstripRegion()->isHidden(), !GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(States, FilmstripRepeatTest,
                         ::testing::Values(RepeatCase{"Shown", true}, RepeatCase{"Hidden", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The navigator is a view of the canvas: panning with it records nothing,
// and with both open an undo takes back one step and closes the navigator.
TEST(BottomBar, NavigatorPansWithoutHistoryAndUndoStepsOnce) {
    BarSession session;
    paintKeepStroke(session.window);
    ASSERT_TRUE(session.waitForCutOut());
    paintRemoveFrame(session.window);
    ASSERT_TRUE(session.waitForCutOut());
    const int index = session.document.index();

    session.click(session.bar.zoomInButton());
    session.click(session.bar.zoomInButton());
    session.click(session.bar.panAndZoomButton());
    ASSERT_FALSE(session.navigator.isHidden());
    NavigatorThumbnail& map = *session.window.navigator()->navigatorThumbnail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return map.visibleRectFrame().isValid(); }, 10000));
    const QPointF anchor = session.canvas.anchorPoint();
    session.click(&map, QPoint(5, 5));
    EXPECT_NE(session.canvas.anchorPoint(), anchor);
    EXPECT_EQ(session.document.index(), index);

    session.key(QKeySequence::Undo);
    EXPECT_EQ(session.document.index(), index - 1);
    EXPECT_TRUE(session.navigator.isHidden());
}

// The N key and the button open and close it; acting on the canvas closes it.
TEST(BottomBar, NavigatorClosesWhenTheCanvasIsUsed) {
    BarSession session;
    session.key(QKeySequence(Qt::Key_N));
    ASSERT_FALSE(session.navigator.isHidden());
    session.key(QKeySequence(Qt::Key_N));
    ASSERT_TRUE(session.navigator.isHidden());

    session.click(session.bar.panAndZoomButton());
    ASSERT_FALSE(session.navigator.isHidden());
    // A click on the navigator's own frame keeps it open.
    session.click(session.window.navigator(), QPoint(2, 2));
    ASSERT_FALSE(session.navigator.isHidden());
    session.click(&session.canvas, QPoint(20, 20), Qt::MiddleButton);
    EXPECT_TRUE(session.navigator.isHidden());
    EXPECT_EQ(session.document.index(), -1);
}

// The click on the photo that closes the navigator does only that: no dot is
// painted and no cut-out runs, whatever the brush; the next click paints.
TEST(BottomBar, TheClickThatClosesTheNavigatorOnlyClosesIt) {
    for (const int32_t brush : {int32_t(Stroke::Keep), int32_t(Stroke::Remove)}) {
        SCOPED_TRACE(brush);
        BarSession session;
        session.panel.cutoutSection()->chooseBrush(brush);
        session.key(QKeySequence(Qt::Key_N));
        ASSERT_FALSE(session.navigator.isHidden());

        session.click(&session.canvas);
        EXPECT_TRUE(session.navigator.isHidden());
        QCoreApplication::processEvents();
        EXPECT_EQ(session.document.index(), -1);
        EXPECT_EQ(session.runRequests, 0);

        session.click(&session.canvas);
        EXPECT_EQ(session.document.index(), 0);
    }
}

// Wheel, pinch, a left click on the photo and a change of tool all close it.
TEST(BottomBar, NavigatorClosesOnWheelPinchClickAndModeChange) {
    const struct {
        const char* action;
        std::function<void(BarSession&)> act;
    } cases[] = {
        {"wheel",
         [](BarSession& s) {
             const QPointF at = QRectF(s.canvas.rect()).center();
             QWheelEvent wheel(at, s.canvas.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QCoreApplication::sendEvent(&s.canvas, &wheel);
         }},
        {"pinch",
         [](BarSession& s) {
             const QPointF at = QRectF(s.canvas.rect()).center();
             QNativeGestureEvent pinch(Qt::ZoomNativeGesture,
                                       QPointingDevice::primaryPointingDevice(), 2, at, at,
                                       s.canvas.mapToGlobal(at), 0.1, QPointF());
             QCoreApplication::sendEvent(&s.canvas, &pinch);
         }},
        {"left click", [](BarSession& s) { s.click(&s.canvas); }},
        {"mode change",
         [](BarSession& s) {
             const auto headers =
                 s.panel.findChildren<QToolButton*>(QStringLiteral("sectionHeader"));
             s.click(headers.front());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        BarSession session;
        session.key(QKeySequence(Qt::Key_N));
        ASSERT_FALSE(session.navigator.isHidden());
        c.act(session);
        EXPECT_TRUE(session.navigator.isHidden());
    }
}

// 100 % is always 100 %: a photo smaller than the canvas zooms out to it, not
// only to the fit; a larger one zooms out to the fit.
TEST(BottomBar, ActualSizeIsReachableWhateverThePhotosSize) {
    const struct {
        const char* photo;
        int side;
        bool fitsLarger;
    } cases[] = {{"small", 200, true}, {"large", 3000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.photo);
        BarSession session;
        session.window.openImage(TestImages::discScene({c.side, c.side * 2 / 3}));
        const double fit = session.canvas.scale();
        ASSERT_EQ(fit > 1.0, c.fitsLarger);

        session.key(QKeySequence(Qt::CTRL | Qt::Key_1));
        EXPECT_DOUBLE_EQ(session.canvas.scale(), 1.0);
        EXPECT_EQ(session.bar.zoomPercentageLabel()->text(), QStringLiteral("100%"));
        for (int i = 0; i < 10; ++i)
            session.key(QKeySequence(Qt::CTRL | Qt::Key_Minus));
        EXPECT_DOUBLE_EQ(session.canvas.scale(), std::min(fit, 1.0));
        session.key(QKeySequence(Qt::CTRL | Qt::Key_0));
        EXPECT_DOUBLE_EQ(session.canvas.scale(), fit);
    }
}

// Each zoom button of the bar reaches the canvas.
TEST(BottomBar, ZoomButtonsReachTheCanvas) {
    BarSession session;
    session.window.openImage(TestImages::discScene({3000, 2000}));
    const double fit = session.canvas.scale();
    ASSERT_LT(fit, 0.5);
    session.click(session.bar.originalSizeButton());
    EXPECT_DOUBLE_EQ(session.canvas.scale(), 1.0);
    EXPECT_EQ(session.bar.zoomPercentageLabel()->text(), QStringLiteral("100%"));
    session.click(session.bar.zoomOutButton());
    EXPECT_DOUBLE_EQ(session.canvas.scale(), 0.5);
    session.click(session.bar.zoomInButton());
    EXPECT_DOUBLE_EQ(session.canvas.scale(), 0.75);
    session.click(session.bar.zoomFitButton());
    EXPECT_DOUBLE_EQ(session.canvas.scale(), fit);
}

// An open navigator shows in the palette's accent on the zoom percentage.
TEST(BottomBar, AnOpenNavigatorShowsInTheAccent) {
    BarSession session;
    const QColor accent = session.bar.palette().color(QPalette::Highlight);
    QLabel& label = *session.bar.zoomPercentageLabel();
    const auto shown = [&] {
        label.ensurePolished();
        return label.palette().color(label.foregroundRole());
    };
    const QColor closed = shown();
    ASSERT_NE(closed, accent);

    session.key(QKeySequence(Qt::Key_N));
    EXPECT_EQ(shown(), accent);
    session.key(QKeySequence(Qt::Key_N));
    EXPECT_EQ(shown(), closed);
}

} // namespace tessivo

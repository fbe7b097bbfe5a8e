/*
 * Drives a real canvas widget with synthetic mouse, wheel, key and enter events and checks what
 * the user would notice: scale, anchor, pixels on screen, strokes and requests for a cut-out.
 * Opening a photo gives it to both the document and the canvas; after that, input goes to the
 * canvas, and results are read from the canvas, the document or a grabbed picture of the view.
 * Nearly all expected numbers rest on an 800 x 600 view and a 4000 x 3000 photo, which opens at
 * scale 0.1425 with its centre in the middle of the view.
 */
#include "CanvasDocumentFixture.h"

#include "BrushCursor.h"
#include "CanvasOverlay.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tessivo {

namespace {

constexpr QSize kViewport(800, 600);
// At the fitting scale of 0.1425 this photo covers 570 x 427.5 view pixels, which leaves margins
// on all four sides. Changing either size shifts the pointer positions and expected values
// throughout the tests.
constexpr QSize kPhotoSize(4000, 3000);

// Red grows to the right, green downwards: every pixel tells where it is,
// and averaging in reduced copies keeps it so.
const QImage& gradientPhoto() {
    // Built once and then shared, since filling twelve million pixels for each test would be slow.
    // Copies of a QImage share their data until one is written to.
    static const QImage photo = [] {
        QImage image(kPhotoSize, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            uchar* px = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x, px += 4) {
                // Multiplying before dividing keeps the integer ramp fine: column 0 gives 0,
                // column 2000 gives 127 and column 3999 gives 255. The largest product, 3999 *
                // 255, fits easily in an int.
                px[0] = uchar(x * 255 / (image.width() - 1));
                px[1] = uchar(y * 255 / (image.height() - 1));
                px[2] = 128;
                // With full alpha, premultiplied and plain colour values are the same, so the
                // ramps can be compared directly with grabbed pixels.
                px[3] = 255;
            }
        }
        return image;
    }();
    return photo;
}

QImage plainPhoto(const QSize& size) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::darkCyan);
    return image;
}

// Returns the raw elements of the path. For straight lines these are the points themselves; a
// curve would add its control points as well.
std::vector<QPointF> pathPoints(const QPainterPath& path) {
    std::vector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.emplace_back(path.elementAt(i));
    return points;
}

class CanvasTest : public ::testing::Test {
protected:
    // The size is fixed before a photo is opened, because the fitting scale depends on it.
    CanvasTest() { canvas.resize(kViewport); }

    // Opens a photo the way the editing window does.
    void open(const QImage& photo) {
        // Both calls are needed: strokes and undo live in the document, while the canvas needs the
        // picture for its scale and painting.
        document.setOriginalImage(photo);
        canvas.setImage(photo);
    }

    void wheel(const QPoint& position, int notches) {
        // Qt gives wheel angles in eighths of a degree, 120 for a usual notch. Positive notches
        // turn the wheel away from the user, which zooms in, or pans up when scrolling is on.
        QWheelEvent event(position, canvas.mapToGlobal(position), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        // Delivered before the call returns, so a test can check the canvas on the next line.
        QCoreApplication::sendEvent(&canvas, &event);
    }

    // The order matters: the canvas is built on the document, and the two recorders on the canvas
    // and the document. Destruction runs the other way round, so nothing outlives what it refers
    // to.
    Document document;
    Canvas canvas{document};
    QSignalSpy zoomPercentage{&canvas, &Canvas::zoomPercentageChanged};
    RunRecorder grabcutRuns{document};
};

TEST_F(CanvasTest, ZoomStaysBetweenFittingScaleAndFourfold) {
    open(gradientPhoto());
    EXPECT_DOUBLE_EQ(canvas.fitScale(), 0.1425);
    EXPECT_DOUBLE_EQ(canvas.scale(), canvas.fitScale());
    // The percentage is reported as a whole number: 0.1425 becomes 14.
    EXPECT_EQ(lastArgument(zoomPercentage).toInt(), 14);

    canvas.zoomOut();
    EXPECT_DOUBLE_EQ(canvas.scale(), 0.1425);
    canvas.setScale(0.01);
    EXPECT_DOUBLE_EQ(canvas.scale(), 0.1425);

    // More steps than are needed to reach the maximum, so the last ones check that zooming in
    // stops there.
    for (int step = 0; step < 10; ++step)
        canvas.zoomIn();
    EXPECT_DOUBLE_EQ(canvas.scale(), Canvas::kMaximumScale);
    EXPECT_EQ(lastArgument(zoomPercentage).toInt(), 400);
}

struct ViewCase {
    double scale; // 0 for the fitting scale
    QPointF anchor;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << "scale " << c.scale << " anchor ";
    *os << "(" << c.anchor.x() << ", " << c.anchor.y() << ")";
}

// Takes the parameter through WithParamInterface because CanvasTest already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class AnchorRenderingTest : public CanvasTest, public ::testing::WithParamInterface<ViewCase> {};

// What the user sees: the photo's point at relative position a lies at
// relative position a of the view.
TEST_P(AnchorRenderingTest, AnchorPointOfThePhotoIsShownAtTheSamePlaceInTheView) {
    open(gradientPhoto());
    if (GetParam().scale > 0)
        canvas.setScale(GetParam().scale);
    canvas.setAnchorPoint(GetParam().anchor);
    canvas.scrollToAnchorPoint();

    const QImage shown = canvas.grab().toImage();
    // Read back instead of taken from the parameter, since the canvas may have changed it. At the
    // fitting scale the photo begins at view x 115, so a point at 0.1 of the width, x 80, would
    // lie beside it.
    const QPointF a = canvas.anchorPoint();
    const QColor seen =
        shown.pixelColor(int(a.x() * kViewport.width()), int(a.y() * kViewport.height()));
    // At anchor x 0.8 the view pixel is 640 and the expected red 0.8 * 255 = 204. The tolerance of
    // 2 covers the rounding to whole pixels and the averaging in reduced copies.
    EXPECT_NEAR(seen.red(), a.x() * 255, 2);
    EXPECT_NEAR(seen.green(), a.y() * 255, 2);
}

INSTANTIATE_TEST_SUITE_P(Values, AnchorRenderingTest,
                         ::testing::Values(ViewCase{0, {0.5, 0.5}}, ViewCase{0, {0.1, 0.2}},
                                           ViewCase{0.3, {0.8, 0.65}}, ViewCase{1.0, {0.1, 0.8}},
                                           ViewCase{4.0, {0.63, 0.5}}));

TEST_F(CanvasTest, ZoomingOutCentresAPhotoNarrowerThanTheView) {
    open(plainPhoto(QSize(1000, 4000)));
    canvas.setScale(1.2);
    canvas.setAnchorPoint(QPointF(0.2, 0.3));
    // The step halves 1.2 to 0.6. The photo is then 600 x 2400 on screen: narrower than the 800
    // pixel view, so x is centred, but still taller than 600, so y keeps its 0.3.
    canvas.zoomOut();
    EXPECT_DOUBLE_EQ(canvas.scale(), 0.6);
    EXPECT_EQ(canvas.anchorPoint(), QPointF(0.5, 0.3));
}

class StrokeInputTest : public CanvasTest, public ::testing::WithParamInterface<bool> {};

// Pointer events reach the canvas also when they land on its event view.
TEST_P(StrokeInputTest, DragBecomesOneStrokeAndReleaseStartsOneCutOut) {
    open(gradientPhoto());
    canvas.show();
    // The parameter picks the widget that gets the events: true for the event view, false for the
    // canvas itself. The same positions must give the same stroke either way.
    QWidget* target = GetParam() ? static_cast<QWidget*>(canvas.eventView()) : &canvas;
    // At the fitting scale 57 view pixels are 400 photo pixels.
    QTest::mousePress(target, Qt::LeftButton, {}, QPoint(400, 300));
    QTest::mouseMove(target, QPoint(457, 300));
    QTest::mouseMove(target, QPoint(457, 243));
    // The cut-out is asked for on release, not during the drag.
    EXPECT_EQ(grabcutRuns.count, 0);
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(457, 243));

    ASSERT_EQ(document.strokes().size(), 1u);
    // The repeated start point adds no element to a path.
    const std::vector<QPointF> expected = {{2000, 1500}, {2400, 1500}, {2400, 1100}};
    const std::vector<QPointF> drawn = pathPoints(document.strokes().front()->basePath());
    // Stops the test here on a mismatch, as the loop below indexes both lists by the same count.
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].x(), expected[i].x(), 1e-6) << i;
        EXPECT_NEAR(drawn[i].y(), expected[i].y(), 1e-6) << i;
    }
    EXPECT_EQ(grabcutRuns.count, 1);
}

INSTANTIATE_TEST_SUITE_P(Targets, StrokeInputTest, ::testing::Values(false, true));

// At the fitting scale the photo spans view x 115 .. 685: the margins beside
// it are no part of the photo.
TEST_F(CanvasTest, AStrokeBesideThePhotoRecordsNothingUntilItReachesIt) {
    open(gradientPhoto());
    // Goes through the midpoint as well, so a drag from 20 to 200 passes 110, which is still in
    // the margin, and only its end lies on the photo.
    const auto drag = [this](int fromX, int toX) {
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(fromX, 300));
        QTest::mouseMove(&canvas, QPoint((fromX + toX) / 2, 300));
        QTest::mouseMove(&canvas, QPoint(toX, 300));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(toX, 300));
    };
    drag(400, 450);
    // Leaves one stroke to redo. A drag that records nothing must keep it; a drag that records a
    // stroke must discard it.
    document.undoAction();
    // Read after the undo, so that requests made by the first stroke and its undo do not count
    // below.
    const int runsBefore = grabcutRuns.count;

    drag(20, 100);
    EXPECT_TRUE(document.canRedo()); // the undone stroke is not replaced
    // With the only stroke undone, no stroke is current.
    EXPECT_EQ(document.strokeIndex(), -1);
    EXPECT_FALSE(document.shouldSave());
    EXPECT_EQ(grabcutRuns.count, runsBefore);

    drag(20, 200);
    ASSERT_EQ(document.strokes().size(), 1u);
    EXPECT_FALSE(document.canRedo());
    // The part drawn before the photo was reached stays in the stroke.
    EXPECT_LT(pathPoints(document.strokes().front()->basePath()).front().x(), 0.0);
    EXPECT_EQ(grabcutRuns.count, runsBefore + 1);
}

bool looksRed(const QColor& color) {
    // Red must be more than twice each other channel. The dark cyan of the plain photo has no red
    // at all, so only something painted over it can pass.
    return color.red() > 2 * color.green() && color.red() > 2 * color.blue();
}

// The overlay is kept between paints; it must follow strokes, zoom and undo.
TEST_F(CanvasTest, StrokesAreShownWhereThePointerWentUntilUndone) {
    open(plainPhoto(kPhotoSize));
    const QPointF centre(400, 300);
    QEnterEvent enter(centre, centre, canvas.mapToGlobal(centre));
    QCoreApplication::sendEvent(&canvas, &enter);
    canvas.strokeLayer()->setThickness(60);
    const auto drag = [this](int y) {
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(300, y));
        QTest::mouseMove(&canvas, QPoint(500, y));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(500, y));
    };
    const auto redAt = [this](int y) {
        return looksRed(canvas.grab().toImage().pixelColor(400, y));
    };

    // Nothing is red yet, though the pointer has already entered at this very point, so the red
    // found later comes from the strokes.
    EXPECT_FALSE(redAt(300));
    drag(250);
    drag(300);
    EXPECT_TRUE(redAt(300));

    canvas.zoomToActualSize(); // the photo's centre stays at the view's
    EXPECT_TRUE(redAt(300));
    // The first stroke lies 50 view pixels above the centre at the fitting scale, which is about
    // 351 photo pixels. At 100 % that is beyond the top edge of the view; an overlay left over
    // from the old scale would still show it at 250.
    EXPECT_FALSE(redAt(250));

    document.undoAction();
    EXPECT_FALSE(redAt(300));
    canvas.zoomToFit();
    // Only the second stroke was undone, so the first comes back into sight at its old place.
    EXPECT_TRUE(redAt(250));
}

TEST_F(CanvasTest, DragInCropModeDrawsNothingUntilTheBrushIsBack) {
    open(gradientPhoto());
    const auto drag = [this] {
        QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(400, 300));
        QTest::mouseMove(&canvas, QPoint(450, 300));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(450, 300));
    };
    canvas.setMode(Canvas::CropMode);
    drag();
    EXPECT_TRUE(document.strokes().empty());
    EXPECT_EQ(grabcutRuns.count, 0);

    canvas.setMode(Canvas::BrushMode);
    drag();
    EXPECT_EQ(document.strokes().size(), 1u);
    EXPECT_EQ(grabcutRuns.count, 1);
}

// The circle's rings are centred half a pixel off the pointer.
QPointF brushCentre(const BrushCursor& brush) {
    // The widget is taken to be 3 pixels wider than the circle. For size 8.55 the middle is 5.775
    // pixels from the top left corner.
    const double middle = (brush.size() + 3.0) / 2.0;
    return QPointF(brush.geometry().topLeft()) + QPointF(middle, middle);
}

TEST_F(CanvasTest, BrushCircleFollowsThePointerAtTheBrushSizeOnScreen) {
    open(gradientPhoto());
    canvas.show();
    canvas.strokeLayer()->setThickness(60);
    const QPointF start(400, 300);
    QEnterEvent enter(start, start, canvas.mapToGlobal(start));
    QCoreApplication::sendEvent(&canvas, &enter);
    BrushCursor& brush = *canvas.brushView();
    EXPECT_TRUE(brush.isVisible());
    // The thickness is in photo pixels and the circle in view pixels: 60 * 0.1425 = 8.55.
    EXPECT_DOUBLE_EQ(brush.size(), 60 * 0.1425);

    QTest::mouseMove(&canvas, QPoint(200, 100));
    // A widget's position is in whole pixels while the circle's size is not, hence the tolerance
    // of a pixel.
    EXPECT_NEAR(brushCentre(brush).x(), 200.5, 1.0);
    EXPECT_NEAR(brushCentre(brush).y(), 100.5, 1.0);

    wheel(QPoint(200, 100), 1); // zooms in by 0.1
    // The pointer has not moved, but the circle must be resized for the new scale and stay centred
    // on it.
    EXPECT_DOUBLE_EQ(brush.size(), 60 * canvas.scale());
    EXPECT_NEAR(brushCentre(brush).x(), 200.5, 1.0);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&canvas, &leave);
    EXPECT_FALSE(brush.isVisible());

    canvas.setMode(Canvas::CropMode);
    // Entering must not bring the circle back while cropping.
    QCoreApplication::sendEvent(&canvas, &enter);
    EXPECT_FALSE(brush.isVisible());
}

// The bars show where the view is for as long as the photo overflows it.
TEST_F(CanvasTest, ScrollBarsStayWhileThePhotoIsLargerThanTheView) {
    open(gradientPhoto());
    // The horizontal bar runs along the bottom, centred at this anchor.
    const auto barShown = [this] {
        // Tests a single pixel near the bottom edge. At the fitting scale the photo ends at about
        // y 514, so this pixel lies below it.
        return canvas.grab().toImage().pixelColor(400, 594) == QColor(Qt::lightGray);
    };
    EXPECT_FALSE(barShown());
    canvas.zoomToActualSize();
    EXPECT_TRUE(barShown());
    canvas.setScrollEnabled(true);
    wheel(QPoint(400, 300), 1);
    // Long past the moment the bars used to fade.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !barShown(); }, 500));
    canvas.zoomToFit();
    EXPECT_FALSE(barShown());
}

TEST_F(CanvasTest, OpeningAPhotoTurnsWheelZoomBackOn) {
    open(gradientPhoto());
    canvas.setScrollEnabled(true);
    // The second photo has the same size, so it is the opening itself that must reset the wheel.
    open(plainPhoto(kPhotoSize));
    EXPECT_FALSE(canvas.scrollEnabled());

    wheel(QPoint(400, 300), 1);
    EXPECT_GT(canvas.scale(), canvas.fitScale());
}

TEST_F(CanvasTest, WheelPansWhileScrollingIsOn) {
    open(gradientPhoto());
    canvas.zoomToActualSize();
    canvas.setScrollEnabled(true);
    wheel(QPoint(400, 300), 1);
    EXPECT_DOUBLE_EQ(canvas.scale(), 1.0);
    EXPECT_LT(canvas.anchorPoint().y(), 0.5); // towards the top of the photo
    EXPECT_DOUBLE_EQ(canvas.anchorPoint().x(), 0.5);
}

TEST_F(CanvasTest, WheelZoomDriftsTowardsThePointer) {
    open(gradientPhoto());
    canvas.zoomToActualSize();
    wheel(QPoint(700, 300), 1);
    EXPECT_GT(canvas.scale(), 1.0);
    EXPECT_GT(canvas.anchorPoint().x(), 0.5);
    // The pointer is level with the centre of the view, so only the horizontal anchor has a reason
    // to move.
    EXPECT_DOUBLE_EQ(canvas.anchorPoint().y(), 0.5);

    // Two notches back after one forward end below the 100 % from which the test began.
    wheel(QPoint(700, 300), -2);
    EXPECT_LT(canvas.scale(), 1.0);
}

} // namespace

class HandPanTest : public CanvasTest, public ::testing::WithParamInterface<bool> {};

// A middle drag, or a left drag with Space held, moves the photo with the
// pointer and paints nothing.
TEST_P(HandPanTest, DragMovesThePhotoWithThePointer) {
    const bool withSpace = GetParam();
    open(gradientPhoto());
    canvas.show();
    canvas.zoomToActualSize();
    const QPoint from(400, 300), to(330, 380);
    // The photo point under the pointer at the start, here the photo's centre. After the drag the
    // same point must lie under the pointer's new position.
    const QPointF grabbed = canvas.imagePointAt(from);
    const Qt::MouseButton button = withSpace ? Qt::LeftButton : Qt::MiddleButton;
    // Space must be down before the button is pressed, and it is let go only after the button is
    // released.
    if (withSpace)
        QTest::keyPress(&canvas, Qt::Key_Space);
    QTest::mousePress(&canvas, button, {}, from);
    QTest::mouseMove(&canvas, QPoint(360, 340));
    QTest::mouseMove(&canvas, to);
    QTest::mouseRelease(&canvas, button, {}, to);
    if (withSpace)
        QTest::keyRelease(&canvas, Qt::Key_Space);

    const QPointF under = canvas.imagePointAt(to);
    EXPECT_NEAR(under.x(), grabbed.x(), 1.0);
    EXPECT_NEAR(under.y(), grabbed.y(), 1.0);
    EXPECT_DOUBLE_EQ(canvas.scale(), 1.0);
    EXPECT_TRUE(document.strokes().empty());
    EXPECT_EQ(grabcutRuns.count, 0);

    // Once Space is up the left button paints again.
    QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, from);
    // A press and release without a move is enough for a stroke, so this also shows that the pan
    // mode has ended.
    EXPECT_EQ(document.strokes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, HandPanTest, ::testing::Values(false, true));

TEST_F(CanvasTest, ShiftWheelPansSideways) {
    open(gradientPhoto());
    canvas.zoomToActualSize();
    const QPoint at(400, 300);
    // The wheel turns vertically here; only the Shift modifier makes the movement horizontal.
    QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&canvas, &event);
    EXPECT_DOUBLE_EQ(canvas.scale(), 1.0);
    // Checks only that the view moved sideways, not in which direction.
    EXPECT_NE(canvas.anchorPoint().x(), 0.5);
    EXPECT_DOUBLE_EQ(canvas.anchorPoint().y(), 0.5);
}

// Every way to pan moves the view by its own step and leaves the photo
// unpainted. `moved` is how far the photo point at the view's centre moves,
// at 100 % in an 800 x 600 view.
struct PanWay {
    const char* name;
    std::function<void(Canvas&)> act;
    QPointF moved;
    // Whether the plain wheel scrolls instead of zooming. Tilting must pan in both settings.
    bool wheelScrolls = false;
};

void PrintTo(const PanWay& way, std::ostream* os) {
    *os << way.name;
}

// Sends a wheel event with a free choice of angle, so that its horizontal part can be set, which
// the fixture's wheel() leaves at zero.
void tilt(Canvas& canvas, const QPoint& angle) {
    const QPoint at(400, 300);
    QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&canvas, &event);
}

void arrow(Qt::Key key) {
    // The key goes to whichever widget has the focus, as from a real keyboard. There must be one,
    // which the test asserts before it acts.
    QTest::keyClick(QApplication::focusWidget(), key);
}

void rightDrag(Canvas& canvas) {
    // The pointer goes 70 left and 80 down and takes the photo along. The view's centre therefore
    // ends up over a photo point 70 further right and 80 further up, which is the (70, -80)
    // expected below.
    const QPoint from(400, 300), to(330, 380);
    QTest::mousePress(&canvas, Qt::RightButton, {}, from);
    QTest::mouseMove(&canvas, QPoint(360, 340));
    QTest::mouseMove(&canvas, to);
    QTest::mouseRelease(&canvas, Qt::RightButton, {}, to);
}

class PanWayTest : public CanvasTest, public ::testing::WithParamInterface<PanWay> {};

TEST_P(PanWayTest, MovesTheViewByItsStepAndPaintsNothing) {
    const PanWay& way = GetParam();
    open(gradientPhoto());
    canvas.show();
    QApplication::setActiveWindow(&canvas);
    // Keyboard focus needs an active window. Without this wait the arrow keys might have no widget
    // to go to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&canvas));
    canvas.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &canvas);
    canvas.zoomToActualSize();
    canvas.setScrollEnabled(way.wheelScrolls);
    const QPointF centre(400, 300);
    // Taken after the zoom, because at 100 % a photo pixel equals a view pixel and the steps can
    // be compared directly.
    const QPointF before = canvas.imagePointAt(centre);

    way.act(canvas);

    const QPointF moved = canvas.imagePointAt(centre) - before;
    EXPECT_NEAR(moved.x(), way.moved.x(), 0.5);
    EXPECT_NEAR(moved.y(), way.moved.y(), 0.5);
    EXPECT_DOUBLE_EQ(canvas.scale(), 1.0);
    EXPECT_TRUE(document.strokes().empty());
    EXPECT_EQ(grabcutRuns.count, 0);
}

// A share of the view per arrow; a wheel notch sideways moves the anchor
// 2 % at 100 %: 2 % of the 3200 pixels by which the photo overflows the view.
constexpr double kArrowX = Canvas::kArrowPanShare * kViewport.width();
constexpr double kArrowY = Canvas::kArrowPanShare * kViewport.height();

INSTANTIATE_TEST_SUITE_P(
    Ways, PanWayTest,
    ::testing::Values(PanWay{"right arrow", [](Canvas&) { arrow(Qt::Key_Right); }, {kArrowX, 0.0}},
                      PanWay{"left arrow", [](Canvas&) { arrow(Qt::Key_Left); }, {-kArrowX, 0.0}},
                      PanWay{"down arrow", [](Canvas&) { arrow(Qt::Key_Down); }, {0.0, kArrowY}},
                      PanWay{"up arrow", [](Canvas&) { arrow(Qt::Key_Up); }, {0.0, -kArrowY}},
                      PanWay{"wheel tilted left",
                             [](Canvas& c) {
                                 // A positive horizontal angle shows more of the photo's left: the
                                 // centre of the view goes from photo x 2000 to 1936.
                                 tilt(c, {120, 0});
                             },
                             {-64.0, 0.0}},
                      PanWay{"wheel tilted right",
                             [](Canvas& c) {
                                 tilt(c, {-120, 0});
                             },
                             {64.0, 0.0}},
                      PanWay{"wheel tilted while it scrolls",
                             [](Canvas& c) {
                                 // The same tilt and the same step as in the case before, now with
                                 // wheel scrolling switched on.
                                 tilt(c, {-120, 0});
                             },
                             {64.0, 0.0},
                             true},
                      PanWay{"right drag", rightDrag, {70.0, -80.0}}),
    [](const ::testing::TestParamInfo<PanWay>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in the names of parameterised
        // tests, so "right arrow" becomes right_arrow. The names must also differ from each other.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

} // namespace tessivo

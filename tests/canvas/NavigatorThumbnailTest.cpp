#include "CanvasDocumentFixture.h"

#include "NavigatorPanel.h"
#include "NavigatorThumbnail.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

namespace tessivo {

namespace {

constexpr QSize kViewport(800, 600);
constexpr QSize kPhotoSize(4000, 3000);
// Shows a quarter of the photo's width (and height) in the viewport.
constexpr double kQuarterScale = 0.8;

// The canvas with the navigator floating over its top left corner, as a
// window, so that the pointer finds its way by hit-testing.
class NavigatorThumbnailTest : public ::testing::Test {
protected:
    NavigatorThumbnailTest() {
        canvas->setGeometry(QRect(QPoint(0, 0), kViewport));
        window.resize(kViewport);
        QImage photo(kPhotoSize, QImage::Format_RGBA8888_Premultiplied);
        photo.fill(Qt::darkCyan);
        document.setOriginalImage(photo);
        canvas->setImage(photo);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Opens the navigator on the canvas as it is now.
    void openNavigator() {
        map.setImage(*canvas->imageView());
        const QSizeF thumbnail = map.thumbnailSize();
        panel->setGeometry(0, 0, int(thumbnail.width()) + NavigatorPanel::kHorizontalMargin,
                           int(thumbnail.height()) + NavigatorPanel::kVerticalMargin);
        panel->raise();
        map.refresh();
    }

    // A point of the thumbnail in the window.
    QPoint windowPoint(const QPointF& thumbnailPoint) const {
        return map.mapTo(&window, thumbnailPoint.toPoint());
    }

    void click(const QPoint& point) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, point);
    }

    void wheel(int notches) {
        QWheelEvent event(QPointF(10, 10), map.mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(&map, &event);
    }

    void pinch(double magnification) {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(),
                                  2, QPointF(10, 10), QPointF(10, 10),
                                  map.mapToGlobal(QPointF(10, 10)), magnification, QPointF());
        QCoreApplication::sendEvent(&map, &event);
    }

    Document document;
    QWidget window;
    Canvas* canvas = new Canvas(document, &window);
    NavigatorPanel* panel = new NavigatorPanel(*canvas, &window);
    NavigatorThumbnail& map = *panel->navigatorThumbnail();
    // The canvas's requests to close the navigator.
    QSignalSpy hideRequests{canvas, &Canvas::hideNavigatorRequested};
};

TEST_F(NavigatorThumbnailTest, AtFitTheRectangleCoversTheThumbnailAndClicksDoNotPan) {
    canvas->zoomToFit();
    openNavigator();
    EXPECT_EQ(map.thumbnailSize(), QSizeF(200, 150));
    EXPECT_EQ(map.visibleRectFrame(), QRectF(QPointF(0, 0), map.thumbnailSize()));

    const QRectF visibleBefore = canvas->visibleRect();
    click(windowPoint({20, 20}));
    EXPECT_EQ(canvas->anchorPoint(), QPointF(0.5, 0.5));
    EXPECT_EQ(canvas->visibleRect(), visibleBefore);
    EXPECT_EQ(map.visibleRectFrame(), QRectF(QPointF(0, 0), map.thumbnailSize()));
    EXPECT_EQ(hideRequests.count(), 0);
}

// The rectangle lies over the part of the photo the canvas shows.
TEST_F(NavigatorThumbnailTest, OpeningShowsWhereTheCanvasIs) {
    canvas->setScale(kQuarterScale);
    canvas->setAnchorPoint(QPointF(0.2, 0.3));
    openNavigator();
    const QRectF tr = canvas->transformRect();
    const QRectF vis = canvas->visibleRect();
    const QRectF frame = map.visibleRectFrame();
    EXPECT_NEAR(frame.x() / 200.0, (vis.x() - tr.x()) / tr.width(), 1e-9);
    EXPECT_NEAR(frame.y() / 150.0, (vis.y() - tr.y()) / tr.height(), 1e-9);
    EXPECT_EQ(canvas->anchorPoint(), QPointF(0.2, 0.3));
}

// Each click puts the clicked place of the photo in view: the middle centres
// it; near an edge the canvas stops at the photo's edge.
TEST_F(NavigatorThumbnailTest, AClickPansTheCanvasToThatPlace) {
    canvas->setScale(kQuarterScale);
    openNavigator();
    ASSERT_DOUBLE_EQ(map.visibleRectFrame().width(), 50.0);

    click(windowPoint({100, 75}));
    EXPECT_DOUBLE_EQ(canvas->anchorPoint().x(), 0.5);
    EXPECT_DOUBLE_EQ(canvas->anchorPoint().y(), 0.5);

    // Just inside the right edge: u = 0.99 asks for 0.99 + 0.49 * 0.25.
    click(windowPoint({198, 75}));
    EXPECT_DOUBLE_EQ(canvas->anchorPoint().x(), 0.999999);
    const QRectF tr = canvas->transformRect();
    const QRectF vis = canvas->visibleRect();
    EXPECT_NEAR(vis.right(), tr.right(), 0.01);
    EXPECT_NEAR(map.visibleRectFrame().right(), 200.0, 0.001);
    EXPECT_EQ(hideRequests.count(), 0);
}

TEST_F(NavigatorThumbnailTest, PointerOffTheThumbnailIsIgnoredAndStaysOffTheCanvas) {
    canvas->setScale(kQuarterScale);
    openNavigator();
    click(windowPoint({40, 110}));
    const QPointF anchor = canvas->anchorPoint();
    const QRectF frame = map.visibleRectFrame();

    // The panel's frame, beside the thumbnail.
    click(panel->mapTo(&window, QPoint(3, 3)));
    // A drag that leaves the thumbnail stops where it left.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, windowPoint({40, 110}));
    QTest::mouseMove(window.windowHandle(), windowPoint({-30, 110}));
    QTest::mouseMove(window.windowHandle(), windowPoint({40, -250}));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, windowPoint({40, -250}));

    EXPECT_EQ(canvas->anchorPoint(), anchor);
    EXPECT_EQ(map.visibleRectFrame(), frame);
    EXPECT_EQ(hideRequests.count(), 0);
}

TEST_F(NavigatorThumbnailTest, DraggingInTheThumbnailFollowsThePointer) {
    canvas->setScale(kQuarterScale);
    openNavigator();
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, windowPoint({20, 130}));
    const QPointF start = canvas->anchorPoint();
    QTest::mouseMove(window.windowHandle(), windowPoint({100, 75}));
    EXPECT_DOUBLE_EQ(canvas->anchorPoint().x(), 0.5);
    EXPECT_DOUBLE_EQ(canvas->anchorPoint().y(), 0.5);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, windowPoint({100, 75}));
    EXPECT_LT(start.x(), 0.5);
}

// A wheel line moves the slider by a hundredth of its travel, from the
// photo's lower zoom bound to the fourfold, in either direction.
TEST_F(NavigatorThumbnailTest, AWheelLineMovesTheSliderAHundredthOfItsTravel) {
    canvas->setScale(1.0);
    openNavigator();
    const double travel = Canvas::kMaximumScale - canvas->minimumScale();
    ASSERT_GT(travel, 1.0);
    const double tolerance = 1.0 / NavigatorThumbnail::kSliderStepsPerScale;
    const struct {
        int notches;
        double scale; // after the turn, from the scale before it
    } turns[] = {{1, 1.0 + 0.05 * travel}, {-2, 1.0 - 0.05 * travel}, {1, 1.0}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.notches);
        wheel(t.notches); // five lines a notch
        EXPECT_NEAR(map.sliderValue(), t.scale, tolerance);
        EXPECT_NEAR(canvas->scale(), t.scale, tolerance);
    }
}

struct SliderCase {
    const char* name;
    bool byPinch;
    double amount; // notches or magnification
    bool towardsMaximum;
};

class MapSliderTest : public NavigatorThumbnailTest,
                      public ::testing::WithParamInterface<SliderCase> {};

TEST_P(MapSliderTest, WheelAndPinchKeepTheSliderBetweenFitAndFourfold) {
    canvas->setScale(1.0);
    openNavigator();
    const SliderCase& c = GetParam();
    for (int turn = 0; turn < 50; ++turn) {
        if (c.byPinch)
            pinch(c.amount);
        else
            wheel(int(c.amount));
    }
    const double bound = c.towardsMaximum ? Canvas::kMaximumScale : canvas->fitScale();
    EXPECT_NEAR(map.sliderValue(), bound, 1.0 / NavigatorThumbnail::kSliderStepsPerScale);
    EXPECT_GE(map.sliderValue(), canvas->fitScale());
    EXPECT_LE(map.sliderValue(), Canvas::kMaximumScale);
    EXPECT_NEAR(canvas->scale(), bound, 1.0 / NavigatorThumbnail::kSliderStepsPerScale);
    // Zooming from the navigator leaves it open.
    EXPECT_EQ(hideRequests.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bounds, MapSliderTest,
                         ::testing::Values(SliderCase{"WheelUp", false, 3, true},
                                           SliderCase{"WheelDown", false, -3, false},
                                           SliderCase{"PinchOut", true, 0.5, true},
                                           SliderCase{"PinchIn", true, -0.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace tessivo

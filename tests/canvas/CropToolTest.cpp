#include "CanvasDocumentFixture.h"

#include "CropTool.h"

#include <QCoreApplication>
#include <QTest>
#include <QWheelEvent>

#include <ostream>
#include <vector>

namespace tessivo {

namespace {

// Where the displayed image lies in the document plane: away from the
// origin, so that frame and document coordinates differ.
constexpr QPointF kImageOrigin(100.0, 50.0);

// A frame set up on a displayed image of `size`, as the canvas does on
// entering crop mode.
void setUp(CropTool& view, const QSizeF& size, int32_t ratioIndex, bool landscape,
           bool custom = false) {
    view.setImageSize(size * 10.0);
    view.setCurrentRatioIndex(ratioIndex);
    view.setShouldRotateRatio(landscape);
    view.setShouldUseCustomRatio(custom);
    view.unlockFrame();
    view.setTransformRect(QRectF(kImageOrigin, size));
}

// A frame point (relative to the displayed image) in the document plane.
QPointF at(double x, double y) {
    return kImageOrigin + QPointF(x, y);
}

// The pointer at a document-plane point, as the canvas hands it over.
CanvasTool::Pointer pointerAt(const QPointF& point) {
    return {QPointF(), QPointF(), point};
}

void press(CropTool& view, const QPointF& point) {
    view.press(pointerAt(point));
}

void drag(CropTool& view, const QPointF& point) {
    view.move(pointerAt(point), true);
}

void release(CropTool& view, const QPointF& point) {
    view.release(pointerAt(point));
}

void expectRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << "height";
}

// A case's name as a test name: anything but letters and digits becomes '_'.
struct {
    template <typename Info> std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& ch : name)
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    }
} constexpr caseName;

struct RatioCase {
    const char* name;
    QSizeF displayed;
    int32_t index;
    bool landscape;
    QRectF expected;
};

void PrintTo(const RatioCase& c, std::ostream* os) {
    *os << c.name;
}

class CropRatioTest : public ::testing::TestWithParam<RatioCase> {};

// A fixed ratio gives its largest frame, centred on the displayed image.
TEST_P(CropRatioTest, FrameIsTheLargestCentredOneOfTheRatio) {
    CropTool view;
    setUp(view, GetParam().displayed, GetParam().index, GetParam().landscape);
    expectRect(view.clippingRect(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, CropRatioTest,
    ::testing::Values(RatioCase{"square", {400, 300}, 2, false, {50, 0, 300, 300}},
                      RatioCase{"16:9 landscape", {1600, 1000}, 7, true, {0, 50, 1600, 900}},
                      RatioCase{"9:16 portrait", {1600, 1000}, 7, false, {518.75, 0, 562.5, 1000}},
                      RatioCase{"original landscape", {400, 300}, 1, true, {0, 0, 400, 300}},
                      RatioCase{"original portrait", {300, 400}, 1, false, {0, 0, 300, 400}},
                      RatioCase{"original turned", {400, 300}, 1, false, {87.5, 0, 225, 300}},
                      RatioCase{
                          "3:2 landscape", {400, 300}, 3, true, {0, 50.0 / 3, 400, 800.0 / 3}}),
    caseName);

struct DragCase {
    const char* name;
    bool custom;
    QRectF start;
    QPointF grab; // relative to the displayed image
    QPointF delta;
    QRectF expected;
    // The locked ratio: the square unless told.
    int32_t ratio = 2;
    bool landscape = false;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class CropDragTest : public ::testing::TestWithParam<DragCase> {};

// The frame never leaves the 400 x 300 displayed image: a free resize is cut
// at its edge, a move is pushed back, a locked resize that would leave it
// is ignored. A locked resize keeps the ratio whichever side leads.
TEST_P(CropDragTest, DragKeepsTheFrameOnTheImage) {
    const DragCase& c = GetParam();
    CropTool view;
    setUp(view, {400, 300}, c.ratio, c.landscape, c.custom);
    if (c.custom) {
        // A free frame is kept as it is when set up again.
        view.setClippingRect(c.start);
        view.unlockFrame();
        view.setTransformRect(QRectF(kImageOrigin, QSizeF(400, 300)));
    }
    ASSERT_EQ(view.clippingRect(), c.start);
    press(view, at(c.grab.x(), c.grab.y()));
    ASSERT_TRUE(view.shouldDrag());
    drag(view, at(c.grab.x() + c.delta.x() / 2, c.grab.y() + c.delta.y() / 2));
    drag(view, at(c.grab.x() + c.delta.x(), c.grab.y() + c.delta.y()));
    release(view, at(c.grab.x() + c.delta.x(), c.grab.y() + c.delta.y()));
    expectRect(view.clippingRect(), c.expected);
    EXPECT_FALSE(view.shouldDrag());
}

INSTANTIATE_TEST_SUITE_P(Drags, CropDragTest,
                         ::testing::Values(DragCase{"free right edge past the image",
                                                    true,
                                                    {50, 150, 200, 100},
                                                    {250, 200},
                                                    {500, 0},
                                                    {50, 150, 350, 100}},
                                           DragCase{"free lower left corner",
                                                    true,
                                                    {50, 150, 200, 100},
                                                    {50, 250},
                                                    {20, 30},
                                                    {70, 150, 180, 130}},
                                           DragCase{"move past the right edge",
                                                    false,
                                                    {50, 0, 300, 300},
                                                    {200, 150},
                                                    {200, 0},
                                                    {100, 0, 300, 300}},
                                           DragCase{"move past the lower edge",
                                                    true,
                                                    {50, 150, 200, 100},
                                                    {150, 200},
                                                    {0, 400},
                                                    {50, 200, 200, 100}},
                                           DragCase{"locked lower left corner inwards",
                                                    false,
                                                    {50, 0, 300, 300},
                                                    {50, 300},
                                                    {30, -10},
                                                    {80, 0, 270, 270}},
                                           DragCase{"locked corner off the image",
                                                    false,
                                                    {50, 0, 300, 300},
                                                    {350, 0},
                                                    {20, -20},
                                                    {50, 0, 300, 300}},
                                           DragCase{"locked right edge stays centred",
                                                    false,
                                                    {50, 0, 300, 300},
                                                    {350, 150},
                                                    {-100, 0},
                                                    {50, 50, 200, 200}},
                                           // 3:4 upright: taller than wide.
                                           DragCase{"3 to 4 bottom edge leads, width follows",
                                                    false,
                                                    {87.5, 0, 225, 300},
                                                    {200, 300},
                                                    {0, -60},
                                                    {110, 0, 180, 240},
                                                    4},
                                           DragCase{"3 to 4 corner pulled mostly down",
                                                    false,
                                                    {87.5, 0, 225, 300},
                                                    {312.5, 0},
                                                    {-10, 40},
                                                    {87.5, 40, 195, 260},
                                                    4},
                                           DragCase{"3 to 4 right edge leads, height follows",
                                                    false,
                                                    {87.5, 0, 225, 300},
                                                    {312.5, 150},
                                                    {-45, 0},
                                                    {87.5, 30, 180, 240},
                                                    4}),
                         caseName);

struct SmallestCase {
    const char* name;
    int32_t ratio;
    bool landscape;
    QSizeF smallest;
};

void PrintTo(const SmallestCase& c, std::ostream* os) {
    *os << c.name;
}

class CropSmallestTest : public ::testing::TestWithParam<SmallestCase> {};

// A locked frame pulled in by its lower-left corner a point at a time stops
// where its shorter side would drop under 4 points, and stays there.
TEST_P(CropSmallestTest, LockedFrameShrinksNoFurtherThanFourByFour) {
    const SmallestCase& c = GetParam();
    CropTool view;
    setUp(view, {400, 300}, c.ratio, c.landscape);
    const QRectF start = view.clippingRect();
    QPointF pointer = at(start.left(), start.bottom());
    press(view, pointer);
    ASSERT_EQ(view.clipLocation(), FrameHandles::BottomLeft);
    for (int step = 0; step < 450; ++step) {
        pointer += QPointF(1.0, -1.0);
        drag(view, pointer);
    }
    release(view, pointer);
    const QRectF end = view.clippingRect();
    EXPECT_NEAR(end.width(), c.smallest.width(), 1e-9);
    EXPECT_NEAR(end.height(), c.smallest.height(), 1e-9);
    // The opposite corner stayed.
    EXPECT_NEAR(end.right(), start.right(), 1e-9);
    EXPECT_NEAR(end.top(), start.top(), 1e-9);
}

// The width shrinks a point per step and leads; the height follows at the ratio.
INSTANTIATE_TEST_SUITE_P(Ratios, CropSmallestTest,
                         ::testing::Values(SmallestCase{"square", 2, false, {4, 4}},
                                           SmallestCase{"3 to 4 upright", 4, false, {4, 16.0 / 3}},
                                           SmallestCase{"4 to 3 lying", 4, true, {6, 4.5}}),
                         caseName);

// Presses within 10 points of the frame grab it; further out nothing moves.
TEST(CropTool, PressOutsideTheFrameAndItsMarginStartsNoDrag) {
    CropTool view;
    setUp(view, {400, 300}, 2, false); // frame (50, 0, 300, 300)
    const struct {
        QPointF point;
        int32_t location;
    } cases[] = {
        {at(40.5, 150), FrameHandles::LeftEdge},   {at(39.5, 150), FrameHandles::Outside},
        {at(359.5, -9.5), FrameHandles::TopRight}, {at(200, -10.5), FrameHandles::Outside},
        {at(200, 150), FrameHandles::Inside},      {at(200, 309), FrameHandles::BottomEdge},
    };
    for (const auto& c : cases) {
        press(view, c.point);
        EXPECT_EQ(view.clipLocation(), c.location) << c.point.x() << ", " << c.point.y();
        EXPECT_EQ(view.shouldDrag(), c.location != FrameHandles::Outside);
        drag(view, c.point + QPointF(5, -5));
        release(view, c.point + QPointF(5, -5));
        if (c.location == FrameHandles::Outside)
            expectRect(view.clippingRect(), {50, 0, 300, 300});
        setUp(view, {400, 300}, 2, false);
    }
}

// The size label sits just inside the frame's top, or above it once either
// side is below 100 image pixels (10 image pixels per displayed point here).
// Its origin is its lower-left corner.
TEST(CropTool, PixelLabelMovesAboveASmallFrame) {
    CropTool view;
    setUp(view, {400, 300}, 0, false, true);
    const struct {
        QRectF frame;
        int32_t width, height;
        double belowTop;
    } cases[] = {
        {{20, 20, 200, 150}, 2000, 1500, 19},
        {{20, 20, 9.95, 150}, 100, 1500, 19},
        {{20, 20, 9.9, 150}, 99, 1500, -6},
        {{20, 20, 200, 9}, 2000, 90, -6},
    };
    for (const auto& c : cases) {
        // A free frame is kept, and measured, when set up again.
        view.setClippingRect(c.frame);
        view.unlockFrame();
        view.setTransformRect(QRectF(kImageOrigin, QSizeF(400, 300)));
        EXPECT_EQ(view.clipActualWidth(), c.width);
        EXPECT_EQ(view.clipActualHeight(), c.height);
        const double top = kImageOrigin.y() + view.clippingRect().top();
        EXPECT_NEAR(view.labelOrigin().y() - top, c.belowTop, 1e-6) << c.width << "x" << c.height;
        EXPECT_NEAR(view.labelOrigin().x(), kImageOrigin.x() + view.clippingRect().x() + 5.0, 1e-6);
    }
}

// ---- on the canvas

// The canvas's requests for the busy box.
class BusyRecorder : public QObject {
public:
    explicit BusyRecorder(Canvas& canvas) {
        connect(&canvas, &Canvas::busyRequested, this,
                [this](bool blockInterface) { calls.push_back(blockInterface); });
    }
    std::vector<bool> calls;
};

class CanvasCropTest : public ::testing::Test {
protected:
    CanvasCropTest() {
        canvas.resize(800, 600);
        photo.fill(Qt::darkCyan);
        document.setOriginalImage(photo);
        canvas.setImage(photo);
    }
    // The frame in image pixels, from what the view shows.
    QRectF framePixels() const {
        const QRectF c = crop().clippingRect();
        const double f = photo.width() / canvas.transformRect().width();
        return QRectF(c.x() * f, c.y() * f, c.width() * f, c.height() * f);
    }
    CropTool& crop() const { return *canvas.cropTool(); }
    QPoint viewportPoint(const QPointF& frameRelative) const {
        const QPointF p =
            canvas.transformRect().topLeft() + frameRelative - canvas.visibleRect().topLeft();
        return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
    }

    QImage photo{1200, 900, QImage::Format_RGBA8888_Premultiplied};
    Document document;
    Canvas canvas{document};
    BusyRecorder busy{canvas};
};

// Zooming and panning move the frame with the image: the same image pixels
// stay inside it, and the pixel label does not change.
TEST_F(CanvasCropTest, FrameFollowsZoomAndPanOnTheSameImagePixels) {
    canvas.zoomToActualSize();
    canvas.setMode(Canvas::CropMode);
    crop().setCurrentRatioIndex(2);
    crop().unlockFrame();
    canvas.updateCropFrame();
    const QRectF pixels = framePixels();
    const QRectF frame = crop().clippingRect();
    const QSize label(crop().clipActualWidth(), crop().clipActualHeight());
    EXPECT_EQ(label, QSize(900, 900));

    canvas.setScale(2.0);
    canvas.setAnchorPoint(canvas.anchorPoint());
    EXPECT_NEAR(crop().clippingRect().width(), 2 * frame.width(), 1e-9);
    EXPECT_NEAR(crop().clippingRect().x(), 2 * frame.x(), 1e-9);
    canvas.setAnchorPoint(QPointF(0.2, 0.2));
    expectRect(framePixels(), pixels);
    EXPECT_EQ(QSize(crop().clipActualWidth(), crop().clipActualHeight()), label);
}

// What a crop would cut away is dimmed; the frame's inside shows the photo as it is.
TEST_F(CanvasCropTest, DimsThePhotoOutsideTheFrameOnly) {
    canvas.setMode(Canvas::CropMode);
    crop().setCurrentRatioIndex(2);
    crop().unlockFrame();
    canvas.updateCropFrame(); // (71.25, 0, 427.5, 427.5) on a 570-wide photo
    const QImage shown = canvas.grab().toImage();
    const QColor inside = shown.pixelColor(viewportPoint({285, 200}));
    const QColor outside = shown.pixelColor(viewportPoint({30, 200}));
    const QColor photoColor = photo.pixelColor(0, 0);
    EXPECT_NEAR(inside.green(), photoColor.green(), 2);
    EXPECT_NEAR(outside.green(), photoColor.green() / 2, 3);
    EXPECT_NEAR(outside.blue(), photoColor.blue() / 2, 3);
}

// A drag with the real pointer resizes and moves the frame; Crop cuts the
// photo to it, rounded outwards to whole pixels.
TEST_F(CanvasCropTest, DraggedFrameBecomesTheCrop) {
    canvas.show();
    canvas.setMode(Canvas::CropMode);
    crop().setCurrentRatioIndex(2);
    crop().unlockFrame();
    canvas.updateCropFrame();
    // At the fitting scale 0.475 the photo shows 570 x 427.5.
    expectRect(crop().clippingRect(), {71.25, 0, 427.5, 427.5});
    const QPoint corner = viewportPoint({71.25 + 427.5 - 2, 2});
    QTest::mousePress(&canvas, Qt::LeftButton, {}, corner);
    QTest::mouseMove(&canvas, corner + QPoint(-100, 100));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, corner + QPoint(-100, 100));
    expectRect(crop().clippingRect(), {71.25, 100, 327.5, 327.5});
    const QPoint inside = viewportPoint({200, 277});
    QTest::mousePress(&canvas, Qt::LeftButton, {}, inside);
    QTest::mouseMove(&canvas, inside + QPoint(100, -100));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, inside + QPoint(100, -100));
    expectRect(crop().clippingRect(), {171.25, 0, 327.5, 327.5});

    canvas.crop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.cropIndex() == 0; }, 5000));
    EXPECT_EQ(document.cropRect(0), QRectF(360, 0, 690, 690));
    EXPECT_EQ(document.originalImage().size(), QSize(690, 690));
    EXPECT_EQ(busy.calls, std::vector<bool>{false});
}

// Right after a wheel zoom the crop waits, with the window blocked, for the
// zoom to settle.
TEST_F(CanvasCropTest, CropRightAfterAZoomWaitsWithTheWindowBlocked) {
    crop().setShouldRotateRatio(true); // the whole landscape photo
    canvas.setMode(Canvas::CropMode);
    QWheelEvent wheel(QPointF(400, 300), canvas.mapToGlobal(QPointF(400, 300)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&canvas, &wheel);
    canvas.crop();
    QCoreApplication::processEvents();
    EXPECT_EQ(busy.calls, std::vector<bool>{true});
    EXPECT_EQ(document.cropIndex(), -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return document.cropIndex() == 0; }, 5000));
    EXPECT_EQ(busy.calls, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(document.originalImage().size(), QSize(1200, 900));
}

} // namespace

} // namespace tessivo

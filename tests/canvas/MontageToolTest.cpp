#include "CanvasDocumentFixture.h"

#include "CanvasDrag.h"
#include "MontageTool.h"

#include <QPainter>
#include <QTest>

#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace tessivo {

namespace {

// Red grows to the right, green downwards, on the left half only: the right
// half is transparent, so that position and mirroring show in every pixel.
QImage makeCutout(const QSize& size) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(
                x, y, QColor(40 + 400 * x / size.width(), 40 + 200 * y / size.height(), 90));
    }
    return image;
}

QImage flatImage(const QSize& size, const QColor& color) {
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

// A case's name as a test name: anything but letters and digits becomes '_'.
std::string testName(std::string name) {
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

void expectRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6) << "height";
}

// The canvas in montage mode with a cut-out on a backdrop, shown at `scale`.
class MontageTest : public ::testing::Test {
protected:
    void setUpMontage(const QSize& viewport, const QImage& backdrop, double scale,
                      const QSize& cutoutSize = {1000, 500}) {
        canvas.resize(viewport);
        canvas.show();
        document.setOriginalImage(makeCutout(cutoutSize));
        canvas.setImage(document.currentImage());
        canvas.setMode(Canvas::MontageMode);
        canvas.setImage(backdrop);
        canvas.setScale(scale);
        canvas.setAnchorPoint(canvas.anchorPoint());
        montage = canvas.montageTool();
    }

    // A document-plane point where it shows in the canvas.
    QPoint viewportPoint(const QPointF& p) const {
        return (p - canvas.visibleRect().topLeft()).toPoint();
    }
    // A point relative to the displayed backdrop's top-left corner.
    QPointF onBackdrop(double x, double y) const {
        return canvas.transformRect().topLeft() + QPointF(x, y);
    }

    void drag(const QPointF& from, const QPointF& to) {
        dragOnCanvas(canvas, from, to, [this](const QPointF& p) { return viewportPoint(p); });
    }
    void click(const QPointF& at) {
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, viewportPoint(at));
    }

    Document document;
    Canvas canvas{document};
    MontageTool* montage = nullptr;
};

// The 800 x 800 case: a 2:1 cut-out on a square backdrop shown at 100 %.
class SquareBackdropTest : public MontageTest {
protected:
    void SetUp() override {
        setUpMontage({1000, 840}, flatImage({800, 800}, QColor(20, 60, 200)), 1.0);
        ASSERT_EQ(canvas.transformRect().size(), QSizeF(800, 800));
    }
};

TEST_F(SquareBackdropTest, CutoutIsPlacedAsLargeAsItFitsAndCentred) {
    expectRect(montage->clippingRect(), {0, 200, 800, 400});
    EXPECT_TRUE(montage->shouldFocus());
    EXPECT_EQ(montage->rotationDegrees(), 0.0);
}

struct HandleCase {
    const char* name;
    QPointF handle; // on the backdrop
    QPointF delta;
    QRectF expected;
};

void PrintTo(const HandleCase& c, std::ostream* os) {
    *os << c.name;
}

class HandleDragTest : public SquareBackdropTest,
                       public ::testing::WithParamInterface<HandleCase> {};

// Handles scale about the centre and keep the proportions: the grabbed
// handle goes to the point of its line through the centre nearest the
// pointer, so a corner dragged along its diagonal stays under the pointer.
TEST_P(HandleDragTest, ScalesAboutTheCentreKeepingProportions) {
    const HandleCase& c = GetParam();
    drag(onBackdrop(c.handle.x(), c.handle.y()), onBackdrop(c.handle.x(), c.handle.y()) + c.delta);
    expectRect(montage->clippingRect(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Handles, HandleDragTest,
    ::testing::Values(
        HandleCase{"upper right along its diagonal", {800, 200}, {40, -20}, {-40, 180, 880, 440}},
        HandleCase{"lower left along its diagonal", {0, 600}, {80, -40}, {80, 240, 640, 320}},
        HandleCase{"upper right up", {800, 200}, {0, -20}, {-8, 196, 816, 408}},
        HandleCase{"lower left inwards", {0, 600}, {30, -10}, {28, 214, 744, 372}},
        HandleCase{"right edge outwards", {800, 400}, {16, 0}, {-16, 192, 832, 416}},
        HandleCase{"top edge outwards", {400, 200}, {5, -10}, {-20, 190, 840, 420}}),
    [](const auto& info) { return testName(info.param.name); });

// A turned layer scales the same way: its corner follows the pointer.
TEST_F(SquareBackdropTest, ACornerOfATurnedLayerFollowsThePointer) {
    drag(montage->rotateImagePoint(), onBackdrop(400, 0));
    ASSERT_NEAR(montage->rotationDegrees(), 90.0, 1e-6);
    const QPointF corner = montage->layerOutline()[2];
    const QPointF outwards = (corner - onBackdrop(400, 400)) * 0.25;
    drag(corner, corner + outwards);
    EXPECT_NEAR(montage->layerOutline()[2].x(), (corner + outwards).x(), 1e-6);
    EXPECT_NEAR(montage->layerOutline()[2].y(), (corner + outwards).y(), 1e-6);
    EXPECT_NEAR(montage->clippingRect().width(), 1000.0, 1e-6);
}

TEST_F(SquareBackdropTest, DraggingInsideMovesTheLayer) {
    drag(onBackdrop(300, 400), onBackdrop(350, 470));
    expectRect(montage->clippingRect(), {50, 270, 800, 400});
}

struct RotateCase {
    const char* name;
    QPointF offset; // from the layer's centre
    double degrees;
};

class RotateButtonTest : public SquareBackdropTest,
                         public ::testing::WithParamInterface<RotateCase> {};

// The layer's right side, where the button sits, turns towards the pointer.
TEST_P(RotateButtonTest, TurnsTheLayerTowardsThePointer) {
    const QPointF center = onBackdrop(400, 400);
    drag(montage->rotateImagePoint(), center + GetParam().offset);
    EXPECT_NEAR(montage->rotationDegrees(), GetParam().degrees, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, RotateButtonTest,
                         ::testing::Values(RotateCase{"above", {0, -200}, 90.0},
                                           RotateCase{"below", {0, 200}, 270.0},
                                           RotateCase{"left", {-150, 0}, 180.0}),
                         [](const auto& info) { return testName(info.param.name); });

class FlipButtonTest : public SquareBackdropTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FlipButtonTest, SecondPressRestoresTheUnmirroredLayer) {
    const bool horizontal = GetParam();
    const QImage before = montage->montage();
    const auto button = [&] {
        return horizontal ? montage->fliphImagePoint() : montage->flipvImagePoint();
    };
    click(button());
    EXPECT_EQ(horizontal ? montage->shouldFlipHorizontally() : montage->shouldFlipVertically(),
              true);
    EXPECT_NE(montage->montage(), before);
    click(button());
    EXPECT_FALSE(montage->shouldFlipHorizontally() || montage->shouldFlipVertically());
    EXPECT_EQ(montage->montage(), before);
}

INSTANTIATE_TEST_SUITE_P(Buttons, FlipButtonTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "horizontal" : "vertical");
});

TEST_F(SquareBackdropTest, PressOutsideHidesTheFrameButKeepsTheMontage) {
    const QImage before = montage->montage();
    // Just inside the upper-right handle's square, which is drawn white.
    const QPoint handle = viewportPoint(onBackdrop(800, 200)) + QPoint(1, -1);
    EXPECT_EQ(canvas.grab().toImage().pixelColor(handle), QColor(Qt::white));
    click(onBackdrop(100, 20));
    EXPECT_FALSE(montage->shouldFocus());
    EXPECT_NE(canvas.grab().toImage().pixelColor(handle), QColor(Qt::white));
    EXPECT_EQ(montage->montage(), before);
}

TEST_F(SquareBackdropTest, FullQualityDrawingFollowsOnceTheDisplaySettles) {
    canvas.setAnchorPoint(canvas.anchorPoint());
    EXPECT_FALSE(montage->shouldInterpolate());
    ASSERT_TRUE(QTest::qWaitFor([&] { return montage->settledIsShown(); }, 5000));
}

// Undoing a crop in montage mode re-cuts the photo: the canvas keeps the
// backdrop and the layer is placed afresh for the cut-out's new shape, as
// large as fits but no larger than the cut-out's pixels.
TEST_F(MontageTest, UndoingACropKeepsTheBackdrop) {
    canvas.resize(1000, 840);
    canvas.show();
    document.setOriginalImage(makeCutout({1000, 500}));
    canvas.setImage(document.currentImage());
    document.addCrop(QRectF(0, 0, 500, 500));
    canvas.setMode(Canvas::MontageMode);
    const QImage backdrop = flatImage({800, 800}, QColor(20, 60, 200));
    canvas.setImage(backdrop);
    canvas.setScale(1.0);
    canvas.setAnchorPoint(canvas.anchorPoint());
    montage = canvas.montageTool();
    expectRect(montage->clippingRect(), {150, 150, 500, 500});
    document.undoAction();
    ASSERT_EQ(document.currentImage().size(), QSize(1000, 500));
    EXPECT_EQ(montage->montageComposition().backdrop, backdrop);
    expectRect(montage->clippingRect(), {0, 200, 800, 400});
}

struct NewCutoutCase {
    const char* name;
    QSize size;
    QRectF expected;
};

void PrintTo(const NewCutoutCase& c, std::ostream* os) {
    *os << c.name;
}

class NewCutoutTest : public SquareBackdropTest,
                      public ::testing::WithParamInterface<NewCutoutCase> {};

// A new cut-out stays where the user put it, with its own proportions about
// the same centre and at the same width. A drag shows the new cut-out, not the old one.
TEST_P(NewCutoutTest, LayerShowsTheNewCutout) {
    const NewCutoutCase& c = GetParam();
    drag(onBackdrop(300, 400), onBackdrop(350, 470));
    document.setCurrentImage(flatImage(c.size, Qt::green));
    expectRect(montage->clippingRect(), c.expected);
    const QPointF center = canvas.transformRect().topLeft() + c.expected.center();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, viewportPoint(center));
    QTest::mouseMove(&canvas, viewportPoint(center + QPointF(2, 0)));
    const auto shownColour = [&] {
        return canvas.grab().toImage().pixelColor(viewportPoint(center + QPointF(2, 0)));
    };
    EXPECT_EQ(shownColour(), QColor(Qt::green));
    // The smooth copy made in the background shows the same picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return montage->previewIsSmooth(); }, 5000));
    EXPECT_EQ(shownColour(), QColor(Qt::green));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, viewportPoint(center + QPointF(2, 0)));
}

INSTANTIATE_TEST_SUITE_P(
    Cutouts, NewCutoutTest,
    ::testing::Values(NewCutoutCase{"same shape", {1000, 500}, {50, 270, 800, 400}},
                      NewCutoutCase{"square", {500, 500}, {50, 70, 800, 800}}),
    [](const auto& info) { return testName(info.param.name); });

// At 100 % the montage of an 800 x 800 backdrop is what the canvas shows,
// turned and mirrored alike.
TEST_F(SquareBackdropTest, ScreenShowsWhatTheMontageHolds) {
    drag(montage->rotateImagePoint(), onBackdrop(400, 400) + QPointF(100, -60));
    click(montage->fliphImagePoint());
    click(onBackdrop(10, 10)); // the frame and buttons go
    ASSERT_FALSE(montage->shouldFocus());
    ASSERT_TRUE(QTest::qWaitFor([&] { return montage->settledIsShown(); }, 5000));
    const QImage screen = canvas.grab().toImage();
    const QImage out = montage->montage();
    ASSERT_EQ(out.size(), QSize(800, 800));
    const QPoint origin = viewportPoint(onBackdrop(0, 0));
    int differing = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 800; ++x) {
            const QColor a = screen.pixelColor(origin + QPoint(x, y));
            const QColor b = out.pixelColor(x, y);
            differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                   std::abs(a.blue() - b.blue())}) > 8;
        }
    }
    // Only where the layer's edges are blended differently.
    EXPECT_LT(differing, 800 * 800 / 100);
}

// The montage an independent way: every output pixel looks up the cut-out
// pixel under it through the inverse of the layer's turn and mirroring.
// Nearest pixel; `nearEdge` tells where that differs from smooth sampling.
QColor referencePixel(const QImage& backdrop, const QImage& cutout, const QRectF& layer,
                      double degrees, bool flipH, bool flipV, int x, int y, bool* nearEdge) {
    const double cx = layer.center().x();
    const double cy = layer.center().y();
    const double a = degrees * M_PI / 180.0;
    // Rows run down: a counter-clockwise turn on screen is clockwise in rows.
    const double px = x + 0.5 - cx;
    const double py = y + 0.5 - cy;
    double lx = std::cos(a) * px - std::sin(a) * py;
    double ly = std::sin(a) * px + std::cos(a) * py;
    if (flipH)
        lx = -lx;
    if (flipV)
        ly = -ly;
    const double u = (lx + layer.width() / 2.0) / layer.width() * cutout.width();
    const double v = (ly + layer.height() / 2.0) / layer.height() * cutout.height();
    const double margin = 3.0;
    *nearEdge = std::abs(u) < margin || std::abs(v) < margin ||
                std::abs(u - cutout.width()) < margin || std::abs(v - cutout.height()) < margin ||
                std::abs(u - cutout.width() / 2.0) < margin;
    const QColor back = backdrop.pixelColor(x, y);
    if (u < 0 || v < 0 || u >= cutout.width() || v >= cutout.height())
        return back;
    const QColor front = cutout.pixelColor(int(u), int(v));
    return front.alpha() == 255 ? front : back;
}

struct CompositionCase {
    const char* name;
    double rotateTowards; // degrees; the rotate button is dragged there
    bool flipH;
    bool flipV;
};

class LargeBackdropTest : public MontageTest,
                          public ::testing::WithParamInterface<CompositionCase> {};

// A 4000 x 3000 backdrop shown at 800 x 600: the layer is five times larger
// in the montage, turned and mirrored exactly as on screen.
TEST_P(LargeBackdropTest, MontageIsTheBackdropWithTheLayerAsShown) {
    QImage backdrop(4000, 3000, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < backdrop.height(); ++y) {
        auto* row = reinterpret_cast<uchar*>(backdrop.scanLine(y));
        for (int x = 0; x < backdrop.width(); ++x) {
            row[4 * x] = uchar(x / 20);
            row[4 * x + 1] = uchar(y / 15);
            row[4 * x + 2] = 200;
            row[4 * x + 3] = 255;
        }
    }
    setUpMontage({1200, 800}, backdrop, 0.2, {600, 300});
    ASSERT_EQ(canvas.transformRect().size(), QSizeF(800, 600));
    // Placed at its own size, then pulled to the backdrop's width.
    expectRect(montage->clippingRect(), {340, 270, 120, 60});
    drag(onBackdrop(460, 300), onBackdrop(800, 300));
    const CompositionCase& c = GetParam();
    if (c.rotateTowards != 0.0) {
        const double a = c.rotateTowards * M_PI / 180.0;
        drag(montage->rotateImagePoint(),
             onBackdrop(400, 300) + QPointF(std::cos(a), -std::sin(a)) * 300.0);
    }
    if (c.flipH)
        click(montage->fliphImagePoint());
    if (c.flipV)
        click(montage->flipvImagePoint());

    const MontageTool::Composition m = montage->montageComposition();
    expectRect(m.layerRect, QRectF(montage->clippingRect().topLeft() * 5.0,
                                   montage->clippingRect().size() * 5.0));
    expectRect(m.layerRect, {0, 500, 4000, 2000});
    const QImage out = montage->montage();
    ASSERT_EQ(out.size(), backdrop.size());
    int compared = 0;
    for (int y = 1; y < out.height(); y += 7) {
        for (int x = 3; x < out.width(); x += 7) {
            bool nearEdge = false;
            const QColor expected =
                referencePixel(backdrop, m.cutout, m.layerRect, m.rotationDegrees, c.flipH, c.flipV,
                               x, y, &nearEdge);
            if (nearEdge)
                continue;
            const QColor actual = out.pixelColor(x, y);
            ASSERT_LE(std::abs(actual.red() - expected.red()), 3) << x << "," << y;
            ASSERT_LE(std::abs(actual.green() - expected.green()), 3) << x << "," << y;
            ASSERT_LE(std::abs(actual.blue() - expected.blue()), 3) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Layers, LargeBackdropTest,
                         ::testing::Values(CompositionCase{"placed", 0.0, false, false},
                                           CompositionCase{"turned", 30.0, false, false},
                                           CompositionCase{"turned_mirrored", 120.0, true, false},
                                           CompositionCase{"both_mirrored", 0.0, true, true}),
                         [](const auto& info) { return testName(info.param.name); });

// A layer far smaller than its cut-out shows the cut-out's average, not a
// moire of the pixels sampled.
struct PlacementCase {
    const char* name;
    QSize backdrop;
    QSize cutout;
    // In backdrop pixels.
    QRectF expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultPlacementTest : public MontageTest,
                             public ::testing::WithParamInterface<PlacementCase> {};

// The cut-out is placed as large as fits, centred, but never larger than its
// own pixels in the montage, which would save it soft.
TEST_P(DefaultPlacementTest, FitsTheBackdropWithoutEnlarging) {
    const PlacementCase& c = GetParam();
    setUpMontage({1200, 800}, flatImage(c.backdrop, Qt::blue), 0.25, c.cutout);
    expectRect(montage->montageComposition().layerRect, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DefaultPlacementTest,
    ::testing::Values(
        PlacementCase{"small cut-out", {1920, 1080}, {512, 256}, {704, 412, 512, 256}},
        PlacementCase{"as wide as the backdrop", {1920, 1080}, {1920, 960}, {0, 60, 1920, 960}},
        PlacementCase{
            "larger than the backdrop", {1920, 1080}, {3000, 3000}, {420, 0, 1080, 1080}}),
    [](const auto& info) { return testName(info.param.name); });

struct ToolTipCase {
    const char* name;
    std::function<QPointF(const MontageTool&)> where;
    const char* text; // null: none
};

void PrintTo(const ToolTipCase& c, std::ostream* os) {
    *os << c.name;
}

// Small enough for the pointer to reach every button on the offscreen screen.
class ToolTipTest : public MontageTest, public ::testing::WithParamInterface<ToolTipCase> {
protected:
    void SetUp() override {
        setUpMontage({640, 480}, flatImage({400, 400}, QColor(20, 60, 200)), 1.0);
    }
};

// The pointer over the layer, a handle or a button says what a drag or a click does there.
TEST_P(ToolTipTest, SaysWhatThePointerCanDo) {
    const ToolTipCase& c = GetParam();
    const QPoint at = viewportPoint(c.where(*montage));
    QTest::mouseMove(&canvas, at);
    QWidget* under = canvas.childAt(at);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->toolTip(), c.text ? qtTrId(c.text) : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Places, ToolTipTest,
    ::testing::Values(
        ToolTipCase{"inside",
                    [](const MontageTool& m) { return m.layerOutline().boundingRect().center(); },
                    "Montage_Move_Tooltip"},
        ToolTipCase{"corner", [](const MontageTool& m) { return m.layerOutline()[0]; },
                    "Montage_Scale_Tooltip"},
        ToolTipCase{
            "edge",
            [](const MontageTool& m) { return (m.layerOutline()[1] + m.layerOutline()[2]) / 2.0; },
            "Montage_Scale_Tooltip"},
        ToolTipCase{"rotate", [](const MontageTool& m) { return m.rotateImagePoint(); },
                    "Montage_Rotate_Tooltip"},
        ToolTipCase{"mirror left to right",
                    [](const MontageTool& m) { return m.fliphImagePoint(); },
                    "Montage_FlipHorizontal_Tooltip"},
        ToolTipCase{"mirror top to bottom",
                    [](const MontageTool& m) { return m.flipvImagePoint(); },
                    "Montage_FlipVertical_Tooltip"},
        ToolTipCase{"outside",
                    [](const MontageTool& m) {
                        return m.layerOutline().boundingRect().bottomRight() + QPointF(60, 100);
                    },
                    nullptr}),
    [](const auto& info) { return testName(info.param.name); });

TEST(MontageCompositionTest, AMuchReducedCutoutKeepsItsAverageTone) {
    QImage fine(801, 801, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < fine.height(); ++y)
        for (int x = 0; x < fine.width(); ++x)
            fine.setPixelColor(x, y, (x + y) % 2 ? Qt::white : Qt::black);
    MontageTool::Composition m;
    m.backdrop = flatImage({200, 200}, Qt::red);
    m.cutout = fine;
    m.layerRect = QRectF(50, 50, 100, 100);
    m.rotationDegrees = 20.0;
    const QImage out = MontageTool::composeMontage(m);
    for (int y = 90; y < 110; ++y) {
        for (int x = 90; x < 110; ++x) {
            const QColor c = out.pixelColor(x, y);
            ASSERT_NEAR(c.red(), 128, 24) << x << "," << y;
            ASSERT_NEAR(c.green(), 128, 24) << x << "," << y;
        }
    }
}

} // namespace

} // namespace tessivo

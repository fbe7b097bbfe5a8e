#include "CanvasGeometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tessivo {

namespace {

constexpr QSizeF kViewport(800, 600);
constexpr QSizeF kPhoto(4000, 3000);

void PrintTo(const QPointF& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}

void PrintTo(const QSizeF& s, std::ostream* os) {
    *os << s.width() << "x" << s.height();
}

// A photo at the fitting scale, centred, as the canvas opens it; then
// zoomed and anchored as given (scale 0 keeps the fitting one).
CanvasGeometry viewOf(const QSizeF& photo, double scale = 0.0,
                      const QPointF& anchor = QPointF(0.5, 0.5)) {
    CanvasGeometry geometry;
    geometry.setImageSize(photo);
    geometry.setViewportSize(kViewport);
    geometry.updateFitScale();
    geometry.setScale(scale > 0 ? scale : geometry.fitScale());
    geometry.setAnchorPoint(anchor);
    return geometry;
}

struct ScaleCase {
    QSizeF photo;
    double asked;
    double fit;
    double kept;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    PrintTo(c.photo, os);
    *os << " asked " << c.asked;
}

class ScaleClampTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleClampTest, ScaleStaysBetweenTheSmallerOfFitAndActualSizeAndFourfold) {
    const CanvasGeometry geometry = viewOf(GetParam().photo, GetParam().asked);
    EXPECT_DOUBLE_EQ(geometry.fitScale(), GetParam().fit);
    EXPECT_DOUBLE_EQ(geometry.scale(), GetParam().kept);
}

// A photo smaller than the view still zooms out to 100 %, not below; one that
// fits above the maximum zooms up to the maximum only.
INSTANTIATE_TEST_SUITE_P(Values, ScaleClampTest,
                         ::testing::Values(ScaleCase{kPhoto, 0.01, 0.1425, 0.1425},
                                           ScaleCase{kPhoto, 1.0, 0.1425, 1.0},
                                           ScaleCase{kPhoto, 9.0, 0.1425, 4.0},
                                           ScaleCase{{3000, 4000}, 0.01, 0.1425, 0.1425},
                                           ScaleCase{{400, 300}, 0.5, 1.425, 1.0},
                                           ScaleCase{{400, 300}, 1.2, 1.425, 1.2},
                                           ScaleCase{{100, 50}, 0.5, 5.7, 1.0},
                                           ScaleCase{{100, 50}, 9.0, 5.7, 4.0}));

TEST(CanvasGeometry, FitScaleStaysWithoutAnImage) {
    CanvasGeometry geometry = viewOf(kPhoto);
    geometry.setImageSize(QSizeF(0, 0));
    geometry.updateFitScale();
    EXPECT_DOUBLE_EQ(geometry.fitScale(), 0.1425);
}

struct AnchorCase {
    QPointF given;
    QPointF stored;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    PrintTo(c.given, os);
}

class AnchorClampTest : public ::testing::TestWithParam<AnchorCase> {};

// The anchor stops a hair short of the right and the top edge.
TEST_P(AnchorClampTest, AnchorStaysInsideTheImage) {
    CanvasGeometry geometry = viewOf(QSizeF(400, 300));
    geometry.setAnchorPoint(GetParam().given);
    EXPECT_EQ(geometry.anchorPoint(), GetParam().stored);
}

constexpr double kTopmost = 1.0 - 0.999999;

INSTANTIATE_TEST_SUITE_P(Values, AnchorClampTest,
                         ::testing::Values(AnchorCase{{1.0, 0.0}, {0.999999, kTopmost}},
                                           AnchorCase{{2.5, -1.5}, {0.999999, kTopmost}},
                                           AnchorCase{{-0.3, 1.3}, {0.0, 1.0}},
                                           AnchorCase{{0.42, 0.58}, {0.42, 0.58}}));

struct CentringCase {
    QSizeF photo;
    double scale;
    QPointF centred;
};

void PrintTo(const CentringCase& c, std::ostream* os) {
    PrintTo(c.photo, os);
    *os << " at " << c.scale;
}

class CentringTest : public ::testing::TestWithParam<CentringCase> {};

// Only an axis on which the image overflows the view keeps its anchor.
TEST_P(CentringTest, AnAxisTheImageDoesNotFillIsCentred) {
    const CanvasGeometry geometry = viewOf(GetParam().photo, GetParam().scale);
    EXPECT_EQ(geometry.centerAnchorPoint(QPointF(0.2, 0.3)), GetParam().centred);
}

INSTANTIATE_TEST_SUITE_P(Values, CentringTest,
                         ::testing::Values(CentringCase{{1000, 4000}, 0.6, {0.5, 0.3}},
                                           CentringCase{{4000, 1000}, 0.6, {0.2, 0.5}},
                                           CentringCase{kPhoto, 0.1425, {0.5, 0.5}},
                                           CentringCase{kPhoto, 1.0, {0.2, 0.3}}));

struct MappingCase {
    double scale; // 0 for the fitting scale
    QPointF anchor;
    QPointF viewportPoint;
    QPointF imagePoint;
};

void PrintTo(const MappingCase& c, std::ostream* os) {
    *os << "scale " << c.scale << " anchor ";
    PrintTo(c.anchor, os);
    *os << " point ";
    PrintTo(c.viewportPoint, os);
}

class PointerMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(PointerMappingTest, PointerMapsToWorkingImagePixelsAndBack) {
    const CanvasGeometry geometry = viewOf(kPhoto, GetParam().scale, GetParam().anchor);
    const QPointF mapped = geometry.imagePoint(GetParam().viewportPoint);
    EXPECT_NEAR(mapped.x(), GetParam().imagePoint.x(), 1e-6);
    EXPECT_NEAR(mapped.y(), GetParam().imagePoint.y(), 1e-6);
    const QPointF back = geometry.imageTransform().map(mapped);
    EXPECT_NEAR(back.x(), GetParam().viewportPoint.x(), 1e-6);
    EXPECT_NEAR(back.y(), GetParam().viewportPoint.y(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Values, PointerMappingTest,
                         ::testing::Values(MappingCase{0, {0.5, 0.5}, {400, 300}, {2000, 1500}},
                                           MappingCase{0, {0.5, 0.5}, {414.25, 300}, {2100, 1500}},
                                           MappingCase{1.0, {0.5, 0.5}, {0, 0}, {1600, 1200}},
                                           MappingCase{2.0, {0.25, 0.25}, {100, 50}, {950, 700}},
                                           MappingCase{4.0, {0, 1}, {400, 200}, {100, 2900}}));

// Image rows, like the viewport's, run downwards; the fringe takes a pixel
// more on every side.
TEST(CanvasGeometry, ImageRectCoversTheViewportPixelsItIsShownOn) {
    const CanvasGeometry geometry = viewOf(kPhoto, 1.0);
    EXPECT_EQ(geometry.viewportRectOfImageRect(QRectF(2000, 1400, 100, 100)),
              QRect(399, 199, 102, 102));
    EXPECT_EQ(geometry.viewportImageRect(), QRectF(-1600, -1200, 4000, 3000));
    EXPECT_EQ(geometry.imageTransform().map(QPointF(2000, 1500)), QPointF(400, 300));
    EXPECT_EQ(geometry.imageTransform().map(QPointF(2000, 1400)), QPointF(400, 200));
}

// A photo at 100 % anchored in its centre; `given` is a pan step or a zoom
// target, `anchor` where the anchor goes.
struct AnchorMoveCase {
    QSizeF photo;
    QPointF given;
    QPointF anchor;
};

void PrintTo(const AnchorMoveCase& c, std::ostream* os) {
    PrintTo(c.photo, os);
    *os << " given ";
    PrintTo(c.given, os);
}

class AnchorMoveTest : public ::testing::TestWithParam<AnchorMoveCase> {
protected:
    const CanvasGeometry geometry = viewOf(GetParam().photo, 1.0);

    static void expectAnchor(const QPointF& moved) {
        EXPECT_NEAR(moved.x(), GetParam().anchor.x(), 1e-9);
        EXPECT_NEAR(moved.y(), GetParam().anchor.y(), 1e-9);
    }
};

class PanTest : public AnchorMoveTest {};

// A step moves the image: right shows more of its left (the anchor moves
// left), down more of its top. An axis the image fits in does not pan.
TEST_P(PanTest, PanMovesTheAnchorOnlyWhereTheImageOverflows) {
    expectAnchor(geometry.pannedAnchorPoint(GetParam().given));
}

INSTANTIATE_TEST_SUITE_P(Values, PanTest,
                         ::testing::Values(AnchorMoveCase{kPhoto, {0.01, 0}, {0.49, 0.5}},
                                           AnchorMoveCase{kPhoto, {0, 0.01}, {0.5, 0.49}},
                                           AnchorMoveCase{{4000, 500}, {0.01, 0.01}, {0.49, 0.5}},
                                           AnchorMoveCase{{500, 500}, {0.01, 0.01}, {0.5, 0.5}}));

class DriftTest : public AnchorMoveTest {};

// Far from the edges the anchor goes halfway to the pointer's; near the
// image's far edge only by that edge's gap; centred where the image fits.
TEST_P(DriftTest, ZoomAnchorDriftsTowardsThePointer) {
    expectAnchor(geometry.driftedAnchorPoint(GetParam().given));
}

INSTANTIATE_TEST_SUITE_P(Values, DriftTest,
                         ::testing::Values(AnchorMoveCase{kPhoto, {1.0, 0.5}, {0.75, 0.5}},
                                           AnchorMoveCase{kPhoto, {0.0, 1.0}, {0.25, 0.75}},
                                           AnchorMoveCase{{1000, 3000}, {1.0, 0.5}, {0.7, 0.5}},
                                           AnchorMoveCase{{500, 3000}, {1.0, 0.0}, {0.5, 0.25}}));

} // namespace

} // namespace tessivo

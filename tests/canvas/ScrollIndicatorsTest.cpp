/*
 * Checks where the scroll indicators put their bars for a given canvas geometry, and when the bars
 * go away. A shared helper builds a 4000 x 3000 photo at full scale in an 800 x 600 view, and the
 * tests hand that geometry to the indicators, then read back frames and visibility. Moving the
 * same geometry to its fit scale is how the tests make the overflow disappear.
 */
#include "ScrollIndicators.h"
#include "CanvasGeometry.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

CanvasGeometry photoAtActualSize(const QPointF& anchor) {
    CanvasGeometry geometry;
    geometry.setImageSize(QSizeF(4000, 3000));
    geometry.setViewportSize(QSizeF(800, 600));
    geometry.updateFitScale();
    // At scale 1.0 the view covers 800 / 4000 = 600 / 3000 = one fifth of each axis, so both axes
    // overflow.
    geometry.setScale(1.0);
    geometry.setAnchorPoint(anchor);
    return geometry;
}

struct BarCase {
    QPointF anchor;
    QRectF horizontal;
    QRectF vertical;
};

class ScrollBarTest : public ::testing::TestWithParam<BarCase> {};

// Bars are a fifth of the view long (the view shows a fifth of the photo)
// and run between 8-pixel end margins; the vertical one is at the top when
// the anchor is.
TEST_P(ScrollBarTest, BarsShowWhereTheViewIsInThePhoto) {
    ScrollIndicators indicators;
    indicators.showForGeometry(photoAtActualSize(GetParam().anchor));
    ASSERT_TRUE(indicators.isHorizontalShown());
    ASSERT_TRUE(indicators.isVerticalShown());
    // The frames come out of floating-point arithmetic, so they are compared within a hundredth of
    // a pixel.
    const auto near = [](const QRectF& a, const QRectF& b) {
        return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 &&
               std::abs(a.width() - b.width()) < 0.01 && std::abs(a.height() - b.height()) < 0.01;
    };
    EXPECT_TRUE(near(indicators.horizontalFrame(), GetParam().horizontal));
    EXPECT_TRUE(near(indicators.verticalFrame(), GetParam().vertical));
}

// The horizontal bar is 800 / 5 = 160 long and its left end travels from 8 to 800 - 8 - 160 = 632,
// so anchor 0.5 gives 8 + 0.5 * 624 = 320. The vertical bar is 120 long and its top runs from 472
// at anchor 0 to 8 at anchor 1, with 240 halfway.
INSTANTIATE_TEST_SUITE_P(Values, ScrollBarTest,
                         ::testing::Values(BarCase{{0, 1}, {8, 592, 160, 5}, {792, 472, 5, 120}},
                                           BarCase{
                                               {0.5, 0.5}, {320, 592, 160, 5}, {792, 240, 5, 120}},
                                           BarCase{{1, 0}, {632, 592, 160, 5}, {792, 8, 5, 120}}));

TEST(ScrollIndicators, NoBarWhereThePhotoFits) {
    CanvasGeometry geometry = photoAtActualSize(QPointF(0.5, 0.5));
    geometry.setScale(geometry.fitScale());
    ScrollIndicators indicators;
    QSignalSpy repaints(&indicators, &ScrollIndicators::needsDisplay);
    indicators.showForGeometry(geometry);
    EXPECT_FALSE(indicators.isHorizontalShown());
    EXPECT_FALSE(indicators.isVerticalShown());
    // No bar was up before the call, so none goes and no repaint is due.
    EXPECT_EQ(repaints.count(), 0);
}

// A bar stays while its axis overflows; each one that goes asks for its
// area to be repainted.
TEST(ScrollIndicators, BarsHideOnceThePhotoFitsAndAskForTheirAreaToBeRepainted) {
    ScrollIndicators indicators;
    CanvasGeometry geometry = photoAtActualSize(QPointF(0.5, 0.5));
    indicators.showForGeometry(geometry);
    const QRectF horizontal = indicators.horizontalFrame();
    const QRectF vertical = indicators.verticalFrame();
    QSignalSpy repaints(&indicators, &ScrollIndicators::needsDisplay);
    // qWaitFor returns false when its time runs out, so this passes only if the horizontal bar is
    // still up after 300 ms.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !indicators.isHorizontalShown(); }, 300));
    EXPECT_TRUE(indicators.isVerticalShown());

    geometry.setScale(geometry.fitScale());
    indicators.showForGeometry(geometry);
    EXPECT_FALSE(indicators.isHorizontalShown());
    EXPECT_FALSE(indicators.isVerticalShown());
    const auto covered = [&](const QRectF& frame) {
        bool found = false;
        // One single request has to contain the whole bar; toAlignedRect rounds the frame outwards
        // so that partly covered pixels count too.
        for (const QList<QVariant>& args : repaints)
            found = found || args.at(0).toRect().contains(frame.toAlignedRect());
        return found;
    };
    EXPECT_TRUE(covered(horizontal));
    EXPECT_TRUE(covered(vertical));
}

} // namespace

} // namespace tessivo

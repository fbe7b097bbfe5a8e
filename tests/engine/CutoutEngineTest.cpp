/*
 * Runs the cutout engine through its two passes and checks sizes, tiles, signals and mask quality.
 * The first pass works on a reduced copy and decides whether tiling is needed; the second is
 * started afterwards and ends through a signal, so tests wait on a spy before they read its
 * results. Blank photos with transparent marks exercise the planning and bookkeeping, while a
 * generated scene with a known mask measures how much the second pass improves the outline.
 */
#include "CutoutEngine.h"

#include "ImageOpenCV.h"
#include "TestImages.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

QImage blankPhoto(const QSize& size) {
    return filledImage(QSizeF(size), QColor(90, 120, 150));
}

QImage noMarks(const QSize& size) {
    return filledImage(QSizeF(size), QColor(0, 0, 0, 0));
}

} // namespace

// Cases that need no tiling leave the grid fields at zero or empty, as the test returns before
// reading them.
struct GeometryCase {
    QSize size;
    double quality;
    bool tiling;
    QSize reduced;
    int columns, rows;
    QSizeF tile, lastTile;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.size.width() << "x" << c.size.height() << " q" << c.quality;
}

class TileGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(TileGeometry, FirstPassBudgetAndTileGrid) {
    const GeometryCase& c = GetParam();
    CutoutEngine engine;
    engine.setFirstPassQuality(c.quality);
    // Unmarked: GrabCut is skipped, only the geometry is planned.
    engine.runFirstPass(blankPhoto(c.size), noMarks(c.size));
    EXPECT_EQ(engine.needsTiling(), c.tiling);
    EXPECT_EQ(engine.reducedSize(), c.reduced);
    if (!c.tiling)
        return;
    const TilePlan plan = engine.tilePlan();
    EXPECT_EQ(plan.columns(), c.columns);
    EXPECT_EQ(plan.rows(), c.rows);
    EXPECT_EQ(plan.tileSize(), c.tile);
    EXPECT_EQ(plan.lastTileSize(), c.lastTile);
    // The tiles cover the image exactly.
    EXPECT_EQ(c.tile.width() * (c.columns - 1) + c.lastTile.width(), c.size.width());
    EXPECT_EQ(c.tile.height() * (c.rows - 1) + c.lastTile.height(), c.size.height());
}

// The reduced copies stay just under a pixel count that grows with quality: for 4000 x 3000 they
// hold 577 * 432 = 249,264, then 998,210, then 1,748,415 pixels, while the tile grid stays the
// same. Tile sizes are rounded down and the last one takes the rest: 3000 / 7 gives 428, and 3000
// - 6 * 428 = 432.
INSTANTIATE_TEST_SUITE_P(
    Photos, TileGeometry,
    ::testing::Values(
        GeometryCase{{500, 500}, 0, false, {500, 500}, 0, 0, {}, {}},
        GeometryCase{{501, 500}, 0, true, {500, 499}, 1, 1, {501, 500}, {501, 500}},
        GeometryCase{{4000, 3000}, 0, true, {577, 432}, 10, 7, {400, 428}, {400, 432}},
        GeometryCase{{4000, 3000}, 1, true, {1154, 865}, 10, 7, {400, 428}, {400, 432}},
        GeometryCase{{4000, 3000}, 2, true, {1527, 1145}, 10, 7, {400, 428}, {400, 432}},
        GeometryCase{{4031, 3000}, 0, true, {579, 430}, 10, 7, {403, 428}, {404, 432}},
        GeometryCase{{300, 5000}, 0, true, {122, 2041}, 1, 12, {300, 416}, {300, 424}}));

TEST(SecondPass, UnusableMarksKeepTheWholeImageAndFinishOnceAfterEveryTile) {
    const QSize size(4000, 3000);
    CutoutEngine engine;
    engine.setEdgeBlurRadius(4);
    const QImage photo = blankPhoto(size);
    engine.runFirstPass(photo, noMarks(size));
    ASSERT_TRUE(engine.needsTiling());

    // The assembly is announced while the tiles are still there; the owner hears after.
    QSignalSpy finished(&engine, &CutoutEngine::secondPassFinished);
    QObject observer;
    int announcements = 0;
    int completedAtFinish = -1;
    QObject::connect(&engine, &CutoutEngine::secondPassAssembled, &observer, [&] {
        // The count is read inside the handler because it is back at 0 once the pass is over, as
        // the end of this test checks.
        ++announcements;
        completedAtFinish = engine.completedTileCount();
    });
    engine.startSecondPass();
    // Ten columns by seven rows, as in the geometry cases for this size.
    EXPECT_EQ(engine.lastTileCount(), 70);
    EXPECT_EQ(engine.lastEdgeTileCount(), 0);
    // The event loop has not run since the start, so the tiles can be inspected before any result
    // is delivered to them.
    for (const auto& tile : engine.tiles()) {
        EXPECT_FALSE(tile->isBackground());
        EXPECT_TRUE(tile->maskImage().isNull());
    }
    ASSERT_TRUE(finished.wait(60000));
    // Gives a second, unwanted signal the chance to arrive before the counts are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(announcements, 1);
    const QImage finalImage = finished.first().first().value<QImage>();
    EXPECT_EQ(completedAtFinish, 70);
    ASSERT_EQ(finalImage.size(), size);
    EXPECT_EQ(finalImage.pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(finalImage.pixelColor(3999, 2999).alpha(), 255);
    const QImage assembled = engine.secondPassMask();
    EXPECT_EQ(assembled.size(), size);
    // Finishing releases the first-pass mask and the tiles; the assembled mask is what stays.
    EXPECT_TRUE(engine.firstPassMask().isNull());
    EXPECT_TRUE(engine.tiles().empty());
    EXPECT_EQ(engine.completedTileCount(), 0);
}

TEST(FirstPass, RemoveColourEverywhereGivesATransparentCutout) {
    const QSize size(300, 200);
    CutoutEngine engine;
    // The conversion fixes the byte order, so the alpha of pixel x is at 4 * x + 3 below.
    const QImage cutout =
        engine.runFirstPass(blankPhoto(size), filledImage(QSizeF(size), QColor(204, 0, 0)))
            .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    ASSERT_EQ(cutout.size(), size);
    int opaque = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            opaque += cutout.constScanLine(y)[4 * x + 3] != 0;
    EXPECT_EQ(opaque, 0);
}

TEST(SecondPass, PutsRightMostOfTheOutlineTheEnlargedFirstPassGotWrong) {
    // Waves finer than the reduced copy can show.
    const QSize size(1200, 900);
    QImage truth;
    const QImage photo = TestImages::wavyScene(size, &truth);
    CutoutEngine engine;
    engine.setEdgeBlurRadius(0);
    engine.runFirstPass(photo, TestImages::discSceneMarks(size));
    ASSERT_TRUE(engine.needsTiling());
    // Fetched before the second pass starts, since the engine no longer has this mask once that
    // pass is finished.
    const QImage enlarged = engine.firstPassMask();
    QSignalSpy finished(&engine, &CutoutEngine::secondPassFinished);
    engine.startSecondPass();
    // With no tile on the outline there would be nothing to refine, and the comparison would mean
    // little.
    ASSERT_GT(engine.lastEdgeTileCount(), 0);
    ASSERT_TRUE(finished.wait(180000));
    const double missedBefore = 1.0 - TestImages::maskIoU(enlarged, truth);
    const double missedAfter = 1.0 - TestImages::maskIoU(engine.secondPassMask(), truth);
    // The error is one minus the overlap with the true mask. If the first pass missed 0.10, the
    // second has to miss less than 0.06.
    EXPECT_LT(missedAfter, 0.6 * missedBefore)
        << "first pass enlarged " << missedBefore << ", refined " << missedAfter;
}

} // namespace tessivo

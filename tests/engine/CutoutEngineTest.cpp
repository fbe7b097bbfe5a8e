#include "CutoutEngine.h"

#include "ImageOpenCV.h"
#include "TestImages.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

QImage blankPhoto(const QSize& size) {
    return imageWithColor(QColor(90, 120, 150), QSizeF(size));
}

QImage noMarks(const QSize& size) {
    return imageWithColor(QColor(0, 0, 0, 0), QSizeF(size));
}

QImage greyWithCounts(int black, int white) {
    QImage mask(30, 20, QImage::Format_Grayscale8);
    mask.fill(128);
    for (int i = 0; i < black + white; ++i)
        mask.scanLine(i / 30)[i % 30] = i < black ? 0 : 255;
    return mask;
}

} // namespace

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
    CutoutEngine manager;
    manager.setFirstPassQuality(c.quality);
    // Unmarked: GrabCut is skipped, only the geometry is planned.
    manager.grabcutImage(blankPhoto(c.size), noMarks(c.size));
    EXPECT_EQ(manager.needsTiling(), c.tiling);
    EXPECT_EQ(manager.reducedSize(), c.reduced);
    if (!c.tiling)
        return;
    EXPECT_EQ(manager.horizontalCount(), c.columns);
    EXPECT_EQ(manager.verticalCount(), c.rows);
    EXPECT_EQ(manager.tileSize(), c.tile);
    EXPECT_EQ(manager.lastTileSize(), c.lastTile);
    // The tiles cover the image exactly.
    EXPECT_EQ(c.tile.width() * (c.columns - 1) + c.lastTile.width(), c.size.width());
    EXPECT_EQ(c.tile.height() * (c.rows - 1) + c.lastTile.height(), c.size.height());
}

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

TEST(TileClassification, CountsOfPureBlackAndWhite) {
    using C = CutoutEngine::TileClass;
    struct {
        int black, white;
        C expected;
    } cases[] = {{5, 5, C::Edge},
                 {4, 500, C::Background},
                 {4, 0, C::Background},
                 {5, 4, C::Foreground},
                 {0, 0, C::Background}};
    for (const auto& c : cases)
        EXPECT_EQ(CutoutEngine::classifyMaskTile(greyWithCounts(c.black, c.white)), c.expected)
            << c.black << " black, " << c.white << " white";
    EXPECT_EQ(CutoutEngine::classifyMaskTile(QImage()), C::Background);
}

TEST(SecondPass, UnusableMarksKeepTheWholeImageAndFinishOnceAfterEveryTile) {
    const QSize size(4000, 3000);
    CutoutEngine manager;
    manager.setEdgeBlurRadius(4);
    const QImage photo = blankPhoto(size);
    manager.grabcutImage(photo, noMarks(size));
    ASSERT_TRUE(manager.needsTiling());

    // The assembly is announced while the tiles are still there; the owner hears after.
    QSignalSpy finished(&manager, &CutoutEngine::secondPassDidFinish);
    QObject observer;
    int announcements = 0;
    int completedAtFinish = -1;
    QObject::connect(&manager, &CutoutEngine::secondPassAssembled, &observer, [&] {
        ++announcements;
        completedAtFinish = manager.completedTileCount();
    });
    manager.startSecondPass();
    EXPECT_EQ(manager.lastTileCount(), 70);
    EXPECT_EQ(manager.lastEdgeTileCount(), 0);
    for (const auto& tile : manager.tiles()) {
        EXPECT_FALSE(tile->shouldNotDraw());
        EXPECT_TRUE(tile->maskImage().isNull());
    }
    ASSERT_TRUE(finished.wait(60000));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(announcements, 1);
    const QImage finalImage = finished.first().first().value<QImage>();
    EXPECT_EQ(completedAtFinish, 70);
    ASSERT_EQ(finalImage.size(), size);
    EXPECT_EQ(finalImage.pixelColor(0, 0).alpha(), 255);
    EXPECT_EQ(finalImage.pixelColor(3999, 2999).alpha(), 255);
    const QImage assembled = manager.secondPassMask();
    EXPECT_EQ(assembled.size(), size);
    EXPECT_TRUE(manager.firstPassMask().isNull());
    EXPECT_TRUE(manager.tiles().empty());
    EXPECT_EQ(manager.completedTileCount(), 0);
}

TEST(FirstPass, RemoveColourEverywhereGivesATransparentCutout) {
    const QSize size(300, 200);
    CutoutEngine manager;
    const QImage cutout =
        manager.grabcutImage(blankPhoto(size), imageWithColor(QColor(204, 0, 0), QSizeF(size)))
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
    CutoutEngine manager;
    manager.setEdgeBlurRadius(0);
    manager.grabcutImage(photo, TestImages::discSceneMarks(size));
    ASSERT_TRUE(manager.needsTiling());
    const QImage enlarged = manager.firstPassMask();
    QSignalSpy finished(&manager, &CutoutEngine::secondPassDidFinish);
    manager.startSecondPass();
    ASSERT_GT(manager.lastEdgeTileCount(), 0);
    ASSERT_TRUE(finished.wait(180000));
    const double missedBefore = 1.0 - TestImages::maskIoU(enlarged, truth);
    const double missedAfter = 1.0 - TestImages::maskIoU(manager.secondPassMask(), truth);
    EXPECT_LT(missedAfter, 0.6 * missedBefore)
        << "first pass enlarged " << missedBefore << ", refined " << missedAfter;
}

} // namespace tessivo

#include "TilePlan.h"

#include "TestImages.h"

#include <gtest/gtest.h>

namespace tessivo {

namespace {

// Every pixel a different grey, so that a tile put back in the wrong place shows.
QImage patternedMask(const QSize& size) {
    return TestImages::greyMask(size, [](int x, int y) { return uchar((x * 7 + y * 3) % 251); });
}

bool isFilledWith(const QImage& grey, const QRect& area, uchar value) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (grey.constScanLine(y)[x] != value)
                return false;
    return true;
}

} // namespace

// The last column and row are wider than the others; tile 0 is the
// lower-left one, as rectangles are measured from the lower-left corner.
TEST(TilePlan, AssemblingTheCutTilesGivesTheMaskBackAndPutsEachKindInItsPlace) {
    const QSize size(1210, 830);
    const TilePlan plan(size);
    ASSERT_EQ(plan.columns(), 3);
    ASSERT_EQ(plan.rows(), 2);
    ASSERT_EQ(plan.lastTileSize(), QSizeF(404, 415));
    const QImage mask = patternedMask(size);
    auto tiles = plan.cut(mask);
    ASSERT_EQ(tiles.size(), 6u);
    for (const auto& tile : tiles)
        tile->setMaskImage(tile->image());
    EXPECT_TRUE(plan.assemble(tiles, size) == mask);

    tiles[0]->setBackground(true);
    tiles[5]->setMaskImage(QImage()); // foreground: kept whole
    const QImage assembled = plan.assemble(tiles, size);
    EXPECT_TRUE(isFilledWith(assembled, QRect(0, 415, 403, 415), 255));
    EXPECT_TRUE(isFilledWith(assembled, QRect(806, 0, 404, 415), 0));
    EXPECT_TRUE(assembled.copy(403, 0, 403, 415) == mask.copy(403, 0, 403, 415));
}

} // namespace tessivo

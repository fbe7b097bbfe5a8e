/*
 * Checks how a tile is classed by its numbers of pure black and pure white pixels, on small masks
 * that are mid-grey elsewhere.
 */
#include "SecondPass.h"

#include <gtest/gtest.h>

namespace tessivo {

namespace {

QImage greyWithCounts(int black, int white) {
    QImage mask(30, 20, QImage::Format_Grayscale8);
    mask.fill(128);
    for (int i = 0; i < black + white; ++i)
        mask.scanLine(i / 30)[i % 30] = i < black ? 0 : 255;
    return mask;
}

} // namespace

TEST(TileClassification, CountsOfPureBlackAndWhite) {
    using C = SecondPass::TileClass;
    // Four pixels of a colour count as none and five as some: 5 black is foreground beside 4
    // white, an edge beside 5.
    struct {
        int black, white;
        C expected;
    } cases[] = {{5, 5, C::Edge},
                 {4, 500, C::Background},
                 {4, 0, C::Background},
                 {5, 4, C::Foreground},
                 {0, 0, C::Background}};
    for (const auto& c : cases)
        EXPECT_EQ(SecondPass::tileClass(greyWithCounts(c.black, c.white)), c.expected)
            << c.black << " black, " << c.white << " white";
    EXPECT_EQ(SecondPass::tileClass(QImage()), C::Background);
}

} // namespace tessivo

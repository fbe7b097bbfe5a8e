/*
 * Tests the pixel helpers that work on QImage and the bridge between QImage and cv::Mat. Small
 * synthetic pictures with known colours go through resizing, masking, tiling, filling and matrix
 * conversion, and the results are checked at chosen pixels. Several tests compare cacheKey values
 * to prove that an image needing no work comes back with its data shared and not copied.
 * Coordinates start at the top left throughout, and matrices hold their channels in RGB order.
 */
#include "ImageOpenCV.h"

#include <gtest/gtest.h>

namespace tessivo {

namespace {

QImage filled(int w, int h, QColor color) {
    return filledImage(QSizeF(w, h), color);
}

// Every pixel gets a distinct, position-derived colour.
QImage gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, QColor(x % 256, y % 256, (x + y) % 256));
    return image;
}

// The fill writes the raw byte into each pixel with no colour conversion, so the value is exactly
// what a mask reader sees.
QImage grey(int w, int h, uchar value) {
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(value);
    return image;
}

} // namespace

struct ResizeCase {
    QSize source;
    int limit;
    QSize expected;
};

void PrintTo(const ResizeCase& c, std::ostream* os) {
    *os << c.source.width() << "x" << c.source.height() << " limit " << c.limit;
}

class ProperResize : public ::testing::TestWithParam<ResizeCase> {};

// The shorter side is scaled by the same factor and then truncated, not rounded. For 1000 x 3001
// with limit 1200 it is 1000 * 1200 / 3001 = 399.87, which gives 399; for 3001 x 1000 with limit
// 1500 it is 499.83, which gives 499.
TEST_P(ProperResize, ReducesTheLongerSideWithFloatPrecision) {
    const ResizeCase& c = GetParam();
    const QImage source = filled(c.source.width(), c.source.height(), Qt::gray);
    const QImage result = resizedToMaxLength(source, c.limit);
    EXPECT_EQ(result.size(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProperResize,
                         ::testing::Values(ResizeCase{{3000, 2000}, 1500, {1500, 1000}},
                                           ResizeCase{{2000, 2000}, 1000, {1000, 1000}},
                                           ResizeCase{{1000, 3001}, 1200, {399, 1200}},
                                           ResizeCase{{3001, 1000}, 1500, {1500, 499}},
                                           ResizeCase{{1000, 800}, 1200, {1000, 800}}));

TEST(ProperResize, WithinTheLimitReturnsTheSameImage) {
    const QImage source = filled(1000, 800, Qt::gray);
    // Equal cache keys mean that both images share one block of pixels; a deep copy would have a
    // new key even with identical content.
    EXPECT_EQ(resizedToMaxLength(source, 1200).cacheKey(), source.cacheKey());
}

// The alpha is 255 minus the mask's red, so a mask value of 128 gives 127. White in the mask
// removes the photo and black keeps it.
TEST(MaskImage, AlphaIsTheInverseOfTheMaskRed) {
    const QImage photo = gradient(40, 30);
    struct {
        uchar mask;
        int alpha;
    } cases[] = {{0, 255}, {255, 0}, {128, 127}};
    for (const auto& c : cases) {
        const QImage out = maskedImage(photo, grey(40, 30, c.mask));
        ASSERT_EQ(out.size(), photo.size());
        ASSERT_EQ(out.format(), QImage::Format_RGBA8888_Premultiplied);
        for (const QPoint p : {QPoint(0, 0), QPoint(39, 29), QPoint(17, 11)}) {
            const QColor got = out.pixelColor(p);
            EXPECT_EQ(got.alpha(), c.alpha) << "mask " << int(c.mask);
            // Colours are compared only at full alpha, because premultiplied storage rounds the
            // colour of a translucent pixel and loses it altogether at alpha 0.
            if (c.alpha == 255) {
                EXPECT_EQ(got, photo.pixelColor(p));
            }
        }
    }
}

TEST(MaskImage, ReadsTheRedByteOfAColourMaskAndScalesAnOtherSize) {
    const QImage photo = filled(40, 30, QColor(10, 200, 30));
    // Red 255 with green 0: removed, whatever the other channels say.
    const QImage colourMask = filled(20, 15, QColor(255, 0, 0));
    // The mask has half the photo's width and height, so it must be stretched to cover it. It is a
    // single colour, so the kind of interpolation cannot affect the result.
    EXPECT_EQ(maskedImage(photo, colourMask).pixelColor(5, 5).alpha(), 0);
}

// The random matrix has random values in its fourth channel too. They must be dropped on the way,
// so the returned alpha is 255 whatever went in.
TEST(MatrixBridge, FourChannelRoundTripKeepsColourAndMakesItOpaque) {
    cv::Mat mat(3, 5, CV_8UC4);
    cv::randu(mat, 0, 256);
    const QImage image = imageFromCVMat(mat);
    // cv::Mat takes rows before columns while QSize takes width before height, so the 3 x 5 matrix
    // becomes an image 5 wide and 3 high.
    ASSERT_EQ(image.size(), QSize(5, 3));
    const cv::Mat back = CVMat(image);
    ASSERT_EQ(back.type(), CV_8UC4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const cv::Vec4b a = mat.at<cv::Vec4b>(y, x), b = back.at<cv::Vec4b>(y, x);
            EXPECT_EQ(cv::Vec3b(a[0], a[1], a[2]), cv::Vec3b(b[0], b[1], b[2]));
            EXPECT_EQ(b[3], 255);
        }
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 255);
}

TEST(MatrixBridge, ChannelsAreRgbWithRowZeroAtTheTop) {
    QImage image = filled(4, 3, QColor(1, 2, 3));
    image.setPixelColor(3, 0, QColor(200, 100, 50));
    const cv::Mat rgb = CVMat3(image);
    ASSERT_EQ(rgb.type(), CV_8UC3);
    // Matrix access is row first, so at(0, 3) is the pixel set at x = 3, y = 0. The order 200,
    // 100, 50 also shows that the bytes are RGB and not OpenCV's customary BGR.
    EXPECT_EQ(rgb.at<cv::Vec3b>(0, 3), cv::Vec3b(200, 100, 50));
    EXPECT_EQ(rgb.at<cv::Vec3b>(2, 0), cv::Vec3b(1, 2, 3));
    // The opaque 32-bit layout Qt decodes JPEGs into gives the same bytes.
    EXPECT_EQ(CVMat3(image.convertToFormat(QImage::Format_RGB32)).at<cv::Vec3b>(0, 3),
              cv::Vec3b(200, 100, 50));
    // The single channel is the red byte, 200, and not a brightness, which for this colour would
    // be about 124.
    EXPECT_EQ(CVMat1(image).at<uchar>(0, 3), 200);
}

TEST(MatrixBridge, AbsentImagesGiveEmptyMatricesAndBack) {
    EXPECT_TRUE(CVMat(QImage()).empty());
    EXPECT_TRUE(CVMat3(QImage()).empty());
    EXPECT_TRUE(imageFromCVMat(cv::Mat()).isNull());
    EXPECT_TRUE(resizeImageToSize(QImage(), QSizeF(10, 10), ImageInterpolationHigh).isNull());
    EXPECT_TRUE(tileAt(QImage(), QRect(0, 0, 5, 5)).isNull());
}

TEST(Tile, RectanglesAreMeasuredFromTheTopLeftCorner) {
    const QImage image = gradient(200, 100);
    const QImage tile = tileAt(image, QRect(100, 60, 50, 40));
    ASSERT_EQ(tile.size(), QSize(50, 40));
    EXPECT_EQ(tile.pixelColor(0, 0), image.pixelColor(100, 60));
    // The last pixel of the tile lies at 100 + 49 and 60 + 39, which is (149, 99), on the photo's
    // bottom row. An offset counted from the bottom would miss it.
    EXPECT_EQ(tile.pixelColor(49, 39), image.pixelColor(149, 99));
}

// A view shares the photo's pixels yet behaves as a copy: same pixels as the
// copied tile, and writing to it leaves the photo alone. Off the photo it is a copy.
TEST(Tile, ViewsShowTheTilesPixelsAndNeverWriteThroughToThePhoto) {
    const QImage image = inWorkingFormat(gradient(200, 100));
    // The second rectangle sticks out above and to the right of the photo, so its first pixel
    // inside the photo is (180, 0).
    for (const QRect& rect : {QRect(100, 60, 50, 40), QRect(180, -10, 40, 40)}) {
        QImage view = tileViewAt(image, rect);
        EXPECT_TRUE(view == tileAt(image, rect));
        const QPoint shared = rect.intersected(image.rect()).topLeft();
        const QColor before = image.pixelColor(shared);
        // Neither checked pixel is red beforehand, so a fill that reached the photo's memory would
        // show in the comparison below.
        view.fill(Qt::red);
        EXPECT_EQ(image.pixelColor(shared), before);
    }
}

// Enlarging 4 x 4 to 40 x 40 moves the edge between black and white to x = 20. Nearest sampling
// may yield only 0 and 255 along the row, while high quality must spread the step over at least
// four grey pixels.
TEST(Resize, NearestKeepsColoursPureAndHighBlendsAnEdge) {
    QImage mask = grey(4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            mask.scanLine(y)[x] = 255;
    const QImage nearest = resizeImageToSize(mask, QSizeF(40, 40), ImageInterpolationNone);
    const QImage smooth = resizeImageToSize(mask, QSizeF(40, 40), ImageInterpolationHigh);
    ASSERT_EQ(nearest.format(), QImage::Format_Grayscale8);
    int nearestGrey = 0, smoothGrey = 0;
    for (int x = 0; x < 40; ++x) {
        const uchar n = nearest.constScanLine(20)[x], s = smooth.constScanLine(20)[x];
        nearestGrey += n != 0 && n != 255;
        smoothGrey += s != 0 && s != 255;
    }
    EXPECT_EQ(nearestGrey, 0);
    EXPECT_GE(smoothGrey, 4);
}

TEST(PixelSize, DropsTheDevicePixelRatio) {
    QImage image = filled(2000, 1000, Qt::white);
    // At ratio 1 there is nothing to change, so the shared data comes back. At ratio 2 the pixels
    // stay 2000 x 1000, and only the logical size grows from 1000 x 500 back to that.
    EXPECT_EQ(pixelSizeImage(image).cacheKey(), image.cacheKey());
    image.setDevicePixelRatio(2.0);
    ASSERT_EQ(image.deviceIndependentSize(), QSizeF(1000, 500));
    const QImage fixed = pixelSizeImage(image);
    EXPECT_EQ(fixed.size(), QSize(2000, 1000));
    EXPECT_EQ(fixed.deviceIndependentSize(), QSizeF(2000, 1000));
}

TEST(Fill, ColourAndTruncatedSize) {
    // Fractions are cut off, not rounded: 10.9 becomes 10 and 4.2 becomes 4.
    const QImage clear = filledImage(QSizeF(10.9, 4.2), QColor(0, 0, 0, 0));
    EXPECT_EQ(clear.size(), QSize(10, 4));
    EXPECT_EQ(clear.pixelColor(3, 3).alpha(), 0);
    EXPECT_EQ(filledImage(QSizeF(2, 2), Qt::black).pixelColor(1, 1), QColor(Qt::black));
}

} // namespace tessivo

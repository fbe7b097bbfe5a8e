#include "MaskSmoothing.h"

#include "CutoutEngine.h"
#include "ImageOpenCV.h"
#include "TestImages.h"

#include <opencv2/ximgproc/edge_filter.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace tessivo {

namespace {

// Left half kept, right half removed.
QImage halfMask(const QSize& size) {
    return TestImages::greyMask(size,
                                [&](int x, int) { return uchar(x < size.width() / 2 ? 0 : 255); });
}

// Pixels of row `y` that are neither kept nor removed.
int partialPixels(const QImage& mask, int y) {
    const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
    int count = 0;
    for (int x = 0; x < grey.width(); ++x)
        count += grey.constScanLine(y)[x] != 0 && grey.constScanLine(y)[x] != 255;
    return count;
}

// A tile engine whose guide is `photo`, as after a run on it.
std::unique_ptr<CutoutEngine> engineFor(const QImage& photo, double radius) {
    auto engine = std::make_unique<CutoutEngine>();
    engine->setEdgeBlurRadius(radius);
    engine->runFirstPass(photo, filledImage(QSizeF(photo.size()), QColor(0, 0, 0, 0)));
    return engine;
}

// Per pixel, how far the edge-only filter lands from the whole-image
// four-channel filter on the same mask.
cv::Mat differenceFromWholeImageFilter(const cv::Mat& guide, const QImage& subject, int radius) {
    cv::Mat literal;
    cv::ximgproc::guidedFilter(guide, CVMat(subject), literal, radius, kEdgeBlurEps, -1);
    cv::Mat literalRed;
    cv::extractChannel(literal, literalRed, 0);
    const cv::Mat fast = guidedFilterNearEdges(guide, CVMat1(subject), radius, kEdgeBlurEps);
    cv::Mat difference;
    cv::absdiff(literalRed, fast, difference);
    return difference;
}

} // namespace

TEST(MaskSmoothing, NearEdgeFilterMatchesTheWholeImageFourChannelFilter) {
    QImage subject;
    const QImage photo = TestImages::discScene({700, 460}, &subject);
    // Extra specks so that edges also fall on block borders and image borders.
    for (int i = 0; i < 40; ++i)
        for (int d = 0; d < 9; ++d)
            subject.scanLine((i * 37 + d) % 460)[(i * 113) % 700] = i % 2 ? 0 : 255;
    const cv::Mat guide = CVMat3(photo);
    for (int radius : {1, 4, 9}) {
        const cv::Mat difference = differenceFromWholeImageFilter(guide, subject, radius);
        double worst = 0;
        cv::minMaxLoc(difference, nullptr, &worst);
        EXPECT_LE(worst, 1.0) << "radius " << radius;
    }
}

// Above the exact radius the coefficients come from a reduced copy: the
// feathering must still look the same as the whole-image filter's.
TEST(MaskSmoothing, WideRadiiMatchTheWholeImageFilterClosely) {
    QImage subject;
    const QImage photo = TestImages::discScene({700, 460}, &subject);
    const cv::Mat guide = CVMat3(photo);
    for (int radius : {kExactEdgeBlurRadius + 1, 2 * kExactEdgeBlurRadius, 150}) {
        const cv::Mat difference = differenceFromWholeImageFilter(guide, subject, radius);
        double worst = 0;
        cv::minMaxLoc(difference, nullptr, &worst);
        const double mean = cv::mean(difference)[0];
        EXPECT_LE(worst, 6.0) << "radius " << radius;
        EXPECT_LE(mean, 1.0) << "radius " << radius;
    }
}

TEST(MaskSmoothing, RadiusZeroReturnsTheSameMaskAndBlackStaysBlack) {
    const QImage photo = TestImages::discScene({200, 150});
    const QImage black = filledImage(QSizeF(200, 150), Qt::black);
    EXPECT_EQ(engineFor(photo, 0)->smoothedMask(black).cacheKey(), black.cacheKey());
    const QImage smoothed = engineFor(photo, 4)->smoothedMask(black);
    EXPECT_EQ(CVMat1(smoothed).at<uchar>(75, 100), 0);
    EXPECT_EQ(cv::countNonZero(CVMat1(smoothed)), 0);
}

TEST(MaskSmoothing, FeathersAcrossUniformColourButHoldsAtAColourEdge) {
    const QSize size(120, 40);
    const QImage uniform = filledImage(QSizeF(size), QColor(120, 120, 120));
    QImage split = uniform;
    split = split.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            split.setPixelColor(x, y, QColor(20, 200, 40));
    const QImage mask = halfMask(size);
    const int soft = partialPixels(engineFor(uniform, 4)->smoothedMask(mask), 20);
    const int tight = partialPixels(engineFor(split, 4)->smoothedMask(mask), 20);
    EXPECT_GE(soft, 4);
    EXPECT_LE(soft, 4 * 4 + 1); // a box of boxes: at most 4r + 1 wide
    EXPECT_LE(tight, 2) << soft;
}

TEST(MaskSmoothing, RadiusBeyondTheMaskActsAsItsLongerSide) {
    QImage subject;
    const QImage photo = TestImages::discScene({90, 60}, &subject);
    const cv::Mat guide = CVMat3(photo);
    const cv::Mat widest = guidedFilterNearEdges(guide, CVMat1(subject), 90, kEdgeBlurEps);
    for (int radius : {91, 100000, std::numeric_limits<int>::max()}) {
        const cv::Mat filtered =
            guidedFilterNearEdges(guide, CVMat1(subject), radius, kEdgeBlurEps);
        EXPECT_EQ(cv::norm(filtered, widest, cv::NORM_INF), 0.0) << "radius " << radius;
    }
}

} // namespace tessivo

#include "BandMatting.h"
#include "Feathering.h"
#include "ImageOpenCV.h"
#include "MarkedAreas.h"
#include "MaskSmoothing.h"

#include <QColor>
#include <QImage>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

constexpr int kSide = 160;

// A photo made of a subject over a background with a known soft alpha: a
// disc with a blurred rim, and thin strands reaching out of it.
struct SoftScene {
    cv::Mat photo; // CV_8UC3
    cv::Mat alpha; // CV_32F, 1 on the subject
    cv::Mat disc;  // CV_32F, the disc alone: strands this thin escape a hard cut
};

SoftScene softScene() {
    SoftScene s;
    cv::Mat disc = cv::Mat::zeros(kSide, kSide, CV_32F);
    cv::circle(disc, {80, 80}, 40, cv::Scalar(1.0), cv::FILLED, cv::LINE_AA);
    cv::GaussianBlur(disc, disc, {0, 0}, 3.0);
    cv::Mat strands = cv::Mat::zeros(kSide, kSide, CV_32F);
    for (int i = 0; i < 3; ++i)
        cv::line(strands, {80 + 20 * i, 60}, {60 + 35 * i, 8}, cv::Scalar(0.8), 1, cv::LINE_AA);
    s.alpha = cv::max(disc, strands);
    s.disc = disc;
    s.photo.create(kSide, kSide, CV_8UC3);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Both colours vary, as real ones do, so no single colour pair explains the blend.
            const cv::Vec3f subject(200.0f - x * 0.3f, 160.0f, 40.0f + y * 0.2f);
            const cv::Vec3f background(30.0f, 60.0f + x * 0.3f, 150.0f - y * 0.2f);
            const float a = s.alpha.at<float>(y, x);
            const cv::Vec3f c = a * subject + (1.0f - a) * background;
            s.photo.at<cv::Vec3b>(y, x) =
                cv::Vec3b(cv::saturate_cast<uchar>(c[0]), cv::saturate_cast<uchar>(c[1]),
                          cv::saturate_cast<uchar>(c[2]));
        }
    return s;
}

// The hard cut a segmenter gives: the disc, where more than half subject.
QImage hardCut(const SoftScene& s) {
    cv::Mat mask(s.alpha.size(), CV_8UC1, cv::Scalar(255));
    mask.setTo(0, s.disc >= 0.5);
    return imageFromCVMat(mask);
}

// Mean alpha error over the partly covered pixels and their surroundings.
double bandError(const QImage& mask, const SoftScene& s) {
    cv::Mat alpha;
    CVMat1(mask).convertTo(alpha, CV_32F, -1.0 / 255.0, 1.0);
    cv::Mat band = (s.alpha > 0.01) & (s.alpha < 0.99);
    cv::dilate(band, band, cv::Mat(), {-1, -1}, 2);
    cv::Mat error;
    cv::absdiff(alpha, s.alpha, error);
    return cv::mean(error, band)[0];
}

MarkedAreas noMarks() {
    return {cv::Mat(), cv::Mat(), cv::Mat()};
}

} // namespace

TEST(BandMatting, DetailedEdgesFollowASoftRimAndStrandsBetterThanTheFeatheredCut) {
    const SoftScene s = softScene();
    const QImage hard = hardCut(s);
    MarkedAreas detail = noMarks();
    detail.detail = cv::Mat::zeros(kSide, kSide, CV_8UC1);
    cv::rectangle(detail.detail, cv::Rect(50, 0, 90, 60), cv::Scalar(255), cv::FILLED);

    const double smooth = bandError(edgeMask(hard, s.photo, 4.0, noMarks(), false), s);
    const double detailed = bandError(edgeMask(hard, s.photo, 4.0, detail, true), s);
    EXPECT_LT(detailed * 2.0, smooth) << "detailed " << detailed << ", smooth " << smooth;
}

TEST(BandMatting, PaintedDetailIsMattedWherePaintedAndNowhereElse) {
    const SoftScene s = softScene();
    const QImage hard = hardCut(s);
    MarkedAreas marks = noMarks();
    marks.detail = cv::Mat::zeros(kSide, kSide, CV_8UC1);
    marks.detail(cv::Rect(60, 0, 60, 60)).setTo(255); // over the strands, into the disc
    const cv::Mat strand = (s.alpha > 0.6) & (s.disc < 0.01) & marks.detail;
    ASSERT_GT(cv::countNonZero(strand), 0);

    const cv::Mat smooth = CVMat1(edgeMask(hard, s.photo, 4.0, noMarks(), false)).clone();
    const cv::Mat smoothWithDetail = CVMat1(edgeMask(hard, s.photo, 4.0, marks, false)).clone();
    const cv::Mat detailed = CVMat1(edgeMask(hard, s.photo, 4.0, marks, true)).clone();
    EXPECT_GT(cv::mean(smooth, strand)[0], 240);
    EXPECT_LT(cv::mean(smoothWithDetail, strand)[0], 160);
    EXPECT_LT(cv::mean(detailed, strand)[0], 160);
    // With smooth edges the rest stays feathered exactly.
    cv::Mat differs;
    cv::compare(smoothWithDetail, smooth, differs, cv::CMP_NE);
    EXPECT_EQ(cv::countNonZero(differs & ~marks.detail), 0);
}

TEST(BandMatting, MarksDrawnUpToTheEdgeLeaveItSoftButKeepTheirSide) {
    const SoftScene s = softScene();
    const cv::Mat keep = (s.disc >= 0.5);
    const BandMattingInput input{s.photo, CVMat1(hardCut(s)), keep, keep == 0, cv::Mat(), true};
    const cv::Mat matted = mattedMask(input);
    const cv::Mat rim = (s.disc > 0.1) & (s.disc < 0.9);
    cv::Mat soft = rim & (matted > 25) & (matted < 230);
    EXPECT_GT(cv::countNonZero(soft), cv::countNonZero(rim) / 2);
    EXPECT_EQ(cv::countNonZero(keep & (matted > 127)), 0);
    EXPECT_EQ(cv::countNonZero((keep == 0) & (matted < 128)), 0);
}

TEST(BandMatting, MarksHoldAgainstTheMatteAndAStopLeavesNoResult) {
    const SoftScene s = softScene();
    BandMattingInput input{s.photo,
                           CVMat1(hardCut(s)),
                           cv::Mat::zeros(kSide, kSide, CV_8UC1),
                           cv::Mat::zeros(kSide, kSide, CV_8UC1),
                           cv::Mat(),
                           true};
    input.keep(cv::Rect(78, 38, 4, 4)).setTo(255);    // on the soft rim
    input.remove(cv::Rect(78, 118, 4, 4)).setTo(255); // on the soft rim
    const cv::Mat matted = mattedMask(input);
    EXPECT_EQ(cv::countNonZero(matted(cv::Rect(78, 38, 4, 4))), 0);
    EXPECT_EQ(cv::mean(matted(cv::Rect(78, 118, 4, 4)))[0], 255);

    int asked = 0;
    EXPECT_TRUE(mattedMask(input, [&] { return ++asked < 2; }).empty());
    EXPECT_GE(asked, 2);
}

} // namespace tessivo

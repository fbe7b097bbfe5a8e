/*
 * Checks GrabCutCore against OpenCV's grabCut and against the known subject of a small generated
 * scene. Labels are built from that subject, a core learns its colour models from them and refines
 * the labels in rounds, and the kept areas are compared by overlap. OpenCV's global generator is
 * set to the same state before each learning step, because the results depend on its random
 * numbers. Further tests hand learnt models to a second core, which then cuts without learning.
 */
#include "GrabCutCore.h"

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <cstdint>

namespace tessivo {

namespace {

// Any fixed value would do, as long as both implementations start from the same one.
constexpr uint64_t kSeed = 0x7e551u;

// A striped ellipse of two warm colours on a background that is blue on the
// left and olive on the right, each channel with its own noise.
cv::Mat scene(cv::Mat* subject) {
    const cv::Size size(160, 120);
    cv::Mat rgb(size, CV_8UC3);
    *subject = cv::Mat::zeros(size, CV_8UC1);
    cv::ellipse(*subject, {80, 62}, {44, 34}, 20, 0, 360, cv::Scalar(255), cv::FILLED);
    // A generator of its own with a fixed seed: the noise is the same in every run and
    // cv::theRNG() is left alone.
    cv::RNG random(42);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            cv::Vec3d colour = x < 80 ? cv::Vec3d(40, 70, 170) : cv::Vec3d(150, 150, 70);
            // Integer division makes cells of 6 by 8 pixels that alternate in colour: at x 80, y
            // 62 it gives 13 + 7 = 20, even, so the second colour.
            if (subject->at<uchar>(y, x))
                colour = (x / 6 + y / 8) % 2 ? cv::Vec3d(220, 120, 40) : cv::Vec3d(200, 60, 90);
            for (int c = 0; c < 3; ++c)
                rgb.at<cv::Vec3b>(y, x)[c] =
                    cv::saturate_cast<uchar>(colour[c] + random.gaussian(9.0));
        }
    return rgb;
}

enum class Marks { Strokes, Frame };

// Labels as the engine gives them: sure where marked, probable elsewhere.
cv::Mat labelsFor(const cv::Mat& subject, Marks marks) {
    cv::Mat labels(subject.size(), CV_8UC1, cv::Scalar(cv::GC_PR_BGD));
    if (marks == Marks::Strokes) {
        // The strokes have to be drawn after this, or it would overwrite the sure keep stroke,
        // which lies inside the subject.
        labels.setTo(cv::GC_PR_FGD, subject);
        cv::line(labels, {60, 60}, {100, 66}, cv::Scalar(cv::GC_FGD), 3);
        cv::line(labels, {10, 10}, {30, 110}, cv::Scalar(cv::GC_BGD), 3);
        cv::line(labels, {140, 10}, {150, 100}, cv::Scalar(cv::GC_BGD), 3);
    } else {
        labels.setTo(cv::GC_PR_FGD);
        // The line is centred on the image border, so only about six of its twelve pixels fall
        // inside.
        cv::rectangle(labels, {0, 0}, {159, 119}, cv::Scalar(cv::GC_BGD), 12);
    }
    return labels;
}

cv::Mat keptOf(const cv::Mat& labels) {
    return (labels == cv::GC_FGD) | (labels == cv::GC_PR_FGD);
}

// Shared area divided by joint area, 1 for equal masks. Two empty masks give NaN, which fails
// every EXPECT_GE.
double iou(const cv::Mat& a, const cv::Mat& b) {
    return double(cv::countNonZero(a & b)) / cv::countNonZero(a | b);
}

// Follows the order of cv::grabCut with a mask: learn the models once, then iterate. It works on a
// copy, so the caller's labels can serve the reference as well.
cv::Mat ownCut(const cv::Mat& rgb, const cv::Mat& labels, int rounds) {
    cv::Mat result = labels.clone();
    cv::theRNG().state = kSeed;
    GrabCutCore core;
    core.setImage(rgb);
    core.initialiseModels(result);
    for (int i = 0; i < rounds; ++i)
        core.iterate(result);
    return result;
}

} // namespace

TEST(GrabCutCoreTest, AgreesWithOpenCVsGrabCut) {
    cv::Mat subject;
    const cv::Mat rgb = scene(&subject);
    for (const Marks marks : {Marks::Strokes, Marks::Frame})
        for (const int rounds : {1, 5}) {
            const cv::Mat labels = labelsFor(subject, marks);
            cv::Mat reference = labels.clone(), background, foreground;
            cv::theRNG().state = kSeed;
            // The empty rectangle is ignored in mask mode. The labels are overwritten in place,
            // hence the clone above.
            cv::grabCut(rgb, reference, cv::Rect(), background, foreground, rounds,
                        cv::GC_INIT_WITH_MASK);
            const cv::Mat ours = ownCut(rgb, labels, rounds);
            SCOPED_TRACE(testing::Message() << "marks " << int(marks) << ", rounds " << rounds);
            EXPECT_GE(iou(keptOf(ours), keptOf(reference)), 0.995);
            EXPECT_GE(iou(keptOf(ours), subject), 0.9);
        }
}

// Marks on the wrong colours: the cut would flip them if it could.
TEST(GrabCutCoreTest, NeverChangesSureLabels) {
    cv::Mat subject;
    const cv::Mat rgb = scene(&subject);
    cv::Mat labels = labelsFor(subject, Marks::Strokes);
    cv::rectangle(labels, {4, 50}, {12, 58}, cv::Scalar(cv::GC_FGD), cv::FILLED);
    // Drawn over the middle of the keep stroke, so it replaces part of it; the sure mask is
    // therefore taken only afterwards.
    cv::rectangle(labels, {76, 58}, {84, 66}, cv::Scalar(cv::GC_BGD), cv::FILLED);
    const cv::Mat sure = (labels == cv::GC_FGD) | (labels == cv::GC_BGD);

    cv::theRNG().state = kSeed;
    GrabCutCore core;
    core.setImage(rgb);
    cv::Mat result = labels.clone();
    core.initialiseModels(result);
    for (int i = 0; i < 5; ++i)
        core.iterate(result);
    GrabCutCore held;
    // Models may be set before the image, as here, or after it, as in the next test.
    held.setModels(core.backgroundModel(), core.foregroundModel());
    held.setImage(rgb);
    cv::Mat heldResult = labels.clone();
    held.cut(heldResult);

    for (const cv::Mat& r : {result, heldResult}) {
        EXPECT_EQ(cv::countNonZero((r != labels) & sure), 0);
        // With every sure pixel unchanged, an equal count means that no probable pixel has become
        // sure.
        EXPECT_EQ(cv::countNonZero((r == cv::GC_FGD) | (r == cv::GC_BGD)), cv::countNonZero(sure));
    }
    // The wrong-coloured marks stay islands: their surroundings follow the colours.
    EXPECT_EQ(result.at<uchar>(54, 14), cv::GC_PR_BGD);
    // Four pixels above the remove mark, whose top row is 58; the point before lies two pixels
    // right of the keep mark, which ends at column 12.
    EXPECT_EQ(result.at<uchar>(54, 80), cv::GC_PR_FGD);
}

// With the models held, a cut depends on them alone: cutting again with the
// same models changes nothing, and the models stay as they were given.
TEST(GrabCutCoreTest, HeldModelsCutAlike) {
    cv::Mat subject;
    const cv::Mat rgb = scene(&subject);
    cv::theRNG().state = kSeed;
    GrabCutCore learner;
    learner.setImage(rgb);
    cv::Mat learnt = labelsFor(subject, Marks::Frame);
    learner.initialiseModels(learnt);
    for (int i = 0; i < 3; ++i)
        learner.iterate(learnt);

    GrabCutCore held;
    held.setImage(rgb);
    held.setModels(learner.backgroundModel(), learner.foregroundModel());
    // Other labels than the models were learnt on, so a core that learnt again from them would end
    // up with different weights.
    cv::Mat once = labelsFor(subject, Marks::Strokes);
    held.cut(once);
    cv::Mat again = once.clone();
    // The return value and the comparison below have to agree that nothing moved.
    EXPECT_EQ(held.cut(again), 0);
    EXPECT_EQ(cv::countNonZero(once != again), 0);
    for (int k = 0; k < GaussianMixture::kComponents; ++k)
        EXPECT_EQ(held.foregroundModel().weight(k), learner.foregroundModel().weight(k));
    EXPECT_GE(iou(keptOf(once), subject), 0.9);
}

} // namespace tessivo

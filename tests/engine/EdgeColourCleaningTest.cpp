#include "EdgeColourCleaning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tessivo {

namespace {

struct Composite {
    cv::Mat foreground, background, alpha, photo;
};

cv::Point2d discCentre(const cv::Size& size) {
    return {size.width / 2.0, size.height / 2.0};
}

double discRadius(const cv::Size& size) {
    return size.height * 0.3;
}

// The alpha of a disc of `radius` about `centre` with a soft 12-pixel rim.
cv::Mat discAlpha(const cv::Size& size, const cv::Point2d& centre, double radius) {
    cv::Mat alpha(size, CV_8UC1);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const double d = std::hypot(x - centre.x, y - centre.y);
            const double a = std::clamp((radius + 6.0 - d) / 12.0, 0.0, 1.0);
            alpha.at<uchar>(y, x) = cv::saturate_cast<uchar>(a * 255.0);
        }
    return alpha;
}

// A warm, textured subject in a disc with a soft 12-pixel rim, over a cool
// striped background: the photo is their mix by the alpha.
Composite haloScene(const cv::Size& size) {
    Composite c;
    c.foreground.create(size, CV_8UC3);
    c.background.create(size, CV_8UC3);
    c.alpha = discAlpha(size, discCentre(size), discRadius(size));
    c.photo.create(size, CV_8UC3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const cv::Vec3b f(uchar(200 + 40 * std::sin(x * 0.2)),
                              uchar(120 + 50 * std::sin(y * 0.15)),
                              uchar(40 + 30 * std::cos((x + y) * 0.1)));
            const cv::Vec3b b = (x / 6) % 2 ? cv::Vec3b(20, 90, 220) : cv::Vec3b(30, 200, 160);
            c.foreground.at<cv::Vec3b>(y, x) = f;
            c.background.at<cv::Vec3b>(y, x) = b;
            const double exact = c.alpha.at<uchar>(y, x) / 255.0;
            for (int k = 0; k < 3; ++k)
                c.photo.at<cv::Vec3b>(y, x)[k] =
                    cv::saturate_cast<uchar>(exact * f[k] + (1.0 - exact) * b[k]);
        }
    return c;
}

// The photo cut out by `alpha`: colours premultiplied, as the app stores it.
cv::Mat cutOut(const Composite& c, const cv::Mat& alpha) {
    cv::Mat cutout(c.photo.size(), CV_8UC4);
    for (int y = 0; y < cutout.rows; ++y)
        for (int x = 0; x < cutout.cols; ++x) {
            const uchar a = alpha.at<uchar>(y, x);
            const cv::Vec3b& p = c.photo.at<cv::Vec3b>(y, x);
            cutout.at<cv::Vec4b>(y, x) =
                cv::Vec4b(uchar(p[0] * a / 255), uchar(p[1] * a / 255), uchar(p[2] * a / 255), a);
        }
    return cutout;
}

// Mean error, over the partly transparent pixels, of the cut-out laid on a
// grey backdrop against the true subject laid on it by the alpha.
double edgeError(const Composite& c, const cv::Mat& cutout) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < c.alpha.rows; ++y)
        for (int x = 0; x < c.alpha.cols; ++x) {
            const uchar value = c.alpha.at<uchar>(y, x);
            if (value == 0 || value == 255)
                continue;
            const double a = value / 255.0;
            for (int k = 0; k < 3; ++k) {
                const double truth = a * c.foreground.at<cv::Vec3b>(y, x)[k] + (1 - a) * 128.0;
                const double shown = cutout.at<cv::Vec4b>(y, x)[k] + (1 - a) * 128.0;
                sum += std::abs(shown - truth);
            }
            ++count;
        }
    return count ? sum / (3.0 * count) : 0.0;
}

} // namespace

TEST(EdgeColourCleaning, ACleanedEdgeOnANewBackdropCarriesNoHaloOfTheOldOne) {
    const Composite c = haloScene({240, 180});
    const cv::Mat plain = cutOut(c, c.alpha);
    cv::Mat cleaned = plain.clone();
    cleanEdgeColours(c.photo, c.alpha, cleaned);
    const double before = edgeError(c, plain);
    const double after = edgeError(c, cleaned);
    EXPECT_LT(after * 3.0, before) << "before " << before << " after " << after;

    // Opaque and transparent pixels, and every alpha, stay as they were.
    cv::Mat partial = (c.alpha > 0) & (c.alpha < 255);
    cv::Mat difference;
    cv::absdiff(cleaned, plain, difference);
    std::vector<cv::Mat> channels;
    cv::split(difference, channels);
    EXPECT_EQ(cv::countNonZero(channels[3]), 0);
    for (int k = 0; k < 3; ++k) {
        channels[size_t(k)].setTo(0, partial);
        EXPECT_EQ(cv::countNonZero(channels[size_t(k)]), 0) << k;
    }
}

// The app's feathering only roughly follows the true edge: where it makes a
// pixel of the subject partly transparent, the pixel shows the subject's own
// colour and should keep it rather than take a blend of its surroundings.
TEST(EdgeColourCleaning, ASubjectPixelTheFeatheringMadePartlyTransparentKeepsItsColour) {
    const Composite c = haloScene({240, 180});
    // The feathered rim lies 4 pixels inside the true one.
    const cv::Mat feathered =
        discAlpha(c.photo.size(), discCentre(c.photo.size()), discRadius(c.photo.size()) - 4.0);
    cv::Mat cleaned = cutOut(c, feathered);
    cleanEdgeColours(c.photo, feathered, cleaned);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < c.alpha.rows; ++y)
        for (int x = 0; x < c.alpha.cols; ++x) {
            const uchar value = feathered.at<uchar>(y, x);
            if (c.alpha.at<uchar>(y, x) != 255 || value == 0 || value == 255)
                continue;
            for (int k = 0; k < 3; ++k)
                sum += std::abs(cleaned.at<cv::Vec4b>(y, x)[k] -
                                value / 255.0 * c.foreground.at<cv::Vec3b>(y, x)[k]);
            ++count;
        }
    ASSERT_GT(count, 0);
    // Taking the blend of its surroundings costs about ten levels here.
    EXPECT_LT(sum / (3.0 * count), 7.0);
}

} // namespace tessivo

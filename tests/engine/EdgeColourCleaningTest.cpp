#include "EdgeColourCleaning.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Composite {
    cv::Mat foreground, background, alpha, photo;
};

// A warm, textured subject in a disc with a soft 12-pixel rim, over a cool
// striped background: the photo is their mix by the alpha.
Composite haloScene(const cv::Size& size) {
    Composite c;
    c.foreground.create(size, CV_8UC3);
    c.background.create(size, CV_8UC3);
    c.alpha.create(size, CV_8UC1);
    c.photo.create(size, CV_8UC3);
    const cv::Point2d centre(size.width / 2.0, size.height / 2.0);
    const double radius = size.height * 0.3;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const cv::Vec3b f(uchar(200 + 40 * std::sin(x * 0.2)),
                              uchar(120 + 50 * std::sin(y * 0.15)),
                              uchar(40 + 30 * std::cos((x + y) * 0.1)));
            const cv::Vec3b b = (x / 6) % 2 ? cv::Vec3b(20, 90, 220) : cv::Vec3b(30, 200, 160);
            const double d = std::hypot(x - centre.x, y - centre.y);
            const double a = std::clamp((radius + 6.0 - d) / 12.0, 0.0, 1.0);
            c.foreground.at<cv::Vec3b>(y, x) = f;
            c.background.at<cv::Vec3b>(y, x) = b;
            c.alpha.at<uchar>(y, x) = cv::saturate_cast<uchar>(a * 255.0);
            const double exact = c.alpha.at<uchar>(y, x) / 255.0;
            for (int k = 0; k < 3; ++k)
                c.photo.at<cv::Vec3b>(y, x)[k] =
                    cv::saturate_cast<uchar>(exact * f[k] + (1.0 - exact) * b[k]);
        }
    return c;
}

// Mean error, over the partly transparent pixels, of `colours` put on a grey
// backdrop by the alpha, against the true subject put on it.
double edgeError(const Composite& c, const cv::Mat& colours) {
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
                const double shown = a * colours.at<cv::Vec3b>(y, x)[k] + (1 - a) * 128.0;
                sum += std::abs(shown - truth);
            }
            ++count;
        }
    return count ? sum / (3.0 * count) : 0.0;
}

} // namespace

TEST(EdgeColourCleaning, ACleanedEdgeOnANewBackdropCarriesNoHaloOfTheOldOne) {
    const Composite c = haloScene({240, 180});
    const cv::Mat cleaned = cleanEdgeColours(c.photo, c.alpha);
    const double before = edgeError(c, c.photo);
    const double after = edgeError(c, cleaned);
    EXPECT_LT(after * 3.0, before) << "before " << before << " after " << after;

    // Opaque and transparent pixels keep their colours.
    cv::Mat same;
    cv::compare(c.alpha, 0, same, cv::CMP_EQ);
    cv::Mat opaque;
    cv::compare(c.alpha, 255, opaque, cv::CMP_EQ);
    same |= opaque;
    cv::Mat difference;
    cv::absdiff(cleaned, c.photo, difference);
    difference.setTo(cv::Scalar::all(0), ~same);
    EXPECT_EQ(cv::countNonZero(difference.reshape(1)), 0);
}

#include "MarkedAreas.h"

#include "ImageOpenCV.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <limits>

namespace tessivo {

namespace {

constexpr uchar kPainted = 255;
constexpr uchar kUndecided = 128;

// The part of `mat` within `padding` of its nonzero pixels; empty when it has none.
cv::Rect areaAround(const cv::Mat& mat, double padding) {
    const cv::Rect bounds = cv::boundingRect(mat);
    if (bounds.empty())
        return {};
    const int pad = int(std::ceil(padding)) + 1;
    const cv::Rect grown(bounds.x - pad, bounds.y - pad, bounds.width + 2 * pad,
                         bounds.height + 2 * pad);
    return grown & cv::Rect(0, 0, mat.cols, mat.rows);
}

// Distance of each pixel to the nearest nonzero pixel of `painted`; infinite
// when there is none.
cv::Mat distanceTo(const cv::Mat& painted) {
    cv::Mat distance;
    if (cv::countNonZero(painted) == 0)
        return cv::Mat(painted.size(), CV_32F, cv::Scalar(std::numeric_limits<float>::infinity()));
    cv::distanceTransform(painted == 0, distance, cv::DIST_L2, cv::DIST_MASK_5);
    return distance;
}

} // namespace

MarkedAreas markedAreas(const QImage& marks) {
    if (marks.isNull())
        return {cv::Mat::zeros(0, 0, CV_8UC1), cv::Mat::zeros(0, 0, CV_8UC1), cv::Mat()};
    const cv::Mat red = CVMatChannel(marks, 0);
    const cv::Mat green = CVMatChannel(marks, 1);
    const cv::Mat blue = CVMatChannel(marks, 2);
    const cv::Mat detail = (blue > red) & (blue > green);
    return {(green > red) & ~detail, (red != 0) & (green == 0) & ~detail, detail};
}

MarkedAreas reducedAreas(const MarkedAreas& areas, const cv::Size& size) {
    if (areas.keep.empty())
        return {cv::Mat::zeros(size, CV_8UC1), cv::Mat::zeros(size, CV_8UC1), cv::Mat()};
    if (areas.size() == size)
        return {areas.keep.clone(), areas.remove.clone(), cv::Mat()};
    // An area average keeps a trace of every painted pixel under a reduced one.
    cv::Mat keep, remove;
    cv::resize(areas.keep, keep, size, 0, 0, cv::INTER_AREA);
    cv::resize(areas.remove, remove, size, 0, 0, cv::INTER_AREA);
    const cv::Mat keepAny = keep > 0;
    const cv::Mat removeAny = remove > 0;
    return {keepAny & ~removeAny, removeAny & ~keepAny, cv::Mat()};
}

MarkedAreas grownAreas(const MarkedAreas& areas, double margin) {
    MarkedAreas grown{areas.keep.clone(), areas.remove.clone(), cv::Mat()};
    const cv::Rect area = areaAround(areas.keep | areas.remove, margin);
    if (margin < 1.0 || area.empty())
        return grown;
    const cv::Mat keep = areas.keep(area);
    const cv::Mat remove = areas.remove(area);
    const cv::Mat toKeep = distanceTo(keep);
    const cv::Mat toRemove = distanceTo(remove);
    const cv::Mat unmarked = (keep | remove) == 0;
    // Only the nearer third of a gap between the kinds: its middle is where
    // a careful user left the edge, for the segmentation to find (soft rims
    // on generated scenes, alpha error at blur 4: 10.9 with the whole gap
    // claimed, 10.4 with its middle left open).
    grown.keep(area).setTo(kPainted, unmarked & (toKeep <= margin) & (2 * toKeep < toRemove));
    grown.remove(area).setTo(kPainted, unmarked & (toRemove <= margin) & (2 * toRemove < toKeep));
    return grown;
}

QImage marksImage(const MarkedAreas& areas) {
    cv::Mat rgb(areas.size(), CV_8UC4, cv::Scalar::all(0));
    rgb.setTo(cv::Scalar(0, 255, 0, 255), areas.keep);
    rgb.setTo(cv::Scalar(255, 0, 0, 255), areas.remove);
    if (areas.detail.size() == areas.size())
        rgb.setTo(cv::Scalar(0, 0, 255, 255), areas.detail);
    return imageFromCVMat(rgb);
}

void followMarks(cv::Mat& mask, const MarkedAreas& areas, double reopen) {
    const cv::Mat disagree =
        (areas.keep & (mask >= kUndecided)) | (areas.remove & (mask < kUndecided));
    const cv::Rect area = areaAround(disagree, reopen);
    if (!area.empty()) {
        cv::Mat region = mask(area);
        region.setTo(kUndecided, distanceTo(disagree(area)) <= reopen);
    }
    mask.setTo(kMaskKeep, areas.keep);
    mask.setTo(kMaskRemove, areas.remove);
}

} // namespace tessivo

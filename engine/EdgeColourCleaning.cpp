#include "EdgeColourCleaning.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <vector>

namespace {

constexpr int kBlockSize = 128;
// The coarse pass carries colours from well inside the subject across the
// widest feathered band; the fine pass restores local detail.
constexpr std::array<int, 2> kRadii = {40, 4};
constexpr int kReach = kRadii[0] + kRadii[1];

bool hasPartialAlpha(const cv::Mat& alpha) {
    for (int y = 0; y < alpha.rows; ++y) {
        const uchar* row = alpha.ptr<uchar>(y);
        for (int x = 0; x < alpha.cols; ++x)
            if (row[x] != 0 && row[x] != 255)
                return true;
    }
    return false;
}

cv::Mat boxMean(const cv::Mat& m, int radius) {
    cv::Mat out;
    cv::boxFilter(m, out, -1, cv::Size(2 * radius + 1, 2 * radius + 1), cv::Point(-1, -1), true,
                  cv::BORDER_REFLECT);
    return out;
}

void clipToUnit(cv::Mat& m) {
    cv::max(m, 0.0, m);
    cv::min(m, 1.0, m);
}

// One blur-fusion step on float images (colours 0..1, alpha 0..1).
void fuse(const cv::Mat& image, const cv::Mat& alpha, cv::Mat& fg, cv::Mat& bg, int radius) {
    constexpr float kTiny = 1e-5f;
    cv::Mat alpha3, inverse3;
    cv::merge(std::vector<cv::Mat>(3, alpha), alpha3);
    inverse3 = cv::Scalar::all(1.0) - alpha3;
    const cv::Mat alphaMean = boxMean(alpha3, radius) + cv::Scalar::all(kTiny);
    const cv::Mat inverseMean = boxMean(inverse3, radius) + cv::Scalar::all(kTiny);
    const cv::Mat fgBlur = boxMean(fg.mul(alpha3), radius) / alphaMean;
    const cv::Mat bgBlur = boxMean(bg.mul(inverse3), radius) / inverseMean;
    const cv::Mat residual = image - alpha3.mul(fgBlur) - inverse3.mul(bgBlur);
    fg = fgBlur + alpha3.mul(residual);
    bg = bgBlur + inverse3.mul(residual);
    clipToUnit(fg);
    clipToUnit(bg);
}

void cleanBlock(const cv::Mat& rgb, const cv::Mat& alpha, const cv::Rect& block, cv::Mat& out) {
    const cv::Rect whole(0, 0, rgb.cols, rgb.rows);
    const cv::Rect crop = cv::Rect(block.x - kReach, block.y - kReach, block.width + 2 * kReach,
                                   block.height + 2 * kReach) &
                          whole;
    cv::Mat image, a;
    rgb(crop).convertTo(image, CV_32FC3, 1.0 / 255.0);
    alpha(crop).convertTo(a, CV_32F, 1.0 / 255.0);
    cv::Mat fg = image.clone(), bg = image.clone();
    for (const int radius : kRadii)
        fuse(image, a, fg, bg, radius);

    const cv::Point offset = block.tl() - crop.tl();
    for (int y = 0; y < block.height; ++y) {
        const uchar* alphaRow = alpha.ptr<uchar>(block.y + y);
        const cv::Vec3f* fgRow = fg.ptr<cv::Vec3f>(offset.y + y);
        cv::Vec3b* outRow = out.ptr<cv::Vec3b>(block.y + y);
        for (int x = 0; x < block.width; ++x) {
            const uchar value = alphaRow[block.x + x];
            if (value == 0 || value == 255)
                continue;
            const cv::Vec3f& colour = fgRow[offset.x + x];
            outRow[block.x + x] = cv::Vec3b(cv::saturate_cast<uchar>(colour[0] * 255.0f),
                                            cv::saturate_cast<uchar>(colour[1] * 255.0f),
                                            cv::saturate_cast<uchar>(colour[2] * 255.0f));
        }
    }
}

} // namespace

cv::Mat cleanEdgeColours(const cv::Mat& rgb, const cv::Mat& alpha) {
    CV_Assert(rgb.type() == CV_8UC3 && alpha.type() == CV_8UC1 && rgb.size() == alpha.size());
    cv::Mat out = rgb.clone();
    const cv::Rect whole(0, 0, rgb.cols, rgb.rows);
    std::vector<cv::Rect> blocks;
    for (int y = 0; y < rgb.rows; y += kBlockSize)
        for (int x = 0; x < rgb.cols; x += kBlockSize) {
            const cv::Rect block = cv::Rect(x, y, kBlockSize, kBlockSize) & whole;
            if (hasPartialAlpha(alpha(block)))
                blocks.push_back(block);
        }
    // Blocks write disjoint pixels of `out` and read only the inputs.
    cv::parallel_for_(cv::Range(0, int(blocks.size())), [&](const cv::Range& range) {
        for (int i = range.start; i < range.end; ++i)
            cleanBlock(rgb, alpha, blocks[size_t(i)], out);
    });
    return out;
}

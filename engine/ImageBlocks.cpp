/*
 * Cuts an image into a grid and pads rectangles, clipping both to the image so they can index its
 * matrix directly.
 */
#include "ImageBlocks.h"

namespace tessivo {

std::vector<cv::Rect> blocksWhere(const cv::Size& size, int side,
                                  const std::function<bool(const cv::Rect&)>& wanted) {
    const cv::Rect whole(cv::Point(), size);
    std::vector<cv::Rect> blocks;
    for (int y = 0; y < size.height; y += side)
        for (int x = 0; x < size.width; x += side) {
            // Width 100 with side 64 gives blocks 64 and 36 wide.
            const cv::Rect block = cv::Rect(x, y, side, side) & whole;
            if (wanted(block))
                blocks.push_back(block);
        }
    return blocks;
}

bool varies(const cv::Mat& mask, const cv::Rect& area) {
    double low = 0, high = 0;
    // Needs a single-channel mask and an area inside it.
    cv::minMaxLoc(mask(area), &low, &high);
    return low != high;
}

cv::Rect grownWithin(const cv::Rect& r, int by, const cv::Size& size) {
    // Clipping can shift the offset: x 0 grown by 8 stays 0, not -8.
    return cv::Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by) &
           cv::Rect(cv::Point(), size);
}

} // namespace tessivo

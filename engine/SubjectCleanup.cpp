#include "SubjectCleanup.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tessivo {

namespace {

// Connected pieces of the nonzero pixels of `binary`; label 0 is the zero pixels.
struct Pieces {
    cv::Mat labels; // CV_32SC1
    cv::Mat stats;  // CV_32SC1, one row per label
    int count = 0;  // labels, including 0

    Pieces(const cv::Mat& binary, int connectivity) {
        cv::Mat centroids;
        count = cv::connectedComponentsWithStats(binary, labels, stats, centroids, connectivity,
                                                 CV_32S);
    }
    int area(int label) const { return stats.at<int>(label, cv::CC_STAT_AREA); }
    cv::Rect box(int label) const {
        return {stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT)};
    }
};

// Per label, whether any of its pixels is nonzero in `marks`.
std::vector<uchar> labelsUnder(const Pieces& pieces, const cv::Mat& marks) {
    std::vector<uchar> marked(size_t(pieces.count), 0);
    for (int y = 0; y < marks.rows; ++y) {
        const uchar* mark = marks.ptr<uchar>(y);
        const int* label = pieces.labels.ptr<int>(y);
        for (int x = 0; x < marks.cols; ++x)
            if (mark[x])
                marked[size_t(label[x])] = 1;
    }
    marked[0] = 0;
    return marked;
}

// Sets `kept` to `value` over the pieces flagged in `which`.
void setPieces(cv::Mat& kept, const Pieces& pieces, const std::vector<uchar>& which, uchar value) {
    for (int y = 0; y < kept.rows; ++y) {
        uchar* out = kept.ptr<uchar>(y);
        const int* label = pieces.labels.ptr<int>(y);
        for (int x = 0; x < kept.cols; ++x)
            if (which[size_t(label[x])])
                out[x] = value;
    }
}

int largestPiece(const Pieces& pieces) {
    int largest = 1;
    for (int label = 2; label < pieces.count; ++label)
        if (pieces.area(label) > pieces.area(largest))
            largest = label;
    return largest;
}

struct Subject {
    std::vector<uchar> parts; // per label of the kept pieces
    bool marked = false;      // chosen by keep marks rather than by size
    int area = 0;
    int longestSide = 0; // of the longest part
    cv::Rect box;        // around all parts
};

Subject subjectOf(const Pieces& pieces, const cv::Mat& keepMarks) {
    Subject subject;
    subject.parts = labelsUnder(pieces, keepMarks);
    subject.marked =
        std::find(subject.parts.begin(), subject.parts.end(), 1) != subject.parts.end();
    if (!subject.marked)
        subject.parts[size_t(largestPiece(pieces))] = 1;
    for (int label = 1; label < pieces.count; ++label)
        if (subject.parts[size_t(label)]) {
            subject.area += pieces.area(label);
            // The longest side of any one part, not of their union: scattered
            // keep-marked bits must not stretch the reach of "near".
            const cv::Rect box = pieces.box(label);
            subject.longestSide = std::max({subject.longestSide, box.width, box.height});
            subject.box |= box;
        }
    return subject;
}

// Per label, the least distance in pixels from any of its pixels to the
// subject, or the largest float for pieces wholly beyond `reach` of the
// subject's box. Measured on a grid of cells, see kSpeckDistanceCells.
std::vector<float> distancesToSubject(const Pieces& pieces, const Subject& subject, double reach) {
    const int cell = std::max(1, subject.longestSide / kSpeckDistanceCells);
    const int margin = int(std::ceil(reach)) + cell;
    const cv::Rect crop = cv::Rect(subject.box.tl() - cv::Point(margin, margin),
                                   subject.box.size() + cv::Size(2 * margin, 2 * margin)) &
                          cv::Rect(cv::Point(), pieces.labels.size());
    std::vector<int> column(size_t(crop.width));
    for (int x = 0; x < crop.width; ++x)
        column[size_t(x)] = x / cell;

    cv::Mat outside((crop.height + cell - 1) / cell, (crop.width + cell - 1) / cell, CV_8UC1,
                    cv::Scalar(255));
    for (int y = 0; y < crop.height; ++y) {
        const int* label = pieces.labels.ptr<int>(crop.y + y) + crop.x;
        uchar* out = outside.ptr<uchar>(y / cell);
        for (int x = 0; x < crop.width; ++x)
            if (subject.parts[size_t(label[x])])
                out[column[size_t(x)]] = 0;
    }
    cv::Mat distance;
    cv::distanceTransform(outside, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);

    std::vector<float> nearest(size_t(pieces.count), std::numeric_limits<float>::max());
    for (int y = 0; y < crop.height; ++y) {
        const int* label = pieces.labels.ptr<int>(crop.y + y) + crop.x;
        const float* d = distance.ptr<float>(y / cell);
        for (int x = 0; x < crop.width; ++x) {
            float& least = nearest[size_t(label[x])];
            least = std::min(least, d[column[size_t(x)]] * float(cell));
        }
    }
    return nearest;
}

// Per label, whether the piece is a speck to drop.
std::vector<uchar> specks(const Pieces& pieces, const Subject& subject) {
    const double speckArea = kSpeckAreaFraction * subject.area;
    std::vector<uchar> drop(size_t(pieces.count), 0);
    std::vector<uchar> byDistance(size_t(pieces.count), 0);
    bool anyByDistance = false;
    for (int label = 1; label < pieces.count; ++label) {
        if (subject.parts[size_t(label)])
            continue;
        // With keep marks the user has said what the subject is, so a piece
        // goes when it is small or far; without, only a small far speck goes.
        const bool small = pieces.area(label) < speckArea;
        if (subject.marked && small) {
            drop[size_t(label)] = 1;
        } else if (subject.marked || small) {
            byDistance[size_t(label)] = 1;
            anyByDistance = true;
        }
    }
    if (!anyByDistance)
        return drop;
    const double farDistance = kSpeckDistanceFraction * subject.longestSide;
    const std::vector<float> distance = distancesToSubject(pieces, subject, farDistance);
    for (int label = 1; label < pieces.count; ++label)
        if (byDistance[size_t(label)])
            drop[size_t(label)] = distance[size_t(label)] > farDistance;
    return drop;
}

// The box around the pieces not flagged in `dropped`.
cv::Rect boxOfTheRest(const Pieces& pieces, const std::vector<uchar>& dropped) {
    cv::Rect box;
    for (int label = 1; label < pieces.count; ++label)
        if (!dropped[size_t(label)])
            box |= pieces.box(label);
    return box;
}

bool touchesBorder(const cv::Rect& box, const cv::Size& size) {
    return box.x == 0 || box.y == 0 || box.br().x == size.width || box.br().y == size.height;
}

// `kept` and `removeMarks` are views of the box around every kept pixel: a
// gap that reaches its border reaches the open background, as beyond it
// nothing is kept.
void fillHoles(cv::Mat kept, const cv::Mat& removeMarks, int subjectArea) {
    const double areaBound = kHoleAreaFraction * subjectArea;
    if (areaBound <= 1)
        return;
    const Pieces gaps(kept == 0, 4);
    const std::vector<uchar> marked = labelsUnder(gaps, removeMarks);
    std::vector<uchar> fill(size_t(gaps.count), 0);
    for (int label = 1; label < gaps.count; ++label) {
        const int area = gaps.area(label);
        fill[size_t(label)] = area < areaBound && area <= kHoleMaxPixels &&
                              !marked[size_t(label)] &&
                              !touchesBorder(gaps.box(label), kept.size());
    }
    setPieces(kept, gaps, fill, 255);
}

} // namespace

void cleanUpSubject(cv::Mat& kept, const cv::Mat& keepMarks, const cv::Mat& removeMarks) {
    CV_Assert(kept.type() == CV_8UC1 && keepMarks.type() == CV_8UC1 &&
              removeMarks.type() == CV_8UC1);
    CV_Assert(keepMarks.size() == kept.size() && removeMarks.size() == kept.size());
    if (kept.empty())
        return;
    kept.setTo(255, keepMarks);
    kept.setTo(0, removeMarks);
    const Pieces pieces(kept, 8);
    if (pieces.count <= 1)
        return; // nothing kept: no specks and nothing to enclose a hole
    const Subject subject = subjectOf(pieces, keepMarks);
    const std::vector<uchar> dropped = specks(pieces, subject);
    setPieces(kept, pieces, dropped, 0);
    // After the specks, so that holes are measured against the subject alone.
    const cv::Rect box = boxOfTheRest(pieces, dropped);
    fillHoles(kept(box), removeMarks(box), subject.area);
}

} // namespace tessivo

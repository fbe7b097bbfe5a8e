/*
 * Checks how keep, remove and detail marks are scaled, grown, applied to a mask and converted to
 * and from a coloured image. The marks are single-channel matrices in which nonzero means marked.
 * Most cases draw thin lines or small squares at known coordinates and then probe pixels on either
 * side of the expected border. OpenCV sizes and rectangles put x first, while at() takes the row
 * first, so the two orders alternate throughout.
 */
#include "MarkedAreas.h"

#include "ImageOpenCV.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace tessivo {

namespace {

// The detail matrix is left empty rather than zeroed; a test that needs it allocates it itself.
MarkedAreas blankAreas(const cv::Size& size) {
    return {cv::Mat::zeros(size, CV_8UC1), cv::Mat::zeros(size, CV_8UC1), cv::Mat()};
}

} // namespace

TEST(MarkedAreas, AOnePixelStrokeSurvivesAReductionAndAClashMarksNeither) {
    MarkedAreas areas = blankAreas({400, 300});
    areas.keep.row(100).setTo(255);   // one pixel wide, across
    areas.remove.col(205).setTo(255); // crosses it
    const MarkedAreas reduced = reducedAreas(areas, {40, 30});
    // The reduction is tenfold, so row 100 becomes row 10 and column 205 becomes column 20. Of the
    // 40 pixels in the row, the crossing is cleared, which leaves 39; the column likewise keeps 29
    // of 30.
    EXPECT_EQ(cv::countNonZero(reduced.keep.row(10)), 39);
    EXPECT_EQ(reduced.keep.at<uchar>(10, 20), 0);
    EXPECT_EQ(reduced.remove.at<uchar>(10, 20), 0);
    EXPECT_EQ(cv::countNonZero(reduced.remove.col(20)), 29);
    EXPECT_EQ(cv::countNonZero(reduced.keep & reduced.remove), 0);
}

TEST(MarkedAreas, GrowthLeavesTheMiddleOfANarrowGapOpen) {
    MarkedAreas areas = blankAreas({100, 20});
    areas.keep.col(40).setTo(255);
    areas.remove.col(46).setTo(255);
    const MarkedAreas grown = grownAreas(areas, 5);
    // Growing by 5 unopposed would cover columns 35 to 45 and 41 to 51, which overlap. Outward the
    // full reach is expected, to 35 and 51, but inward keep stops at 41 and remove at 45.
    const struct {
        int column;
        bool keep, remove;
    } expected[] = {{34, false, false}, {35, true, false}, {41, true, false}, {42, false, false},
                    {44, false, false}, {45, false, true}, {51, false, true}, {52, false, false}};
    for (const auto& e : expected) {
        EXPECT_EQ(grown.keep.at<uchar>(10, e.column) != 0, e.keep) << e.column;
        EXPECT_EQ(grown.remove.at<uchar>(10, e.column) != 0, e.remove) << e.column;
    }
}

// Where the mask goes against a mark, its surroundings are decided again;
// where it agrees, nothing but the mark itself changes.
TEST(MarkedAreas, AMaskFollowsItsMarksAndReopensWhereItDisagreed) {
    cv::Mat mask(60, 100, CV_8UC1, cv::Scalar(kMaskRemove));
    mask(cv::Rect(50, 0, 50, 60)).setTo(kMaskKeep);
    MarkedAreas areas = blankAreas(mask.size());
    areas.keep(cv::Rect(20, 30, 2, 2)).setTo(255);   // on removed pixels
    areas.remove(cv::Rect(10, 10, 2, 2)).setTo(255); // agrees
    followMarks(mask, areas, 4);
    EXPECT_EQ(mask.at<uchar>(30, 20), kMaskKeep);
    // The mark covers columns 20 and 21, so a reach of 4 reopens up to column 25 and leaves 26
    // decided.
    EXPECT_EQ(mask.at<uchar>(30, 25), 128);
    EXPECT_EQ(mask.at<uchar>(30, 26), kMaskRemove);
    EXPECT_EQ(mask.at<uchar>(10, 10), kMaskRemove);
    // Two columns from the agreeing mark, well within the reach of 4, yet not reopened.
    EXPECT_EQ(mask.at<uchar>(10, 13), kMaskRemove);
    // The square spans columns 14 to 27 and rows 24 to 37, two pixels beyond the reach on each
    // side. Equal counts mean that nothing outside it was reopened.
    EXPECT_EQ(cv::countNonZero(mask == 128),
              cv::countNonZero(mask(cv::Rect(14, 24, 14, 14)) == 128));
}

TEST(MarkedAreas, MarksReadBackFromTheirImage) {
    MarkedAreas areas = blankAreas({30, 20});
    // The three squares do not overlap, since a pixel of the image has one colour and can carry
    // one kind of mark.
    areas.keep(cv::Rect(2, 2, 5, 5)).setTo(255);
    areas.remove(cv::Rect(20, 10, 5, 5)).setTo(255);
    areas.detail = cv::Mat::zeros(20, 30, CV_8UC1);
    areas.detail(cv::Rect(10, 2, 5, 5)).setTo(255);
    const MarkedAreas read = markedAreas(marksImage(areas));
    EXPECT_EQ(cv::countNonZero(read.keep != areas.keep), 0);
    EXPECT_EQ(cv::countNonZero(read.remove != areas.remove), 0);
    EXPECT_EQ(cv::countNonZero(read.detail != areas.detail), 0);
}

TEST(MarkedAreas, EachColourOfAMarksImageIsOneKind) {
    const struct {
        QColor colour;
        bool keep, remove, detail;
    } cases[] = {
        {QColor(0, 255, 0), true, false, false},   {QColor(255, 0, 0), false, true, false},
        {QColor(0, 0, 255), false, false, true},   {QColor(0, 100, 200), false, false, true},
        {QColor(200, 0, 255), false, false, true}, {QColor(255, 255, 0), false, false, false},
        {QColor(40, 40, 40), false, false, false}, {QColor(0, 0, 0, 0), false, false, false},
    };
    // One pixel per case; naming the colour in the message identifies the failing row.
    for (const auto& c : cases) {
        QImage marks(1, 1, QImage::Format_RGBA8888);
        marks.setPixelColor(0, 0, c.colour);
        const MarkedAreas read = markedAreas(marks);
        EXPECT_EQ(read.keep.at<uchar>(0, 0) != 0, c.keep) << c.colour.name().toStdString();
        EXPECT_EQ(read.remove.at<uchar>(0, 0) != 0, c.remove) << c.colour.name().toStdString();
        EXPECT_EQ(read.detail.at<uchar>(0, 0) != 0, c.detail) << c.colour.name().toStdString();
    }
}

} // namespace tessivo

#include "GrabCutSegmenter.h"

#include "TestImages.h"

#include <QPainter>
#include <QPainterPath>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace tessivo {

namespace {

using Bytes = std::array<uchar, 4>; // R, G, B, A as stored (premultiplied)

constexpr Bytes kRemove{204, 0, 0, 255};
constexpr Bytes kKeep{0, 204, 0, 255};

// A transparent marks image with the first `count` pixels (row-major) set to `bytes`.
QImage marksWith(const QSize& size, std::initializer_list<std::pair<Bytes, int>> runs) {
    QImage marks(size, QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    int offset = 0;
    for (const auto& [bytes, count] : runs) {
        for (int i = 0; i < count; ++i, ++offset) {
            uchar* px = marks.scanLine(offset / size.width()) + 4 * (offset % size.width());
            std::copy(bytes.begin(), bytes.end(), px);
        }
    }
    return marks;
}

std::map<int, int> histogram(const cv::Mat& labels) {
    std::map<int, int> counts;
    for (int y = 0; y < labels.rows; ++y)
        for (int x = 0; x < labels.cols; ++x)
            ++counts[labels.at<uchar>(y, x)];
    return counts;
}

// A striped warm disc with a purple cap on a background that is blue on the left and olive on
// the right; `truth` receives the disc (Grayscale8, 0 inside).
QImage twoToneScene(const QSize& size, QImage* truth) {
    QImage photo(size, QImage::Format_RGBA8888_Premultiplied);
    *truth = QImage(size, QImage::Format_Grayscale8);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double r = size.height() * 0.3;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool inside = QLineF(c, QPointF(x + 0.5, y + 0.5)).length() <= r;
            const int grain = (x * 7 + y * 13) % 11 - 5;
            QColor colour =
                x < size.width() / 2 ? QColor(40, 70 + grain, 170) : QColor(150 + grain, 150, 70);
            if (inside) // striped, with a purple cap no keep stroke touches
                colour = y > c.y() + r * 0.55    ? QColor(110, 40, 120 + grain)
                         : ((x / 5 + y / 7) % 2) ? QColor(220, 120 + grain, 40)
                                                 : QColor(200, 160, 90 + grain);
            photo.setPixelColor(x, y, colour);
            truth->scanLine(y)[x] = inside ? 0 : 255;
        }
    return photo;
}

enum class Layout { BothSidesOpen, RemoveOnly, KeepOnly, LassoRing, AllRemove };

// Marks as the brushes paint them on twoToneScene.
QImage layoutMarks(const QSize& size, Layout layout) {
    QImage marks(size, QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor keep(0, 204, 0), remove(204, 0, 0);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double r = size.height() * 0.3;
    auto pen = [](const QColor& colour, double width) {
        return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    };
    if (layout != Layout::RemoveOnly && layout != Layout::AllRemove) {
        painter.setPen(pen(keep, 4));
        painter.drawLine(c - QPointF(r * 0.5, r * 0.2), c + QPointF(r * 0.5, r * 0.2));
    }
    switch (layout) {
    case Layout::BothSidesOpen: // the olive side stays unpainted
        painter.setPen(pen(remove, 4));
        painter.drawLine(QPointF(8, 10), QPointF(14, size.height() - 10));
        break;
    case Layout::RemoveOnly:
        painter.setPen(pen(remove, 4));
        painter.drawRect(QRectF(5, 5, size.width() - 10, size.height() - 10));
        break;
    case Layout::LassoRing: {
        QPainterPath outside;
        outside.addRect(QRectF(QPointF(0, 0), QSizeF(size)));
        outside.addEllipse(c, r + 6, r + 6);
        painter.fillPath(outside, remove);
        break;
    }
    case Layout::AllRemove:
        marks.fill(remove);
        break;
    case Layout::KeepOnly: // with nothing to compare, the cap needs its own stroke
        painter.drawLine(c + QPointF(-r * 0.3, r * 0.75), c + QPointF(r * 0.3, r * 0.75));
        break;
    }
    return marks;
}

// The subject a GrabCut result keeps, as a grey mask (0 kept).
QImage keptSubject(const cv::Mat& result) {
    cv::Mat grey;
    cv::extractChannel(result, grey, 0);
    return QImage(grey.data, grey.cols, grey.rows, int(grey.step), QImage::Format_Grayscale8)
        .copy();
}

} // namespace

TEST(GrabCutSegmentation, UnmarkedPixelsFollowTheLayoutOfTheMarks) {
    const QSize size(120, 90);
    QImage truth;
    const QImage photo = twoToneScene(size, &truth);
    QImage nothing(size, QImage::Format_Grayscale8);
    nothing.fill(255);
    const struct {
        const char* name;
        Layout layout;
        const QImage& expected;
    } cases[] = {
        {"strokes on both sides, olive background unpainted", Layout::BothSidesOpen, truth},
        {"remove frame only", Layout::RemoveOnly, truth},
        {"keep strokes only", Layout::KeepOnly, truth},
        {"remove colour outside a ring", Layout::LassoRing, truth},
        {"remove colour everywhere", Layout::AllRemove, nothing},
    };
    for (const auto& c : cases) {
        const cv::Mat result = GrabCutSegmenter().segment(photo, layoutMarks(size, c.layout), 5);
        ASSERT_FALSE(result.empty()) << c.name;
        EXPECT_GE(TestImages::maskIoU(keptSubject(result), c.expected), 0.9) << c.name;
    }
}

// Unmarked pixels within reach of keep marks alone are probably kept, the
// rest probably removed.
constexpr int kByReach = -1;
// Each unmarked pixel probably goes with the nearer mark, within the reach of keep marks.
constexpr int kByNearerMark = -2;

struct MarksCase {
    const char* name;
    QSize size;
    std::initializer_list<std::pair<Bytes, int>> runs;
    bool usable;
    int unmarkedLabel; // what unmarked pixels become when usable
};

TEST(GrabCutMarks, UsabilityRulesAndUnmarkedLabels) {
    const MarksCase cases[] = {
        {"five remove pixels only", {50, 40}, {{kRemove, 5}}, true, cv::GC_PR_FGD},
        {"four remove, many keep", {50, 40}, {{kRemove, 4}, {kKeep, 1000}}, true, kByNearerMark},
        {"four keep, many remove", {50, 40}, {{kRemove, 1000}, {kKeep, 4}}, true, kByNearerMark},
        {"keep only", {50, 40}, {{kKeep, 5}}, true, kByReach},
        {"nothing marked", {50, 40}, {}, false, 0},
        {"keep all but 40", {100, 100}, {{kKeep, 9960}}, false, 0},
        {"keep all but 41", {100, 100}, {{kKeep, 9959}}, true, cv::GC_PR_FGD},
    };
    for (const MarksCase& c : cases) {
        GrabCutSegmenter segmenter;
        const cv::Mat labels = segmenter.labelsFromMarks(marksWith(c.size, c.runs));
        ASSERT_EQ(!labels.empty(), c.usable) << c.name;
        if (!c.usable)
            continue;
        auto counts = histogram(labels);
        int marked = 0;
        for (const auto& run : c.runs)
            marked += run.second;
        const int unmarked = c.size.width() * c.size.height() - marked;
        if (c.unmarkedLabel == kByNearerMark) {
            EXPECT_EQ(counts[cv::GC_PR_FGD] + counts[cv::GC_PR_BGD], unmarked) << c.name;
            continue;
        }
        if (c.unmarkedLabel != kByReach) {
            EXPECT_EQ(counts[c.unmarkedLabel], unmarked) << c.name;
            continue;
        }
        // The five keep pixels open the first row: the reach is a tenth of the diagonal.
        const int reach = int(0.1 * std::hypot(c.size.width(), c.size.height()));
        EXPECT_GT(counts[cv::GC_PR_FGD], reach * reach) << c.name;
        EXPECT_LT(counts[cv::GC_PR_FGD], 6 * reach * reach) << c.name;
        EXPECT_EQ(counts[cv::GC_PR_FGD] + counts[cv::GC_PR_BGD], unmarked) << c.name;
    }
}

// Inside a lasso with one short keep stroke most of the subject is nearer
// the lasso: only a band along it starts as probably removed.
TEST(GrabCutMarks, InsideALassoOnlyABandAlongItStartsRemoved) {
    QImage marks(100, 100, QImage::Format_ARGB32_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    QPainterPath outside;
    outside.addRect(marks.rect());
    outside.addEllipse(QPointF(50, 50), 40, 40);
    painter.fillPath(outside, QColor(204, 0, 0));
    painter.fillRect(QRect(48, 48, 4, 4), QColor(0, 204, 0));
    painter.end();
    const cv::Mat labels = GrabCutSegmenter().labelsFromMarks(marks);
    ASSERT_FALSE(labels.empty());
    const struct {
        int x;
        uchar label;
    } cases[] = {{13, cv::GC_PR_BGD}, {25, cv::GC_PR_FGD}, {40, cv::GC_PR_FGD}};
    for (const auto& c : cases)
        EXPECT_EQ(labels.at<uchar>(50, c.x), c.label) << c.x;
}

struct TinyMarksCase {
    const char* name;
    bool keepDot, removeDot;      // one pixel each, in the subject and in the background
    bool keepStroke, removeFrame; // the usual strokes beside them
};

// A mark of one pixel is honoured, alone or beside others, whether or not a
// side has enough pixels for GrabCut's colour models.
TEST(GrabCutMarks, OnePixelMarksAreObeyed) {
    const TinyMarksCase cases[] = {
        {"a keep pixel", true, false, false, false},
        {"a remove pixel", false, true, false, false},
        {"one pixel of each", true, true, false, false},
        {"a remove pixel beside a keep stroke", false, true, true, false},
        {"a keep pixel inside a remove frame", true, false, false, true},
    };
    const QSize size(120, 90);
    QImage truth;
    const QImage photo = TestImages::discScene(size, &truth);
    const QPoint inSubject(60, 36), inBackground(22, 45);
    ASSERT_EQ(truth.pixelColor(inSubject), QColor(Qt::black));
    ASSERT_EQ(truth.pixelColor(inBackground), QColor(Qt::white));
    const QColor keep(0, 204, 0), remove(204, 0, 0);
    for (const TinyMarksCase& c : cases) {
        QImage marks(size, QImage::Format_RGBA8888_Premultiplied);
        marks.fill(Qt::transparent);
        QPainter painter(&marks);
        if (c.keepStroke)
            painter.fillRect(QRect(45, 44, 30, 3), keep);
        if (c.removeFrame) {
            painter.setPen(QPen(remove, 3));
            painter.drawRect(QRect(5, 5, 110, 80));
        }
        painter.end();
        if (c.keepDot)
            marks.setPixelColor(inSubject, keep);
        if (c.removeDot)
            marks.setPixelColor(inBackground, remove);

        const cv::Mat result = GrabCutSegmenter().segment(photo, marks, 5);
        ASSERT_FALSE(result.empty()) << c.name;
        const QImage kept = keptSubject(result);
        if (c.keepDot) {
            EXPECT_EQ(kept.pixelColor(inSubject), QColor(Qt::black)) << c.name;
        }
        if (c.removeDot) {
            EXPECT_EQ(kept.pixelColor(inBackground), QColor(Qt::white)) << c.name;
        }
        if (c.keepStroke || c.removeFrame) {
            EXPECT_GE(TestImages::maskIoU(kept, truth), 0.9) << c.name;
        }
    }
}

TEST(GrabCutMarks, PixelClassesInColourAndBlackAndWhiteModes) {
    // Unmarked pixels get one of the probable labels, which one depends on the layout.
    constexpr int kUnmarked = -1;
    struct {
        Bytes bytes;
        bool blackAndWhite;
        int label;
    } cases[] = {
        {{120, 60, 0, 255}, false, kUnmarked}, // red above green
        {{0, 1, 0, 1}, false, cv::GC_FGD},     // faint antialiased keep edge
        {{1, 0, 0, 1}, false, cv::GC_BGD},     // faint antialiased remove edge
        {{0, 0, 0, 0}, true, cv::GC_FGD},      // transparent reads as black
        {{128, 128, 128, 255}, true, kUnmarked}, {{255, 255, 255, 255}, true, cv::GC_BGD},
    };
    for (const auto& c : cases) {
        // Five of the pixel under test, plus enough of the other kinds to be usable.
        GrabCutSegmenter segmenter;
        segmenter.setBlackAndWhiteMask(c.blackAndWhite);
        const Bytes remove = c.blackAndWhite ? Bytes{255, 255, 255, 255} : kRemove;
        const Bytes keep = c.blackAndWhite ? Bytes{0, 0, 0, 255} : kKeep;
        const Bytes filler = c.blackAndWhite ? Bytes{128, 128, 128, 255} : Bytes{0, 0, 0, 0};
        const QImage marks =
            marksWith({20, 20}, {{c.bytes, 1}, {remove, 10}, {keep, 10}, {filler, 379}});
        const cv::Mat labels = segmenter.labelsFromMarks(marks);
        ASSERT_FALSE(labels.empty());
        const int label = labels.at<uchar>(0, 0);
        const bool probable = label == cv::GC_PR_FGD || label == cv::GC_PR_BGD;
        EXPECT_TRUE(c.label == kUnmarked ? probable : label == c.label)
            << label << " for " << int(c.bytes[0]) << "," << int(c.bytes[1]) << " bw "
            << c.blackAndWhite;
    }
}

TEST(GrabCutSegmentation, SegmentsASceneIntoTwoBytePatterns) {
    QImage truth;
    const QImage photo = TestImages::discScene({160, 120}, &truth);
    GrabCutSegmenter segmenter;
    const cv::Mat result = segmenter.segment(photo, TestImages::discSceneMarks({160, 120}), 5);
    ASSERT_EQ(result.type(), CV_8UC4);
    ASSERT_EQ(result.size(), cv::Size(160, 120));
    for (int y = 0; y < result.rows; ++y)
        for (int x = 0; x < result.cols; ++x) {
            const cv::Vec4b px = result.at<cv::Vec4b>(y, x);
            ASSERT_TRUE(px == cv::Vec4b(0, 0, 0, 255) || px == cv::Vec4b(255, 255, 255, 255));
        }
    cv::Mat grey;
    cv::extractChannel(result, grey, 0);
    const QImage mask(grey.data, grey.cols, grey.rows, int(grey.step), QImage::Format_Grayscale8);
    EXPECT_GE(TestImages::maskIoU(mask, truth), 0.97);
}

TEST(GrabCutSegmentation, UnusableOrOneSidedMarksGiveNoResultInsteadOfAborting) {
    const QImage photo = TestImages::discScene({60, 40});
    EXPECT_TRUE(GrabCutSegmenter().segment(photo, marksWith({60, 40}, {}), 5).empty());
    // Marks of another size than the photo are not usable either.
    EXPECT_TRUE(GrabCutSegmenter()
                    .segment(photo, marksWith({30, 20}, {{kRemove, 50}, {kKeep, 50}}), 5)
                    .empty());
    EXPECT_TRUE(GrabCutSegmenter().segment(QImage(), QImage(), 5).empty());
}

// Tiles run on whichever pool thread is free, each with its own generator
// state: the cut-out must not depend on it.
TEST(GrabCutSegmentation, EqualInputsGiveEqualResultsWhateverTheThreadRanBefore) {
    // A patchwork of many colours: five colour clusters per side can be
    // fitted to it in many ways, so k-means' start decides.
    QImage photo(96, 72, QImage::Format_RGBA8888_Premultiplied);
    uint32_t state = 12345;
    QPainter patches(&photo);
    for (int y = 0; y < photo.height(); y += 6)
        for (int x = 0; x < photo.width(); x += 6) {
            state = state * 1664525u + 1013904223u;
            patches.fillRect(QRect(x, y, 6, 6), QColor::fromRgb(state >> 8 | 0xff000000u));
        }
    patches.end();
    QImage marks(photo.size(), QImage::Format_RGBA8888_Premultiplied);
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.fillRect(QRect(40, 30, 16, 12), QColor(0, 204, 0));
    painter.fillRect(QRect(0, 0, 96, 6), QColor(204, 0, 0));
    painter.end();

    std::vector<cv::Mat> results;
    for (const uint64_t earlier : {1ull, 987654321ull, 42ull}) {
        cv::theRNG().state = earlier;
        results.push_back(GrabCutSegmenter().segment(photo, marks, 5));
        ASSERT_FALSE(results.back().empty());
    }
    for (size_t i = 1; i < results.size(); ++i)
        EXPECT_EQ(cv::norm(results[i], results[0], cv::NORM_L1), 0.0) << i;
}

// Edge tiles arrive as an enlarged first-pass mask: black kept, white
// removed, a grey band along the outline left to decide at full size.
TEST(GrabCutSegmentation, ABlackAndWhiteMaskIsDecidedAlongItsGreyBand) {
    struct Case {
        const char* name;
        int hairline;     // length of a one-pixel-wide subject; 0: the scene's own disc
        int inner, outer; // how far the band reaches into and out of the subject
    };
    const Case cases[] = {
        // Off-centre, as when the first pass misplaced the outline: the
        // nearer side alone would cut well inside the disc.
        {"a disc with a misplaced band", 0, 24, 6},
        // Too thin to survive the reduced copy the colour models are learnt on.
        {"a hairline", 40, 0, 0},
    };
    const QSize size(640, 480);
    for (const Case& c : cases) {
        QImage truth;
        const QImage photo = twoToneScene(size, &truth);
        cv::Mat inside(size.height(), size.width(), CV_8UC1, cv::Scalar(0));
        if (c.hairline > 0)
            inside(cv::Rect(323, 200, 1, c.hairline)).setTo(255);
        else
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    inside.at<uchar>(y, x) = truth.constScanLine(y)[x] == 0 ? 255 : 0;
        auto disc = [](int r) {
            return cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * r + 1, 2 * r + 1));
        };
        cv::Mat kept, reached;
        cv::erode(inside, kept, disc(c.inner));
        cv::dilate(inside, reached, disc(c.outer));
        QImage mask(size, QImage::Format_Grayscale8);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                mask.scanLine(y)[x] =
                    kept.at<uchar>(y, x) ? 0 : (reached.at<uchar>(y, x) ? 128 : 255);

        GrabCutSegmenter segmenter;
        segmenter.setBlackAndWhiteMask(true);
        const cv::Mat result = segmenter.segment(photo, mask, 5);
        ASSERT_FALSE(result.empty()) << c.name;
        const QImage subject = keptSubject(result);
        if (c.hairline == 0) {
            EXPECT_GE(TestImages::maskIoU(subject, truth), 0.99) << c.name;
        }
        // Outside the band the mask had decided already.
        int changed = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (kept.at<uchar>(y, x) || !reached.at<uchar>(y, x))
                    changed += (subject.constScanLine(y)[x] == 0) != bool(kept.at<uchar>(y, x));
        EXPECT_EQ(changed, 0) << c.name;
    }
}

} // namespace tessivo

/*
 * Checks how strokes painted on the photo turn into the marks image that the segmenter reads.
 * Tests paint through the fixture or straight through the view, fetch the marks as premultiplied
 * RGBA bytes and examine pixels, coverage or labels. Other tests compare partial redraws and
 * repaint requests with the full marks image, and follow undo and redo through to the eraser's
 * enabled state. Rows count from the image's top throughout.
 */
#include "CanvasDocumentFixture.h"

#include "GrabCutSegmenter.h"

#include <QPainter>
#include <QSignalSpy>

#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessivo {

using Strokes = CanvasDocumentTest;

namespace {

using Bytes = std::array<uchar, 4>; // R, G, B, A as stored (premultiplied)

constexpr Bytes kRemove{204, 0, 0, 255};
constexpr Bytes kKeep{0, 204, 0, 255};
constexpr Bytes kNothing{0, 0, 0, 0};

// The marks pixel under an image point.
Bytes bytesAt(const QImage& marks, const QPointF& imagePoint) {
    // There is no bounds check, so the point has to lie inside the image. Each pixel takes four
    // bytes.
    const uchar* px =
        marks.constScanLine(int(std::floor(imagePoint.y()))) + 4 * int(std::floor(imagePoint.x()));
    return {px[0], px[1], px[2], px[3]};
}

const std::vector<QPointF> kLine{{20, 40}, {70, 42}, {120, 40}};
// The line passes through (70, 42), so this point is one pixel off its centre and well inside even
// the 10-pixel strokes, away from their soft edges.
const QPointF kOnLine(70, 41);

struct PaintedStroke {
    int32_t brushType;
    double thickness;
};

} // namespace

TEST_F(Strokes, LaterStrokesPaintOverEarlierOnesInTheMarksImage) {
    // Strokes are painted in list order. The erasing strokes are 16 wide, at least as wide as what
    // they cover, so no rim of the earlier stroke is left at the probe.
    const struct {
        const char* name;
        std::vector<PaintedStroke> strokes;
        Bytes expected;
    } cases[] = {
        {"keep", {{Stroke::Keep, 10}}, kKeep},
        {"remove", {{Stroke::Remove, 10}}, kRemove},
        {"erase over keep", {{Stroke::Keep, 10}, {Stroke::Erase, 16}}, kNothing},
        {"remove over keep", {{Stroke::Keep, 10}, {Stroke::Remove, 10}}, kRemove},
        {"keep over erased remove",
         {{Stroke::Remove, 16}, {Stroke::Erase, 16}, {Stroke::Keep, 10}},
         kKeep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.setOriginalImage(photo);
        for (const PaintedStroke& stroke : c.strokes)
            draw(stroke.brushType, kLine, stroke.thickness);
        const QImage marks = view.image();
        ASSERT_EQ(marks.size(), photo.size());
        EXPECT_EQ(bytesAt(marks, kOnLine), c.expected);
    }
}

TEST_F(Strokes, AntialiasedEdgesReadAsTheBrushThatPaintedThem) {
    // The Keep stroke stays left of x 300 (250.6 + 4.5 = 255.1) and the Remove stroke right of it
    // (350.4 - 4.5 = 345.9), so the column alone tells which brush a pixel belongs to.
    draw(Stroke::Keep, {{50.3, 60.7}, {150.2, 200.9}, {250.6, 330.2}}, 9);
    draw(Stroke::Remove, {{350.4, 70.1}, {460.7, 250.3}, {560.8, 310.9}}, 9);
    const QImage marks = view.image();
    const cv::Mat labels = GrabCutSegmenter().labelsFromMarks(marks);
    ASSERT_FALSE(labels.empty());

    int partial = 0, misread = 0;
    for (int y = 0; y < marks.height(); ++y) {
        const uchar* px = marks.constScanLine(y);
        for (int x = 0; x < marks.width(); ++x) {
            const uchar alpha = px[4 * x + 3];
            const int label = labels.at<uchar>(y, x);
            const int own = x < 300 ? cv::GC_FGD : cv::GC_BGD;
            const int other = x < 300 ? cv::GC_BGD : cv::GC_FGD;
            partial += alpha > 0 && alpha < 255;
            // The faintest fringe may read as unmarked, never as the other brush.
            if (alpha == 0 ? (label == cv::GC_FGD || label == cv::GC_BGD)
                           : (label == other || (alpha >= 3 && label != own)))
                ++misread;
        }
    }
    // Without enough half-covered pixels, a misread count of zero would say nothing about soft
    // edges.
    EXPECT_GT(partial, 100);
    EXPECT_EQ(misread, 0);
}

TEST_F(Strokes, AClickPaintsADotOfTheBrushDiameter) {
    const QPointF click(300, 200);
    const struct {
        const char* name;
        int pointsAfterMouseDown;
    } cases[] = {{"mouse-down alone", 0},
                 {"mouse-down with its own point", 1},
                 {"repeated drag events in place", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        document.setOriginalImage(photo);
        view.setBrushType(Stroke::Keep);
        view.setThickness(20);
        // The stroke is started and extended on the view directly, so each case controls exactly
        // how many points follow the mouse-down.
        view.startStroke(click);
        for (int i = 0; i < c.pointsAfterMouseDown; ++i)
            view.extendStroke(click);

        const QImage marks = view.image();
        double area = 0, sumX = 0, sumY = 0;
        for (int y = 0; y < marks.height(); ++y) {
            const uchar* px = marks.constScanLine(y);
            for (int x = 0; x < marks.width(); ++x) {
                // Alpha serves as the covered share of a pixel, so the sum is the dot's area. A
                // dot 20 wide covers about 314 pixels, and 2 * sqrt(314 / pi) gives 20 back.
                // Adding 0.5 weighs each pixel at its centre, which puts the centroid in image
                // coordinates.
                const double coverage = px[4 * x + 3] / 255.0;
                area += coverage;
                sumX += coverage * (x + 0.5);
                sumY += coverage * (y + 0.5);
            }
        }
        EXPECT_NEAR(2 * std::sqrt(area / std::numbers::pi), 20.0, 0.5);
        EXPECT_NEAR(sumX / area, click.x(), 0.1);
        EXPECT_NEAR(sumY / area, click.y(), 0.1);
        EXPECT_EQ(bytesAt(marks, click), kKeep);
    }
}

TEST_F(Strokes, AStrokeNearTheImagesBottomLandsInTheBottomRows) {
    draw(Stroke::Keep, {{100, 397}, {500, 397}}, 4);
    const QImage marks = view.image();

    // These starting values lie outside the image, so if nothing was painted both checks below
    // fail.
    int top = marks.height(), bottom = -1;
    for (int y = 0; y < marks.height(); ++y) {
        const uchar* px = marks.constScanLine(y);
        for (int x = 0; x < marks.width(); ++x) {
            if (px[4 * x + 3]) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Image y 395 .. 399 are the rows H - 5 .. H - 2.
    EXPECT_EQ(top, marks.height() - 5);
    EXPECT_EQ(bottom, marks.height() - 2);
}

TEST_F(Strokes, RedrawingPartOfTheOverlayMatchesTheMarksImageThere) {
    // The pen reaches into the rectangle although the line stays outside it.
    draw(Stroke::Keep, {{0, 55}, {100, 55}}, 20);
    draw(Stroke::Remove, {{400, 300}, {500, 300}}, 20);
    const QImage marks = view.image();
    const QRectF area(0, 0, 50, 50);
    const QRect rows = area.toRect();
    ASSERT_EQ(bytesAt(marks, {10, 48}), kKeep);

    QImage layer(photo.size(), QImage::Format_RGBA8888_Premultiplied);
    // Starting from opaque white shows whether drawRect replaces what was there: pixels that are
    // transparent in the marks must end up transparent here too.
    layer.fill(Qt::white);
    {
        QPainter painter(&layer);
        view.drawRect(painter, area);
    }

    EXPECT_EQ(layer.copy(rows), marks.copy(rows));
    QImage outside = layer;
    {
        // Whitening the redrawn rectangle leaves any pixel drawn outside it as the one difference
        // from a plain white image.
        QPainter painter(&outside);
        painter.fillRect(rows, Qt::white);
    }
    QImage white(photo.size(), QImage::Format_RGBA8888_Premultiplied);
    white.fill(Qt::white);
    EXPECT_EQ(outside, white);
}

TEST_F(Strokes, EveryDragAsksToRepaintAllItChanged) {
    QSignalSpy repaints(&view, &StrokeLayer::needsDisplay);
    draw(Stroke::Remove, {{100, 100}}, 30);
    const std::vector<QPointF> drags{{160, 130}, {161, 200}, {90, 210}, {300, 20}};
    for (const QPointF& point : drags) {
        const QImage before = view.image();
        // Cleared before each drag, so that an earlier request cannot account for a change made by
        // this one.
        repaints.clear();
        view.extendStroke(point);
        const QImage after = view.image();

        // This grows into the bounding box of all requests for the drag, so a changed pixel in a
        // gap between two requests counts as asked for.
        QRectF requested;
        for (const auto& signal : repaints)
            requested |= signal.at(0).toRectF();
        int outside = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QPointF pixelCentre(x + 0.5, y + 0.5);
                outside +=
                    after.pixel(x, y) != before.pixel(x, y) && !requested.contains(pixelCentre);
            }
        }
        EXPECT_EQ(outside, 0) << "drag to " << point.x() << ", " << point.y();
    }
}

TEST_F(Strokes, UndoingEveryStrokeEmptiesTheOverlayAndDisablesTheEraser) {
    draw(Stroke::Keep, kLine, 10);
    const QImage keepOnly = view.image();
    EXPECT_EQ(lastArgument(eraseState), QVariant(true));
    // This stroke crosses the line at x 70. The eraser stays enabled afterwards, as the Keep
    // stroke has not been undone.
    draw(Stroke::Erase, {{70, 0}, {70, 100}}, 16);
    EXPECT_EQ(lastArgument(eraseState), QVariant(true));

    postUndo();
    EXPECT_EQ(view.image(), keepOnly);
    postUndo();
    EXPECT_TRUE(fullyTransparent(view.image()));
    EXPECT_EQ(lastArgument(eraseState), QVariant(false));

    // Redo brings back the Keep stroke, and with it something to erase.
    postRedo();
    EXPECT_EQ(lastArgument(eraseState), QVariant(true));
}

} // namespace tessivo

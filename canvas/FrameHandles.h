#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <Qt>

#include <array>
#include <cstdint>

class QPainter;

namespace tessivo {

// The eight handles round a frame that the user moves and resizes (the crop
// frame, the montage layer): where they are, which one a press grabs, the
// cursor over each, and the frame's outlines and handle squares.
class FrameHandles {
public:
    enum Location : int32_t {
        Inside = 0,
        BottomLeft = 1,
        BottomRight = 2,
        TopLeft = 3,
        TopRight = 4,
        TopEdge = 5,
        BottomEdge = 6,
        LeftEdge = 7,
        RightEdge = 8,
        Outside = 9,
    };
    // In the order a press tries them: corners before edges.
    static constexpr std::array<Location, 8> kHandles = {
        BottomLeft, BottomRight, TopLeft, TopRight, TopEdge, BottomEdge, LeftEdge, RightEdge};
    // How far from a handle a press still grabs it.
    static constexpr double kReach = 10.0;
    // Squares are drawn only on a frame larger than this on both sides.
    static constexpr double kSquaresMinimumSide = 30.0;

    FrameHandles() = default;
    // The handles of `frame`, each mapped through `placed` (a turn, for one).
    explicit FrameHandles(const QRectF& frame, const QTransform& placed = QTransform());

    QPointF center() const { return _center; }
    QPointF at(Location handle) const { return _points[size_t(handle) - 1]; }
    // The first handle near `point`: within kReach of it, or along an edge
    // within `alongEdges`. Inside when none is.
    Location handleAt(const QPointF& point, const QSizeF& alongEdges) const;
    // Whether `point` lies less than `reach` from `origin` on each axis.
    static bool isNear(const QPointF& point, const QPointF& origin, const QSizeF& reach);

    // The resize cursor over `location`: an open hand inside, a cross outside.
    static Qt::CursorShape cursor(int32_t location);
    // The square of `side` on `handle` of `frame`, moved `inward` towards its inside.
    static QRectF square(const QRectF& frame, Location handle, double side, double inward);
    // A black line just outside `frame`, and a white one over its edge.
    static void drawOuterOutline(QPainter& painter, const QRectF& frame);
    static void drawInnerOutline(QPainter& painter, const QRectF& frame);
    // White squares outlined in black on the handles of a large enough frame.
    static void drawSquares(QPainter& painter, const QRectF& frame, double side, double inward);

private:
    QPointF _center;
    std::array<QPointF, kHandles.size()> _points;
};

} // namespace tessivo

/*
 * Works out where the eight handles of a frame lie, which of them a press grabs, and draws the
 * frame's lines and squares. The fraction table is indexed by Location, so its rows must stay in
 * the order of that enum. The constructor stores the mapped points that handleAt() searches, while
 * the drawing functions are static and work from an unmapped frame.
 */
#include "FrameHandles.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

// Where each location lies on a frame, as fractions of its size from the top left.
constexpr std::array<QPointF, FrameHandles::Outside + 1> kFractions = {{
    {0.5, 0.5}, // inside
    {0.0, 1.0},
    {1.0, 1.0},
    {0.0, 0.0},
    {1.0, 0.0},
    {0.5, 0.0},
    {0.5, 1.0},
    {0.0, 0.5},
    {1.0, 0.5},
    {0.5, 0.5}, // outside
}};

// start + fraction * length, summed as the frame's own edges and centre are.
double along(double start, double length, double fraction) {
    // Exact comparison is fine here, as the table holds only 0, 0.5 and 1; any other fraction
    // would be taken as one half. A start of 10 and a length of 40 give 10, 30 or 50.
    if (fraction == 0.0)
        return start;
    return fraction == 1.0 ? start + length : start + length / 2.0;
}

QPointF pointOf(const QRectF& frame, FrameHandles::Location handle) {
    const QPointF f = kFractions[size_t(handle)];
    return QPointF(along(frame.x(), frame.width(), f.x()), along(frame.y(), frame.height(), f.y()));
}

} // namespace

FrameHandles::FrameHandles(const QRectF& frame, const QTransform& placed)
    : _center(placed.map(frame.center())) {
    // Slots are numbered one below the Location, since Inside is 0 and has no stored point:
    // BottomLeft goes to slot 0 and RightEdge to slot 7.
    for (const Location handle : kHandles)
        _points[size_t(handle) - 1] = placed.map(pointOf(frame, handle));
}

bool FrameHandles::isNear(const QPointF& point, const QPointF& origin, const QSizeF& reach) {
    return std::abs(point.x() - origin.x()) < reach.width() &&
           std::abs(point.y() - origin.y()) < reach.height();
}

FrameHandles::Location FrameHandles::handleAt(const QPointF& point,
                                              const QSizeF& alongEdges) const {
    for (const Location handle : kHandles) {
        QSizeF reach(kReach, kReach);
        // An edge handle reaches further along its own edge only; across the edge it keeps kReach.
        if (handle == TopEdge || handle == BottomEdge)
            reach.setWidth(alongEdges.width());
        else if (handle == LeftEdge || handle == RightEdge)
            reach.setHeight(alongEdges.height());
        if (isNear(point, at(handle), reach))
            return handle;
    }
    return Inside;
}

Qt::CursorShape FrameHandles::cursor(int32_t location) {
    static const Qt::CursorShape shapes[] = {
        Qt::OpenHandCursor,  Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeFDiagCursor,
        Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,
        Qt::SizeHorCursor,   Qt::CrossCursor};
    // Values off either end are clamped before they index the table: -1 gets the cursor of Inside,
    // 12 that of Outside.
    return shapes[std::clamp(location, int32_t(Inside), int32_t(Outside))];
}

QRectF FrameHandles::square(const QRectF& frame, Location handle, double side, double inward) {
    // Left and top handles move towards +x and +y, right and bottom ones back.
    const QPointF f = kFractions[size_t(handle)];
    // The factor 1 - 2f is +1 at the left or top, 0 in the middle and -1 at the right or bottom.
    // With `inward` 4, TopRight moves by (-4, +4) and TopEdge by (0, +4).
    const QPointF center =
        pointOf(frame, handle) + inward * QPointF(1.0 - 2.0 * f.x(), 1.0 - 2.0 * f.y());
    return QRectF(center - QPointF(side / 2.0, side / 2.0), QSizeF(side, side));
}

void FrameHandles::drawOuterOutline(QPainter& painter, const QRectF& frame) {
    painter.setPen(QPen(Qt::black, 1.0));
    // A one-pixel pen centred 2.5 outside covers the band from 2 to 3, just beyond the white line,
    // which covers 0 to 2.
    painter.drawRect(frame.adjusted(-2.5, -2.5, 2.5, 2.5));
}

void FrameHandles::drawInnerOutline(QPainter& painter, const QRectF& frame) {
    painter.setPen(QPen(Qt::white, 2.0));
    painter.drawRect(frame.adjusted(-1.0, -1.0, 1.0, 1.0));
}

void FrameHandles::drawSquares(QPainter& painter, const QRectF& frame, double side, double inward) {
    if (frame.width() <= kSquaresMinimumSide || frame.height() <= kSquaresMinimumSide)
        return;
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    for (const Location handle : kHandles)
        painter.drawRect(square(frame, handle, side, inward));
    // Left white, the brush would fill the whole frame at the next drawRect() of an outline.
    painter.setBrush(Qt::NoBrush);
}

} // namespace tessivo

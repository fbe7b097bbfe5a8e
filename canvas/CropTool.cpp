#include "CropTool.h"

#include "Canvas.h"
#include "CanvasOverlay.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

constexpr double kHandleSize = 16.0;
// Handles are drawn only on a frame larger than this on both sides.
constexpr double kHandlesMinimumSide = 30.0;
constexpr double kMinimumLockedSide = 4.0;
constexpr double kLabelInset = 5.0;
constexpr double kLabelAbove = 6.0;
constexpr double kLabelBelowTop = 19.0;
// Generous reach of the label's text, for repaints only.
constexpr QSizeF kLabelReach(200.0, 24.0);
// Handles and outlines stick out of the frame by up to this much.
constexpr double kFramePaintReach = 12.0;
const QColor kDimming(0, 0, 0, 128);
const QColor kGridBlack(0, 0, 0, 128);
const QColor kGridWhite(255, 255, 255, 128);

// A document-plane rectangle (y up) as a viewport rectangle (y down).
QRectF toViewport(const QRectF& rect, const QRectF& visibleRect) {
    return QRectF(rect.x() - visibleRect.x(),
                  visibleRect.y() + visibleRect.height() - (rect.y() + rect.height()), rect.width(),
                  rect.height());
}

// Pixel counts of a displayed length: a hair above a whole number is that number.
int32_t pixelCount(double imageLength, double displayedImageLength, double displayedLength) {
    if (displayedImageLength <= 0.0)
        return 0;
    const double pixels = imageLength / displayedImageLength * displayedLength;
    return int32_t(std::clamp(std::ceil(pixels - 1e-6), 0.0, imageLength));
}

} // namespace

const std::array<CropTool::Ratio, CropTool::kRatioCount> CropTool::ratios = {{
    {},
    {},
    {1, 1},
    {2, 3},
    {3, 4},
    {4, 5},
    {5, 7},
    {9, 16},
}};

CropTool::CropTool(Canvas* canvas) : _canvas(canvas) {
}

void CropTool::setCurrentRatioIndex(int32_t index) {
    _currentRatioIndex = std::clamp(index, 0, kRatioCount - 1);
}

// --- Following the display --------------------------------------------------

void CropTool::setTransformRect(const QRectF& transformRect) {
    _transformRect = transformRect;
    if (_frameUnlocked) {
        setUpFrame();
    } else if (_originalTransformRect.width() > 0 && _originalTransformRect.height() > 0) {
        _xRatio = transformRect.width() / _originalTransformRect.width();
        _yRatio = transformRect.height() / _originalTransformRect.height();
        setClippingRect(
            QRectF(_clippingRectMinOffset.x() * _xRatio, _clippingRectMinOffset.y() * _yRatio,
                   _clippingRectSize.width() * _xRatio, _clippingRectSize.height() * _yRatio));
    }
    updateClippingPoints();
}

void CropTool::setUpFrame() {
    const QRectF tr = _transformRect;
    _originalTransformRect = tr;
    _xRatio = _yRatio = 1.0;
    _frameUnlocked = false;
    const QRectF whole(0, 0, tr.width(), tr.height());
    if (_shouldUseCustomRatio) {
        // The free frame stays where it was, as far as it still fits.
        const QRectF kept = _clippingRect & whole;
        _clippingRect = kept.isEmpty() ? whole : kept;
        updateOffset();
        return;
    }
    Ratio entry = ratios[size_t(_currentRatioIndex)];
    if (entry.larger <= 0.0)
        entry = {std::min(tr.width(), tr.height()), std::max(tr.width(), tr.height())};
    setClippingRect(whole);
    if (_shouldRotateRatio)
        setClippingRatioWithWidth(entry.larger, entry.smaller);
    else
        setClippingRatioWithWidth(entry.smaller, entry.larger);
}

void CropTool::setClippingRatioWithWidth(double width, double height) {
    if (width <= 0.0 || height <= 0.0)
        return;
    _clippingRatio = height / width;
    _clippingRatioRotated = width / height;
    QRectF& c = _clippingRect;
    if (c.height() >= _clippingRatio * c.width())
        c.setHeight(_clippingRatio * c.width());
    else
        c.setWidth(c.height() / _clippingRatio);
    c.moveTo((_transformRect.width() - c.width()) / 2.0,
             (_transformRect.height() - c.height()) / 2.0);
    updateOffset();
}

void CropTool::updateOffset() {
    _clippingRectMinOffset = QPointF(_clippingRect.x() / _xRatio, _clippingRect.y() / _yRatio);
    _clippingRectSize = QSizeF(_clippingRect.width() / _xRatio, _clippingRect.height() / _yRatio);
    _clipActualWidth = pixelCount(_imageWidth, _transformRect.width(), _clippingRect.width());
    _clipActualHeight = pixelCount(_imageHeight, _transformRect.height(), _clippingRect.height());
}

// A free resize past the image's edge is cut there; anything else is pushed
// back inside.
void CropTool::setClippingRect(const QRectF& rect) {
    const bool resizing = _shouldUseCustomRatio && _clipLocation != Inside;
    const double w = _transformRect.width();
    const double h = _transformRect.height();
    QRectF r = rect;
    if (r.x() + r.width() > w) {
        if (resizing)
            r.setWidth(w - r.x());
        r.moveLeft(w - r.width());
    }
    if (r.y() + r.height() > h) {
        if (resizing)
            r.setHeight(h - r.y());
        r.moveTop(h - r.height());
    }
    if (r.x() < 0) {
        if (resizing)
            r.setWidth(r.width() + r.x());
        r.moveLeft(0);
    }
    if (r.y() < 0) {
        if (resizing)
            r.setHeight(r.height() + r.y());
        r.moveTop(0);
    }
    _clippingRect = r;
}

bool CropTool::clippingRectIsValid(const QRectF& r) const {
    return r.x() >= 0 && r.y() >= 0 && r.x() + r.width() <= _transformRect.width() &&
           r.y() + r.height() <= _transformRect.height() && r.width() >= kMinimumLockedSide &&
           r.height() >= kMinimumLockedSide;
}

QRectF CropTool::frameRect() const {
    return _clippingRect.translated(_transformRect.topLeft());
}

void CropTool::updateClippingPoints() {
    const QRectF f = frameRect();
    const double midX = f.x() + f.width() / 2.0;
    const double midY = f.y() + f.height() / 2.0;
    // y grows upwards: QRectF's "bottom" is the frame's upper side.
    _handles = {{midX, midY},        {f.x(), f.y()},          {f.right(), f.y()},
                {f.x(), f.bottom()}, {f.right(), f.bottom()}, {f.x(), midY},
                {f.right(), midY},   {midX, f.bottom()},      {midX, f.y()}};
    if (!_canvas)
        return;
    const QRect bounds = paintedBounds();
    _canvas->update(bounds.united(_lastPaintedBounds));
    _lastPaintedBounds = bounds;
}

// --- Pointer -----------------------------------------------------------------

bool CropTool::hitTestLocation(const QPointF& point, const QPointF& origin, double xThickness,
                               double yThickness) {
    return std::abs(point.x() - origin.x()) < xThickness &&
           std::abs(point.y() - origin.y()) < yThickness;
}

int32_t CropTool::updateClipLocation(const QPointF& p) {
    const double w = _clippingRect.width();
    const double h = _clippingRect.height();
    const double reach = kHandleReach;
    const Handles& k = _handles;
    // First match wins: corners before edges.
    const struct {
        int32_t location;
        QPointF origin;
        double xThickness, yThickness;
    } zones[] = {
        {LowerLeft, k.downLeft, reach, reach},
        {LowerRight, k.downRight, reach, reach},
        {UpperLeft, k.upLeft, reach, reach},
        {UpperRight, k.upRight, reach, reach},
        {TopEdge, k.up, w, reach},
        {BottomEdge, k.down, w, reach},
        {LeftEdge, k.left, reach, h},
        {RightEdge, k.right, reach, h},
    };
    _clipLocation = Inside;
    if (!hitTestLocation(p, k.center, w / 2.0 + reach, h / 2.0 + reach)) {
        _clipLocation = Outside;
        return _clipLocation;
    }
    for (const auto& zone : zones) {
        if (hitTestLocation(p, zone.origin, zone.xThickness, zone.yThickness)) {
            _clipLocation = zone.location;
            break;
        }
    }
    return _clipLocation;
}

void CropTool::updateCursor() {
    if (!_canvas)
        return;
    static const Qt::CursorShape shapes[] = {
        Qt::OpenHandCursor,  Qt::SizeBDiagCursor, Qt::SizeFDiagCursor, Qt::SizeFDiagCursor,
        Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeVerCursor,   Qt::SizeHorCursor,
        Qt::SizeHorCursor,   Qt::CrossCursor};
    _canvas->eventView()->setCursor(shapes[std::clamp(_clipLocation, 0, int32_t(Outside))]);
}

void CropTool::mouseMoved(const QPointF& point) {
    updateClipLocation(point);
    updateCursor();
}

void CropTool::mouseDown(const QPointF& point) {
    _lastLocation = point;
    if (updateClipLocation(point) == Outside)
        return;
    if (_clipLocation == Inside && _canvas)
        _canvas->eventView()->setCursor(Qt::ClosedHandCursor);
    _shouldDrag = true;
}

void CropTool::mouseDragged(const QPointF& point) {
    if (_shouldDrag && point != _lastLocation)
        updateClippingRectWithLocation(point);
}

void CropTool::mouseUp(const QPointF& point) {
    updateClipLocation(point);
    updateCursor();
    _shouldDrag = false;
}

void CropTool::updateClippingRectWithLocation(const QPointF& point) {
    const QPointF delta = point - _lastLocation;
    const QRectF r = proposedRect(delta.x(), delta.y());
    _lastLocation = point;
    // A locked step that would leave the image is dropped; the next one
    // counts from here.
    if (!_shouldUseCustomRatio && _clipLocation != Inside && !clippingRectIsValid(r))
        return;
    setClippingRect(r);
    updateOffset();
    updateClippingPoints();
}

// The frame one drag step of (dx, dy) proposes for the handle held. A side is
// never below 1; its origin moves only when its size was not floored.
QRectF CropTool::proposedRect(double dx, double dy) const {
    const QRectF c = _clippingRect;
    if (_clipLocation == Inside)
        return c.translated(dx, dy);
    const bool locked = !_shouldUseCustomRatio;
    const int32_t at = _clipLocation;
    const bool growsLeft = at == LowerLeft || at == UpperLeft || at == LeftEdge;
    const bool growsRight = at == LowerRight || at == UpperRight || at == RightEdge;
    const bool growsDown = at == LowerLeft || at == LowerRight || at == BottomEdge;
    const bool growsUp = at == UpperLeft || at == UpperRight || at == TopEdge;
    const double wanted_w = growsLeft ? c.width() - dx : growsRight ? c.width() + dx : c.width();
    const double wanted_h = growsDown ? c.height() - dy : growsUp ? c.height() + dy : c.height();
    double w = std::max(1.0, wanted_w);
    double h = std::max(1.0, wanted_h);
    QRectF r = c;
    if (!locked) {
        if (growsLeft && wanted_w >= 1.0)
            r.moveLeft(c.x() + dx);
        if (growsDown && wanted_h >= 1.0)
            r.moveTop(c.y() + dy);
        r.setSize(QSizeF(w, h));
        return r;
    }
    const bool corner = at >= LowerLeft && at <= UpperRight;
    const bool widthLeads = corner ? std::abs(dy) <= std::abs(dx) : (growsLeft || growsRight);
    if (widthLeads)
        h = w * _clippingRatio;
    else
        w = h * _clippingRatioRotated;
    if (corner) {
        // The opposite corner stays.
        r.moveLeft(growsLeft ? c.x() + c.width() - w : c.x());
        r.moveTop(growsDown ? c.y() + c.height() - h : c.y());
    } else if (widthLeads) {
        r.moveLeft(growsLeft && wanted_w >= 1.0 ? c.x() + dx : c.x());
        r.moveTop(c.y() + (c.height() - h) / 2.0);
    } else {
        r.moveTop(growsDown && wanted_h >= 1.0 ? c.y() + dy : c.y());
        r.moveLeft(c.x() + (c.width() - w) / 2.0);
    }
    r.setSize(QSizeF(w, h));
    return r;
}

// --- Drawing -----------------------------------------------------------------

QPointF CropTool::labelOrigin() const {
    const QRectF f = frameRect();
    const bool small =
        _clipActualWidth < kLabelInsideMinimum || _clipActualHeight < kLabelInsideMinimum;
    return QPointF(f.x() + kLabelInset,
                   small ? f.bottom() + kLabelAbove : f.bottom() - kLabelBelowTop);
}

QRect CropTool::paintedBounds() const {
    if (!_canvas)
        return {};
    const QRectF vis = _canvas->visibleRect();
    const QRectF frame =
        toViewport(frameRect(), vis)
            .adjusted(-kFramePaintReach, -kFramePaintReach, kFramePaintReach, kFramePaintReach);
    const QRectF label = toViewport(QRectF(labelOrigin(), kLabelReach), vis);
    return frame.united(label).toAlignedRect();
}

void CropTool::draw(QPainter& painter, const QRectF& visibleRect) const {
    const QRectF image = toViewport(_transformRect, visibleRect);
    const QRectF frame = toViewport(frameRect(), visibleRect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath outside;
    outside.addRect(
        image.adjusted(-kFramePaintReach, -kFramePaintReach, kFramePaintReach, kFramePaintReach));
    outside.addRect(frame);
    // Everything but the thirds stays off the frame's inside.
    painter.setClipPath(outside, Qt::IntersectClip);
    QPainterPath dimmed;
    dimmed.addRect(image);
    dimmed.addRect(frame);
    painter.fillPath(dimmed, kDimming);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawRect(frame.adjusted(-2.5, -2.5, 2.5, 2.5));
    if (frame.width() > kHandlesMinimumSide && frame.height() > kHandlesMinimumSide)
        drawHandles(painter, visibleRect);
    painter.setPen(QPen(Qt::white, 2.0));
    painter.drawRect(frame.adjusted(-1.0, -1.0, 1.0, 1.0));
    painter.restore();

    drawThirds(painter, frame);
    drawLabel(painter, visibleRect);
}

void CropTool::drawHandles(QPainter& painter, const QRectF& visibleRect) const {
    painter.setBrush(Qt::white);
    // Lower-left corners of the squares, as offsets from the frame's points
    // (y up), turned into viewport squares.
    const QPointF upperLeftOfSquare(0.0, kHandleSize);
    const auto square = [&](const QPointF& at, double ox, double oy) {
        const QPointF v(at.x() - visibleRect.x() + ox,
                        visibleRect.y() + visibleRect.height() - at.y() - oy);
        painter.drawRect(QRectF(v - upperLeftOfSquare, QSizeF(kHandleSize, kHandleSize)));
    };
    const Handles& k = _handles;
    square(k.downLeft, -6, -6);
    square(k.down, -8, -6);
    square(k.downRight, -10, -6);
    square(k.upLeft, -6, -10);
    square(k.up, -8, -10);
    square(k.upRight, -10, -10);
    square(k.left, -6, -8);
    square(k.right, -10, -8);
    painter.setBrush(Qt::NoBrush);
}

// Inner lines are white between black ones, so that they show on any photo.
void CropTool::drawThirds(QPainter& painter, const QRectF& frame) const {
    painter.save();
    for (int i = 0; i <= 3; ++i) {
        const double x = frame.x() + i * frame.width() / 3.0;
        const double y = frame.y() + i * frame.height() / 3.0;
        const bool inner = i == 1 || i == 2;
        for (int d = inner ? -1 : 0; d <= (inner ? 1 : 0); ++d) {
            painter.setPen(QPen(d == 0 && inner ? kGridWhite : kGridBlack, 1.0));
            painter.drawLine(QPointF(x + d, frame.top()), QPointF(x + d, frame.bottom()));
            painter.drawLine(QPointF(frame.left(), y + d), QPointF(frame.right(), y + d));
        }
    }
    painter.restore();
}

void CropTool::drawLabel(QPainter& painter, const QRectF& visibleRect) const {
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    const QFontMetricsF metrics(font);
    const QPointF origin = labelOrigin();
    const QPointF baseline(origin.x() - visibleRect.x(),
                           visibleRect.y() + visibleRect.height() - origin.y() - metrics.descent());
    const QString text = QStringLiteral("%1 x %2 px").arg(_clipActualWidth).arg(_clipActualHeight);
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(baseline + QPointF(1.0, 1.0), text);
    painter.setPen(Qt::white);
    painter.drawText(baseline, text);
    painter.restore();
}

// --- Canvas tool ----------------------------------------------------------------

QPointF CropTool::documentPoint(const QPointF& viewportPoint) const {
    const QRectF vis = _canvas->visibleRect();
    return QPointF(vis.x() + viewportPoint.x(), vis.y() + vis.height() - viewportPoint.y());
}

void CropTool::setActive(bool active) {
    // Entering crop mode sets the frame up afresh; re-selecting it does not.
    if (active && !_active)
        unlockFrame();
    _active = active;
    _shouldDrag = false;
    if (!active && _canvas)
        _canvas->eventView()->setCursor(Qt::CrossCursor);
}

void CropTool::press(const Pointer& pointer) {
    mouseDown(documentPoint(pointer.viewportPoint));
}

void CropTool::move(const Pointer& pointer, bool dragging) {
    const QPointF point = documentPoint(pointer.viewportPoint);
    // The handle held stays the one dragged, wherever the pointer runs.
    if (dragging && _shouldDrag)
        mouseDragged(point);
    else if (!dragging)
        mouseMoved(point);
}

void CropTool::release(const Pointer& pointer) {
    mouseUp(documentPoint(pointer.viewportPoint));
}

void CropTool::geometryChanged() {
    // A wheel turn (zoom or pan) ends a drag.
    scrollWheel();
    setTransformRect(_canvas->transformRect());
}

void CropTool::paintOverlay(QPainter& painter, const QRectF&) {
    if (_active)
        draw(painter, _canvas->visibleRect());
}

} // namespace tessivo

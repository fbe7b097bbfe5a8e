/*
 * Keeps a crop rectangle over the displayed image, turns pointer drags into moves and resizes of
 * it, and paints it with its dimming, thirds, handles and size label. The rectangle is held in
 * displayed units from the image's corner, while pointer positions and hit tests use the document
 * plane and painting uses the viewport. Zooms arrive through setTransformRect(), which either
 * builds a fresh frame or rescales the one last kept. A drag runs from press(), which picks the
 * handle, through dragTo(), which proposes, clamps, keeps and repaints. The handle found by
 * locate() is shared state that steers both the proposal and the clamping.
 */
#include "CropTool.h"

#include "Canvas.h"
#include "CanvasOverlay.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessivo {

namespace {

constexpr double kHandleSize = 16.0;
// The squares sit a little inside the frame.
constexpr double kHandleInward = 2.0;
// In displayed units, and applied to locked resizes only; a free resize may shrink a side to 1.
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

// Pixel counts of a displayed length: a hair above a whole number is that number.
int32_t pixelCount(double imageLength, double displayedImageLength, double displayedLength) {
    // A display with no extent yet has no scale to divide by, so it counts as 0 pixels.
    if (displayedImageLength <= 0.0)
        return 0;
    // With 3000 image pixels shown across 600 units, a length of 150 gives 750. A length of 150.1
    // gives 750.5, which rounds up to 751, while rounding noise such as 750.0000001 still gives
    // 750.
    const double pixels = imageLength / displayedImageLength * displayedLength;
    return int32_t(std::clamp(std::ceil(pixels - 1e-6), 0.0, imageLength));
}

} // namespace

// Positions matter: they match kCustomRatioIndex and kOriginalRatioIndex. An empty entry has a
// larger side of 0, which tells setUpFrame() to take the image's own sides instead.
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

// Only stores the choice. The frame takes it up when it is next set up, that is after
// unlockFrame() and then setTransformRect().
void CropTool::setCurrentRatioIndex(int32_t index) {
    _currentRatioIndex = std::clamp(index, 0, kRatioCount - 1);
}

// --- Following the display --------------------------------------------------

void CropTool::setTransformRect(const QRectF& transformRect) {
    if (_frame.isUnlocked()) {
        _frame.restart(transformRect);
        // A zoom scales the frame last kept, not the one shown, and does not keep the result, so
        // rounding does not build up over many zooms. A frame kept at x 60, width 300 on a
        // 600-wide image shows at x 120, width 600 once the image is 1200 wide.
        setUpFrame();
    } else if (const std::optional<QRectF> scaled = _frame.scaledTo(transformRect)) {
        setClippingRect(*scaled);
    }
    frameChanged();
}

void CropTool::setUpFrame() {
    const QRectF tr = _frame.image();
    const QRectF whole(0, 0, tr.width(), tr.height());
    if (_shouldUseCustomRatio) {
        // The free frame stays where it was, as far as it still fits.
        const QRectF kept = _frame.rect() & whole;
        _frame.setRect(kept.isEmpty() ? whole : kept);
        keepFrame();
        return;
    }
    // Entries order their sides by size, not direction, so the rotate flag alone decides the
    // orientation: {2, 3} gives an upright frame, and a wide one when rotated.
    Ratio entry = ratios[size_t(_currentRatioIndex)];
    if (entry.larger <= 0.0)
        entry = {std::min(tr.width(), tr.height()), std::max(tr.width(), tr.height())};
    _frame.setRect(whole);
    if (_shouldRotateRatio)
        setFrameRatio(entry.larger, entry.smaller);
    else
        setFrameRatio(entry.smaller, entry.larger);
}

// Fits the largest centred frame of this ratio. For 2 by 3 on a 600 by 400 image the
// height-to-width ratio is 1.5, so the height of 400 limits the frame and its width becomes about
// 266.7. A side of zero is refused because both quotients are needed later by locked drags.
void CropTool::setFrameRatio(double width, double height) {
    if (width <= 0.0 || height <= 0.0)
        return;
    _clippingRatio = height / width;
    _clippingRatioRotated = width / height;
    _frame.setRect(_frame.centred(_clippingRatio));
    keepFrame();
}

// Must follow each change of the frame that is to last: without it the next zoom would bring back
// the frame kept before, and the label would show the old size.
void CropTool::keepFrame() {
    _frame.keep();
    const QRectF tr = _frame.image();
    const QRectF c = _frame.rect();
    _clipActualWidth = pixelCount(_imageSize.width(), tr.width(), c.width());
    _clipActualHeight = pixelCount(_imageSize.height(), tr.height(), c.height());
}

// A free resize past the image's edge is cut there; anything else is pushed
// back inside.
void CropTool::setClippingRect(const QRectF& rect) {
    const bool resizing = _shouldUseCustomRatio && _clipLocation != FrameHandles::Inside;
    const double w = _frame.image().width();
    const double h = _frame.image().height();
    QRectF r = rect;
    // Right and bottom are handled before left and top, so a rectangle larger than the image ends
    // at 0. On a 600-wide image, x 500 with width 150 becomes width 100 when resizing, but moves
    // to x 450 otherwise.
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
    // Adding the negative x takes off just the part that hangs out, so the right edge stays: x -20
    // with width 120 becomes x 0 with width 100.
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
    _frame.setRect(r);
}

bool CropTool::clippingRectIsValid(const QRectF& r) const {
    const QSizeF image = _frame.image().size();
    return r.x() >= 0 && r.y() >= 0 && r.x() + r.width() <= image.width() &&
           r.y() + r.height() <= image.height() && r.width() >= kMinimumLockedSide &&
           r.height() >= kMinimumLockedSide;
}

// Handles are rebuilt even without a canvas, since hit tests depend on them. The repaint joins the
// old and new bounds so that no trace of the frame stays at its former place.
void CropTool::frameChanged() {
    _handles = FrameHandles(_frame.planeRect());
    if (!_canvas)
        return;
    const QRect bounds = paintedBounds();
    _canvas->update(bounds.united(_lastPaintedBounds));
    _lastPaintedBounds = bounds;
}

// --- Pointer -----------------------------------------------------------------

int32_t CropTool::locate(const QPointF& point) {
    const QSizeF size = _frame.rect().size();
    const double reach = FrameHandles::kReach;
    const QSizeF reachOfFrame(size.width() / 2.0 + reach, size.height() / 2.0 + reach);
    _clipLocation = FrameHandles::isNear(point, _handles.center(), reachOfFrame)
                        ? _handles.handleAt(point, size)
                        : FrameHandles::Outside;
    return _clipLocation;
}

void CropTool::updateCursor() {
    if (_canvas)
        _canvas->eventView()->setCursor(FrameHandles::cursor(_clipLocation));
}

void CropTool::dragTo(const QPointF& point) {
    const QPointF delta = point - _lastLocation;
    const QRectF r = proposedRect(delta.x(), delta.y());
    _lastLocation = point;
    // A locked step that would leave the image is dropped; the next one
    // counts from here.
    if (!_shouldUseCustomRatio && _clipLocation != FrameHandles::Inside && !clippingRectIsValid(r))
        return;
    // The order matters: clamping comes first so that the kept frame lies inside the image, and
    // the repaint comes last because the label's position depends on the pixel counts that
    // keepFrame() updates.
    setClippingRect(r);
    keepFrame();
    frameChanged();
}

// The frame one drag step of (dx, dy) proposes for the handle held. A side is
// never below 1; one that is keeps the frame's left or bottom edge.
QRectF CropTool::proposedRect(double dx, double dy) const {
    using H = FrameHandles;
    const QRectF c = _frame.rect();
    if (_clipLocation == H::Inside)
        return c.translated(dx, dy);
    const bool locked = !_shouldUseCustomRatio;
    const int32_t at = _clipLocation;
    const bool growsLeft = at == H::BottomLeft || at == H::TopLeft || at == H::LeftEdge;
    const bool growsRight = at == H::BottomRight || at == H::TopRight || at == H::RightEdge;
    const bool growsDown = at == H::BottomLeft || at == H::BottomRight || at == H::BottomEdge;
    const bool growsUp = at == H::TopLeft || at == H::TopRight || at == H::TopEdge;
    // The unclamped sizes are kept beside the clamped ones to tell when a side has collapsed.
    // Dragging the left edge of a 50-wide frame by 60 wants -10, so the width becomes 1 and the
    // left edge stays where it was.
    const double wanted_w = growsLeft ? c.width() - dx : growsRight ? c.width() + dx : c.width();
    const double wanted_h = growsUp ? c.height() - dy : growsDown ? c.height() + dy : c.height();
    double w = std::max(1.0, wanted_w);
    double h = std::max(1.0, wanted_h);
    const double left = growsLeft && wanted_w >= 1.0 ? c.x() + dx : c.x();
    const double top = wanted_h < 1.0 ? c.bottom() - 1.0 : growsUp ? c.y() + dy : c.y();
    QRectF r = c;
    if (!locked) {
        r.moveLeft(left);
        r.moveTop(top);
        r.setSize(QSizeF(w, h));
        return r;
    }
    // Relies on the four corner locations being numbered consecutively from BottomLeft to
    // TopRight. At a corner the axis with the larger movement leads, and a tie goes to the width.
    const bool corner = at >= H::BottomLeft && at <= H::TopRight;
    const bool widthLeads = corner ? std::abs(dy) <= std::abs(dx) : (growsLeft || growsRight);
    if (widthLeads)
        h = w * _clippingRatio;
    else
        w = h * _clippingRatioRotated;
    if (corner) {
        // The opposite corner stays.
        r.moveLeft(growsLeft ? c.x() + c.width() - w : c.x());
        r.moveTop(growsUp ? c.y() + c.height() - h : c.y());
    } else if (widthLeads) {
        // A locked edge drag grows the other side evenly about its middle: at ratio 1.5, widening
        // 100 by 10 takes the height from 150 to 165 and moves the top up by 7.5.
        r.moveLeft(left);
        r.moveTop(c.y() + (c.height() - h) / 2.0);
    } else {
        r.moveTop(top);
        r.moveLeft(c.x() + (c.width() - w) / 2.0);
    }
    r.setSize(QSizeF(w, h));
    return r;
}

// --- Drawing -----------------------------------------------------------------

QPointF CropTool::labelOrigin() const {
    const QRectF f = _frame.planeRect();
    // Compares image pixels, not displayed units, so zooming alone does not move the label in or
    // out of the frame.
    const bool small =
        _clipActualWidth < kLabelInsideMinimum || _clipActualHeight < kLabelInsideMinimum;
    return QPointF(f.x() + kLabelInset, small ? f.top() - kLabelAbove : f.top() + kLabelBelowTop);
}

QRect CropTool::paintedBounds() const {
    if (!_canvas)
        return {};
    const QPointF toViewport = -_canvas->visibleRect().topLeft();
    const QRectF frame =
        _frame.planeRect()
            .translated(toViewport)
            .adjusted(-kFramePaintReach, -kFramePaintReach, kFramePaintReach, kFramePaintReach);
    // The label's origin is its lower-left corner, so its rectangle starts one text height above.
    const QPointF labelTop = labelOrigin() - QPointF(0.0, kLabelReach.height());
    const QRectF label = QRectF(labelTop, kLabelReach).translated(toViewport);
    return frame.united(label).toAlignedRect();
}

void CropTool::draw(QPainter& painter, const QRectF& visibleRect) const {
    const QPointF toViewport = -visibleRect.topLeft();
    const QRectF image = _frame.image().translated(toViewport);
    const QRectF frame = _frame.planeRect().translated(toViewport);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Paths fill by the odd-even rule by default, so a rectangle inside another leaves a hole.
    // This one clips to a band around the image minus the frame, and the next dims the image minus
    // the frame.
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
    FrameHandles::drawOuterOutline(painter, frame);
    FrameHandles::drawSquares(painter, frame, kHandleSize, kHandleInward);
    FrameHandles::drawInnerOutline(painter, frame);
    // Lifts the clip, which would otherwise hide the thirds and a label lying inside the frame.
    painter.restore();

    drawThirds(painter, frame);
    drawLabel(painter, visibleRect);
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
    // Raised by the descent so that the text's lowest parts, not its baseline, rest on the label's
    // origin.
    const QPointF baseline =
        labelOrigin() - visibleRect.topLeft() - QPointF(0.0, metrics.descent());
    const QString text = QStringLiteral("%1 x %2 px").arg(_clipActualWidth).arg(_clipActualHeight);
    painter.save();
    painter.setFont(font);
    // The dark copy goes first, offset by one pixel, as a shadow that keeps the white text
    // readable on bright photos.
    painter.setPen(QColor(0, 0, 0, 200));
    painter.drawText(baseline + QPointF(1.0, 1.0), text);
    painter.setPen(Qt::white);
    painter.drawText(baseline, text);
    painter.restore();
}

// --- Canvas tool ----------------------------------------------------------------

void CropTool::setActive(bool active) {
    // Entering only marks the frame for a fresh setup; the next setTransformRect() builds it.
    _frame.setActive(active);
    _shouldDrag = false;
    if (!active && _canvas)
        _canvas->eventView()->setCursor(Qt::CrossCursor);
}

void CropTool::press(const Pointer& pointer) {
    const QPointF point = pointer.documentPoint;
    _lastLocation = point;
    if (locate(point) == FrameHandles::Outside)
        return;
    if (_clipLocation == FrameHandles::Inside && _canvas)
        _canvas->eventView()->setCursor(Qt::ClosedHandCursor);
    _shouldDrag = true;
}

// With the button held but no drag under way, as after a press outside the frame or a zoom,
// neither branch runs, so the location and cursor stay as they are until release.
void CropTool::move(const Pointer& pointer, bool dragging) {
    const QPointF point = pointer.documentPoint;
    // The handle held stays the one dragged, wherever the pointer runs.
    if (dragging && _shouldDrag) {
        if (point != _lastLocation)
            dragTo(point);
    } else if (!dragging) {
        locate(point);
        updateCursor();
    }
}

void CropTool::release(const Pointer& pointer) {
    // The pointer may have left the handle during the drag, so the location and cursor are worked
    // out anew.
    locate(pointer.documentPoint);
    updateCursor();
    _shouldDrag = false;
}

void CropTool::doubleClick(const Pointer& pointer) {
    if (_canvas && locate(pointer.documentPoint) == FrameHandles::Inside)
        _canvas->crop();
}

void CropTool::geometryChanged() {
    // A wheel turn (zoom or pan) ends a drag.
    _shouldDrag = false;
    setTransformRect(_canvas->transformRect());
}

// The area is not used: the whole frame is drawn, and the canvas's visible rect supplies the shift
// from document plane to viewport.
void CropTool::paintOverlay(QPainter& painter, const QRectF&) {
    if (_frame.isActive())
        draw(painter, _canvas->visibleRect());
}

} // namespace tessivo

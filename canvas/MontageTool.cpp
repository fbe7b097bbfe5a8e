/*
 * Lets the user move, scale, turn and mirror a cut-out over a backdrop, and renders the result.
 * The layer's rectangle lives in _frame, relative to the displayed image's corner, with the turn
 * and mirroring beside it. After a change, layerChanged derives the transform, handles and button
 * positions that hit testing and painting read. press notes the starting state, move works from it
 * and release records a step, from which undo and redo place the layer again. Painting uses a
 * preview until the display settles, then a picture reduced in the background.
 */
#include "MontageTool.h"

#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "CanvasOverlay.h"
#include "Document.h"
#include "ImageOpenCV.h"

#include <QPainter>
#include <QPainterPath>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tessivo {

namespace {

constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr int kButtonImageSize = 32;
// Buttons are hit a little inside their drawn square.
constexpr double kButtonHitInset = 8.0;
constexpr double kButtonGap = 10.0;
constexpr double kHandleSide = 12.0;
// The squares sit a little outside the layer.
constexpr double kHandleInward = -1.0;

enum class ButtonGlyph { Rotate, FlipHorizontal, FlipVertical };

// The button images: white glyphs on a dark disc, so that they show on any backdrop.
QImage buttonImage(ButtonGlyph glyph) {
    QImage image(kButtonImageSize, kButtonImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(40, 40, 40, 220));
    p.drawEllipse(QRectF(1, 1, kButtonImageSize - 2, kButtonImageSize - 2));
    p.setBrush(Qt::white);
    if (glyph == ButtonGlyph::Rotate) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at the top and runs three quarters round, leaving the upper right open for the
        // arrowhead.
        p.drawArc(QRectF(9, 9, 14, 14), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({{16, 5}, {21, 9}, {16, 13}}));
    } else {
        const bool horizontal = glyph == ButtonGlyph::FlipHorizontal;
        // The vertical glyph is the horizontal one after a quarter turn: (x, y) goes to (32 - y,
        // x), so the dashed upright line at x = 16 becomes a level one at y = 16.
        if (!horizontal)
            p.translate(kButtonImageSize, 0), p.rotate(90);
        p.setPen(QPen(Qt::white, 1.5, Qt::DashLine));
        p.drawLine(QPointF(16, 7), QPointF(16, 25));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({{14, 9}, {14, 23}, {7, 23}}));
        p.drawPolygon(QPolygonF({{18, 9}, {18, 23}, {25, 23}}));
    }
    return image;
}

// Turning by `degrees` (counter-clockwise as seen) and mirroring about `center`.
QTransform rotatingAroundPoint(const QPointF& center, double degrees, bool flipHorizontally,
                               bool flipVertically) {
    // The calls take effect on a point in reverse: it is moved to the origin, mirrored, turned and
    // moved back. About (10, 10), a turn of 90 takes (20, 10) to (10, 0), from the right of the
    // centre to above it.
    QTransform t;
    t.translate(center.x(), center.y());
    t.rotate(-degrees);
    t.scale(flipHorizontally ? -1.0 : 1.0, flipVertically ? -1.0 : 1.0);
    t.translate(-center.x(), -center.y());
    return t;
}

// A cut-out far larger than its layer is reduced by area averaging first:
// the painter's bilinear sampling alone would alias fine detail.
QImage reducedForLayer(const QImage& cutout, const QSizeF& layer) {
    // Reduction needs the cut-out to be at least twice the layer in both directions: 1000 x 800 is
    // reduced for a 500 x 400 layer, but returned as it is for one 501 wide.
    if (layer.width() * 2.0 > cutout.width() || layer.height() * 2.0 > cutout.height())
        return cutout;
    return resizeImageToSize(cutout, QSizeF(std::ceil(layer.width()), std::ceil(layer.height())),
                             ImageInterpolationHigh);
}

} // namespace

MontageTool::MontageTool(Canvas* canvas)
    : _canvas(canvas), _fliphImage(buttonImage(ButtonGlyph::FlipHorizontal)),
      _flipvImage(buttonImage(ButtonGlyph::FlipVertical)),
      _rotateImage(buttonImage(ButtonGlyph::Rotate)) {
    _buttonSize = _rotateImage.width();
    _buttonHalfSize = _buttonSize / 2.0;
    _scrollTimer.setInterval(kSettleDelay);
    // The timer is also the context of the connection, so the lambda holding this is disconnected
    // when the timer is destroyed.
    QObject::connect(&_scrollTimer, &QTimer::timeout, &_scrollTimer, [this] { settleTick(); });
}

// --- Composition ---------------------------------------------------------------

QImage MontageTool::composeMontage(const Composition& m) {
    if (m.backdrop.isNull())
        return {};
    QImage out(m.backdrop.size(), QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return {};
    QPainter painter(&out);
    // Source mode overwrites the new image's uninitialised pixels and keeps the backdrop's own
    // transparency. Blending starts with the cut-out, and without one the result is the plain
    // backdrop.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(out.rect(), m.backdrop);
    if (!m.cutout.isNull() && !m.layerRect.isEmpty()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF r = m.layerRect;
        painter.setTransform(rotatingAroundPoint(r.center(), m.rotationDegrees, m.flipHorizontally,
                                                 m.flipVertically));
        painter.drawImage(r, reducedForLayer(m.cutout, r.size()));
    }
    painter.end();
    return out;
}

MontageTool::Composition MontageTool::montageComposition() const {
    Composition m;
    const QRectF tr = _frame.image();
    if (!_canvas || tr.isEmpty())
        return m;
    m.backdrop = _canvas->imageView()->image();
    m.cutout = cutout();
    // The frame is in displayed units, the montage in backdrop pixels. A backdrop 4000 wide shown
    // 1000 wide gives a factor of 4, so a layer at x = 100 with width 250 lands at 400 with width
    // 1000.
    const double fx = m.backdrop.width() / tr.width();
    const double fy = m.backdrop.height() / tr.height();
    const QRectF c = _frame.rect();
    m.layerRect = QRectF(c.x() * fx, c.y() * fy, c.width() * fx, c.height() * fy);
    m.rotationDegrees = _rotationDegrees;
    m.flipHorizontally = _shouldFlipHorizontally;
    m.flipVertically = _shouldFlipVertically;
    return m;
}

QImage MontageTool::montage() const {
    return composeMontage(montageComposition());
}

QImage MontageTool::cutout() const {
    return _canvas ? _canvas->document().currentImage() : QImage();
}

// --- Following the display --------------------------------------------------

// Any display change ends a drag and draws from the preview until it settles.
void MontageTool::setTransformRect(const QRectF& transformRect) {
    _shouldDrag = _shouldRotate = _shouldInterpolate = false;
    startTimer();
    // An unlocked frame is laid out anew, from the history or by default. Otherwise the present
    // rectangle is carried over to the new display size, and stays as it is when scaledTo gives
    // none.
    if (_frame.isUnlocked()) {
        _frame.restart(transformRect);
        setUpFrame();
    } else if (const std::optional<QRectF> scaled = _frame.scaledTo(transformRect)) {
        // The layer may reach past the backdrop: no clamping.
        _frame.setRect(*scaled);
    }
    layerChanged();
}

void MontageTool::setUpFrame() {
    _shouldFocus = true;
    const QImage image = cutout();
    // Set before the layer is placed, because both ways of placing it derive the height from
    // _aspect. A null cut-out leaves the former proportions, which avoids a division by zero.
    if (image.width() > 0 && image.height() > 0)
        _aspect = double(image.width()) / double(image.height());
    if (const std::optional<MontageArrangement> arranged = _history.current();
        arranged && !_frame.image().isEmpty() && !image.isNull())
        place(*arranged);
    else
        placeByDefault(image);
    _frame.keep();
    // Remembered so that cutoutChanged can tell a new picture of the same size, which keeps its
    // place, from one that must be placed again.
    _layerCutoutSize = image.size();
    makePreview();
    startTimer();
}

// As large as fits and centred, but never beyond the cut-out's own pixels in
// the montage: a small cut-out blown up on a large backdrop is saved soft.
void MontageTool::placeByDefault(const QImage& image) {
    _rotationDegrees = 0.0;
    _shouldFlipHorizontally = _shouldFlipVertically = false;
    // With no cut-out to measure, the frame stays over the whole displayed image.
    _frame.setRect(QRectF(QPointF(0, 0), _frame.image().size()));
    if (image.width() <= 0 || image.height() <= 0)
        return;
    QRectF c = _frame.centred(double(image.height()) / double(image.width()));
    const int backdropWidth = _canvas ? _canvas->imageView()->image().width() : 0;
    if (backdropWidth > 0) {
        // The displayed width at which one cut-out pixel covers one backdrop pixel. A cut-out 800
        // wide on a backdrop 4000 wide, shown 1000 wide, gives 200; a wider fitted rectangle
        // shrinks to that about its centre.
        const double fullSize = image.width() * _frame.image().width() / backdropWidth;
        if (c.width() > fullSize) {
            const QPointF centre = c.center();
            c.setSize(QSizeF(fullSize, fullSize / _aspect));
            c.moveCenter(centre);
        }
    }
    _frame.setRect(c);
}

void MontageTool::place(const MontageArrangement& a) {
    const QSizeF image = _frame.image().size();
    // Turns shares back into displayed units. On an image shown 1000 x 600, a width of 0.5 with
    // proportions of 2 gives 500 x 250, and a centre of (0.5, 0.5) puts its corner at (250, 175).
    const double w = a.width * image.width();
    const double h = w / _aspect;
    const QPointF centre(a.centre.x() * image.width(), a.centre.y() * image.height());
    _frame.setRect(QRectF(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h));
    _rotationDegrees = a.rotationDegrees;
    _shouldFlipHorizontally = a.flipHorizontally;
    _shouldFlipVertically = a.flipVertically;
}

MontageArrangement MontageTool::arrangement() const {
    // The reverse of place. An empty image would mean dividing by zero, so it yields the default
    // arrangement instead.
    const QSizeF image = _frame.image().size();
    if (image.isEmpty())
        return {};
    const QRectF r = _frame.rect();
    return {QPointF(r.center().x() / image.width(), r.center().y() / image.height()),
            r.width() / image.width(), _rotationDegrees, _shouldFlipHorizontally,
            _shouldFlipVertically};
}

void MontageTool::recordArrangement() {
    // Compared with the state at the press, not just with the history: before the first step the
    // history holds no arrangement, so a mere click on a layer placed by default would otherwise
    // count as a step.
    const MontageArrangement now = arrangement();
    if (now != _arrangementAtPress)
        _history.record(now);
}

void MontageTool::undo() {
    if (_history.undo())
        placeAfresh();
}

void MontageTool::redo() {
    if (_history.redo())
        placeAfresh();
}

void MontageTool::placeAfresh() {
    if (!_frame.isActive())
        return;
    // The same rectangle is passed back in: with the frame unlocked, setTransformRect takes its
    // restarting branch, which reads the arrangement now in effect from the history.
    unlockFrame();
    setTransformRect(_frame.image());
}

void MontageTool::cutoutChanged() {
    if (!_frame.isActive())
        return;
    // Another size can mean other proportions, so the layer is placed again. At the same size its
    // rectangle still fits and just the picture is renewed.
    if (cutout().size() != _layerCutoutSize) {
        placeAfresh();
        return;
    }
    makePreview();
    redraw();
}

// Averaging a large cut-out down takes a good part of a second: a quick
// nearest-pixel copy is drawn until the smooth one arrives.
void MontageTool::makePreview() {
    const QImage image = cutout();
    const QSize size(int(std::trunc(_frame.rect().width())),
                     int(std::trunc(_frame.rect().height())));
    // Cancelled even if no new job follows, since its result belongs to the former cut-out or
    // size. The size is truncated, so a layer less than one unit wide or high gets no preview.
    _previewJob.cancel();
    _previewIsSmooth = false;
    if (size.isEmpty() || image.isNull()) {
        _currentImage = QImage();
        return;
    }
    _currentImage = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The job holds its own image and size, so it does not depend on members that may change while
    // it runs.
    _previewJob.run(
        [image, size] { return resizeImageToSize(image, QSizeF(size), ImageInterpolationHigh); },
        [this](const QImage& preview) {
            _currentImage = preview;
            _previewIsSmooth = true;
            redraw();
        });
}

void MontageTool::startTimer() {
    // A further change moves the date but does not restart a running timer; settleTick does the
    // waiting.
    _lastZoomDate = Clock::now();
    if (_canvas && !_scrollTimer.isActive())
        _scrollTimer.start();
}

void MontageTool::settleTick() {
    // A tick too soon after the last change is skipped. With changes at 0 and at half the delay,
    // the first tick finds half a delay gone and returns; the next one stops the timer and asks
    // for the settled picture.
    if (Clock::now() - _lastZoomDate <= kSettleDelay)
        return;
    _scrollTimer.stop();
    _shouldInterpolate = true;
    redraw();
}

void MontageTool::redraw() {
    // The layer turns and reaches past the backdrop: the whole canvas is repainted.
    if (_canvas)
        _canvas->update();
}

QPointF MontageTool::layerCenter() const {
    // The frame's rectangle counts from the image's corner, so that corner is added to reach the
    // document plane, where pointer positions are given.
    return _frame.image().topLeft() + _frame.rect().center();
}

void MontageTool::layerChanged() {
    const QRectF c = _frame.rect();
    // Maps layer coordinates, with the origin at the layer's centre, to the document plane.
    // Mirroring is left out, so handles and buttons keep their sides when the picture flips.
    _xform = QTransform();
    _xform.translate(layerCenter().x(), layerCenter().y());
    // Counter-clockwise as seen, with y growing downwards.
    _xform.rotate(-_rotationDegrees);
    _xImageRect = QRectF(-c.width() / 2.0, -c.height() / 2.0, c.width(), c.height());
    const QRectF& r = _xImageRect;
    _handles = FrameHandles(r, _xform);
    const double b = _buttonHalfSize;
    // For a layer of 200 x 100 with a half button of 16, the rotate button is centred at (126, 0),
    // the horizontal flip at (-126, 0) and the vertical flip at (0, -76). These points serve
    // drawing under the layer's transform; their mapped twins below serve hit testing.
    _rotateImagePoint = QPointF(r.right() + kButtonGap + b, r.center().y());
    _fliphImagePoint = QPointF(r.left() - b - kButtonGap, r.center().y());
    _flipvImagePoint = QPointF(r.center().x(), r.top() - kButtonGap - b);
    _rotateImagePointX = _xform.map(_rotateImagePoint);
    _fliphImagePointX = _xform.map(_fliphImagePoint);
    _flipvImagePointX = _xform.map(_flipvImagePoint);
    using H = FrameHandles;
    _xpath = QPolygonF({_handles.at(H::BottomLeft), _handles.at(H::BottomRight),
                        _handles.at(H::TopRight), _handles.at(H::TopLeft)});
    redraw();
}

// --- Pointer -----------------------------------------------------------------

int32_t MontageTool::locate(const QPointF& p) {
    // A button 32 wide gives 16 - 8 = 8. Buttons are tested before handles, so they win where the
    // two overlap. The result is also left in _clipLocation, which the cursor, press and drag code
    // reads afterwards.
    const double button = _buttonHalfSize - kButtonHitInset;
    const struct {
        int32_t location;
        QPointF origin;
    } buttons[] = {
        {RotateButton, _rotateImagePointX},
        {FlipHorizontalButton, _fliphImagePointX},
        {FlipVerticalButton, _flipvImagePointX},
    };
    // The buttons are drawn only on a selected layer, and only there do they answer.
    for (const auto& zone : buttons) {
        if (_shouldFocus && FrameHandles::isNear(p, zone.origin, QSizeF(button, button))) {
            _clipLocation = zone.location;
            return _clipLocation;
        }
    }
    const double reach = FrameHandles::kReach;
    // An inside answer is checked against the turned outline, so that a point beside a tilted
    // layer counts as outside.
    _clipLocation = _handles.handleAt(p, QSizeF(reach, reach));
    if (_clipLocation == FrameHandles::Inside && !_xpath.containsPoint(p, Qt::OddEvenFill))
        _clipLocation = FrameHandles::Outside;
    return _clipLocation;
}

void MontageTool::updateCursor() {
    if (!_canvas)
        return;
    const Qt::CursorShape shape = _clipLocation == FrameHandles::Inside    ? Qt::OpenHandCursor
                                  : _clipLocation == FrameHandles::Outside ? Qt::CrossCursor
                                                                           : Qt::PointingHandCursor;
    _canvas->eventView()->setCursor(shape);
    _canvas->eventView()->setToolTip(toolTip(_clipLocation));
}

QString MontageTool::toolTip(int32_t location) {
    switch (location) {
    case FrameHandles::Outside:
        return {};
    case FrameHandles::Inside:
        return qtTrId("Montage_Move_Tooltip");
    case RotateButton:
        return qtTrId("Montage_Rotate_Tooltip");
    case FlipHorizontalButton:
        return qtTrId("Montage_FlipHorizontal_Tooltip");
    case FlipVerticalButton:
        return qtTrId("Montage_FlipVertical_Tooltip");
    default:
        return qtTrId("Montage_Scale_Tooltip");
    }
}

void MontageTool::setActive(bool active) {
    _frame.setActive(active);
    _shouldDrag = false;
    if (!active && _canvas) {
        _canvas->eventView()->setCursor(Qt::CrossCursor);
        _canvas->eventView()->setToolTip({});
    }
}

void MontageTool::press(const Pointer& pointer) {
    const QPointF point = _lastLocation = pointer.documentPoint;
    // Taken before a flip or drag alters the layer, as recordArrangement needs the earlier state
    // to compare with.
    _arrangementAtPress = arrangement();
    switch (locate(point)) {
    case FlipHorizontalButton:
    case FlipVerticalButton:
        _shouldDrag = _shouldRotate = false;
        _shouldFocus = true;
        if (_clipLocation == FlipHorizontalButton)
            _shouldFlipHorizontally = !_shouldFlipHorizontally;
        else
            _shouldFlipVertically = !_shouldFlipVertically;
        // A flip is complete at the press and is recorded here: with both drag flags off, release
        // records nothing.
        layerChanged();
        recordArrangement();
        break;
    case FrameHandles::Outside:
        // Pressing beside the layer deselects it, which hides the frame and stops the buttons from
        // answering until the layer is pressed again.
        _shouldDrag = _shouldRotate = _shouldFocus = false;
        break;
    case RotateButton:
        _shouldRotate = _shouldFocus = true;
        _shouldDrag = false;
        // The centre is fixed for the whole turn, so the angle depends on the pointer's position
        // alone and not on the path it took.
        _clippingRectCenter = layerCenter();
        break;
    default:
        if (_canvas && _xpath.containsPoint(point, Qt::OddEvenFill))
            _canvas->eventView()->setCursor(Qt::ClosedHandCursor);
        if (_clipLocation != FrameHandles::Inside) {
            // Scaling is worked out from the handle and rectangle at the press, so that rounding
            // does not build up over many moves. The handle is kept as a vector from the layer's
            // centre.
            _grabbedHandle = _handles.at(FrameHandles::Location(_clipLocation)) - layerCenter();
            _rectAtPress = _frame.rect();
        }
        _dragPoint = point;
        _shouldDrag = _shouldFocus = true;
        _shouldRotate = false;
        break;
    }
    // Fast drawing while the layer is handled.
    _shouldInterpolate = false;
    redraw();
}

void MontageTool::move(const Pointer& pointer, bool dragging) {
    const QPointF point = pointer.documentPoint;
    if (!dragging) {
        locate(point);
        updateCursor();
    } else if ((_shouldDrag || _shouldRotate) && point != _lastLocation) {
        if (_shouldRotate)
            rotateTowards(point);
        else
            dragTo(point);
    }
}

void MontageTool::release(const Pointer& pointer) {
    // Must come before the flags are cleared below, as they tell a drag or turn from a plain
    // release.
    if (_shouldDrag || _shouldRotate)
        recordArrangement();
    locate(pointer.documentPoint);
    if (_clipLocation == FrameHandles::Outside)
        updateCursor();
    else if (_clipLocation == FrameHandles::Inside && _canvas)
        _canvas->eventView()->setCursor(Qt::OpenHandCursor);
    _shouldDrag = _shouldRotate = false;
    _shouldInterpolate = true;
    redraw();
}

void MontageTool::geometryChanged() {
    setTransformRect(_canvas->transformRect());
}

// Absolute: the layer's right side, where the button sits, points at the pointer.
void MontageTool::rotateTowards(const QPointF& point) {
    // A pointer straight above the centre, at (0, -50) from it, gives 90 degrees; straight below
    // gives -90, brought to 270 so that angles run from 0 up to 360.
    const QPointF d = point - _clippingRectCenter;
    // Counter-clockwise as seen: y grows downwards.
    double angle = std::atan2(-d.y(), d.x()) * kRadiansToDegrees;
    if (angle < 0.0)
        angle += 360.0;
    _rotationDegrees = angle;
    layerChanged();
    _lastLocation = point;
}

void MontageTool::dragTo(const QPointF& point) {
    QRectF c = _frame.rect();
    if (_clipLocation == FrameHandles::Inside) {
        c.translate(point - _lastLocation);
    } else {
        // Scaled about the centre, proportions kept: the grabbed handle goes
        // to the point of its line through the centre nearest the pointer, so
        // a corner follows the pointer along its diagonal and an edge across.
        const QPointF handle = _grabbedHandle;
        const QPointF target = handle + (point - _dragPoint);
        // Projects the target on the line through the centre and handle. With the handle at (100,
        // 50) and a pointer move of (20, 10), the scale is 15000 / 12500 = 1.2, so a 200 x 100
        // layer becomes 240 x 120.
        const double scale =
            QPointF::dotProduct(target, handle) / QPointF::dotProduct(handle, handle);
        // Dragging across the centre makes the scale negative; the height stops at 1 instead of
        // turning the rectangle inside out, and the width follows from it.
        const double h = std::max(1.0, _rectAtPress.height() * scale);
        const double w = _aspect * h;
        const QPointF centre = _rectAtPress.center();
        c = QRectF(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h);
    }
    _lastLocation = point;
    _frame.setRect(c);
    _frame.keep();
    layerChanged();
}

// --- Drawing -------------------------------------------------------------------

// The cut-out at the layer's size on screen, averaged down as the montage
// does it; made again only when the cut-out or that size changed.
// Null until the background has made it: the preview stands in meanwhile,
// as averaging 24 megapixels down takes longer than a frame.
QImage MontageTool::settledImage() {
    const QImage full = cutout();
    const double dpr = _canvas->devicePixelRatioF();
    const QSizeF size = _frame.rect().size() * dpr;
    if (full.cacheKey() != _settledSource || size != _settledSize) {
        // Key and size are stored before the job starts, so repaints that come while it runs do
        // not start it again. Clearing the old picture makes paintOverlay fall back to the
        // preview. The size is in device pixels: 300 x 200 at a ratio of 2 asks for 600 x 400.
        _settledSource = full.cacheKey();
        _settledSize = size;
        _settledImage = QImage();
        _settledJob.run([full, size] { return reducedForLayer(full, size); },
                        [this](const QImage& settled) {
                            _settledImage = settled;
                            redraw();
                        });
    }
    return _settledImage;
}

void MontageTool::paintOverlay(QPainter& painter, const QRectF&) {
    if (!_frame.isActive() || !_canvas)
        return;
    const QImage full = _shouldInterpolate ? settledImage() : QImage();
    const QImage& layer = full.isNull() ? _currentImage : full;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !full.isNull());
    const QRectF vis = _canvas->visibleRect();
    // The layer's transform applies first, then the shift to the visible area: a centre at (500,
    // 300) with the view starting at (200, 100) is drawn at (300, 200).
    painter.setWorldTransform(_xform * QTransform::fromTranslate(-vis.x(), -vis.y()), true);
    // This inner state confines the mirroring to the picture; the frame and its buttons are drawn
    // after it is undone, turned with the layer but not flipped.
    painter.save();
    painter.scale(_shouldFlipHorizontally ? -1.0 : 1.0, _shouldFlipVertically ? -1.0 : 1.0);
    if (!layer.isNull())
        painter.drawImage(_xImageRect, layer);
    painter.restore();
    if (_shouldFocus)
        drawFrame(painter);
    painter.restore();
}

void MontageTool::drawFrame(QPainter& painter) const {
    const QRectF& r = _xImageRect;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    FrameHandles::drawOuterOutline(painter, r);
    FrameHandles::drawInnerOutline(painter, r);
    // On a small layer the squares would cover the picture, so they are left out; the outlines and
    // buttons remain.
    if (r.width() > FrameHandles::kSquaresMinimumSide &&
        r.height() > FrameHandles::kSquaresMinimumSide) {
        painter.setPen(QPen(Qt::black, 1.0));
        painter.setBrush(Qt::white);
        for (const FrameHandles::Location handle : FrameHandles::kHandles) {
            QRectF square = FrameHandles::square(r, handle, kHandleSide, kHandleInward);
            // The top square sits a pixel left of the middle.
            if (handle == FrameHandles::TopEdge)
                square.translate(-1.0, 0.0);
            painter.drawRect(square);
        }
    }
    drawButton(painter, _rotateImage, _rotateImagePoint);
    drawButton(painter, _fliphImage, _fliphImagePoint);
    drawButton(painter, _flipvImage, _flipvImagePoint);
}

void MontageTool::drawButton(QPainter& painter, const QImage& image, const QPointF& center) const {
    painter.save();
    // Moves the origin to the button's centre in layer coordinates, so the button travels and
    // turns with the layer while keeping its own size.
    painter.translate(center);
    painter.drawImage(QRectF(-_buttonHalfSize, -_buttonHalfSize, _buttonSize, _buttonSize), image);
    painter.restore();
}

} // namespace tessivo

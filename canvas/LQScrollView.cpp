/*
 * Shows the photo with its strokes and turns mouse, wheel, trackpad and key input into panning,
 * zooming and tool calls. The geometry holds scale and anchor, and the visible part is derived
 * from them at each paint. Pan, zoom and resize all pass through setAnchorPoint(), which also
 * repaints, reports the zoom and lets the active tool follow. Mouse buttons are offered to the
 * hand pan first and then to the tool of the current mode. New pictures arrive through the
 * document's signals.
 */
#include "LQScrollView.h"

#include "ASCSquiggleView.h"
#include "ImageOpenCV.h"
#include "LQBrushTool.h"
#include "LQBrushView.h"
#include "LQCanvasImageView.h"
#include "LQCanvasLayerPainter.h"
#include "LQCropView.h"
#include "LQEditingHost.h"
#include "LQEventView.h"
#include "LQMontageView.h"
#include "LQScrollIndicators.h"
#include "LQUndoManager.h"
#include "MainQueue.h"
#include "NotificationCenter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace {

const QColor kWorkingImageTint = QColor::fromRgbF(0.2f, 0.2f, 1.0f, 0.6f);

constexpr auto kResizeBurst = 1000ms;
// A crop waits until the last zoom is at least this old.
constexpr auto kZoomSettle = 400ms;

} // namespace

LQScrollView::LQScrollView(LQUndoManager& document, QWidget* parent)
    : QWidget(parent), _document(document), _imageView(new LQCanvasImageView(this)),
      _workingImageView(new LQCanvasImageView(this)),
      _scrollIndicators(new LQScrollIndicators(this)) {
    // Qt no longer clears the background, so paintEvent() has to cover every pixel it is asked
    // for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button down too, or the brush circle would not follow the pointer.
    setMouseTracking(true);
    connect(_imageView, &LQCanvasImageView::imageChanged, this, qOverload<>(&LQScrollView::update));
    connect(_workingImageView, &LQCanvasImageView::imageChanged, this,
            qOverload<>(&LQScrollView::update));
    connect(_imageView, &LQCanvasImageView::reducedImagesChanged, this,
            qOverload<>(&LQScrollView::update));
    setSquiggleView(new ASCSquiggleView(document, this));
    // The handlers connected here use the crop and montage views built further down, so they may
    // run only once those exist.
    followDocument();

    _brushView = new LQBrushView(this);
    _brushView->hide();
    // Made after the brush view, as Qt stacks later siblings on top.
    _eventView = new LQEventView(this);
    _eventView->setGeometry(rect());

    connect(_scrollIndicators, &LQScrollIndicators::needsDisplay, this,
            qOverload<const QRect&>(&LQScrollView::update));
    _tools[BrushMode] = std::make_unique<LQBrushTool>(*this, _strokeLayers);
    auto cropView = std::make_unique<LQCropView>(this);
    // The tool array owns the view; this plain pointer is good only while its slot is left alone.
    _cropView = cropView.get();
    _tools[CropMode] = std::move(cropView);
    auto montageView = std::make_unique<LQMontageView>(this);
    _montageView = montageView.get();
    _tools[MontageMode] = std::move(montageView);
    _tool = toolForMode(_mode);
}

LQScrollView::~LQScrollView() = default;

void LQScrollView::followDocument() {
    // In montage mode the canvas shows the backdrop; the cut-out is the layer over it.
    connect(&_document, &LQUndoManager::workingImageChanged, this, [this](const QImage& image) {
        if (_mode == MontageMode)
            _montageView->cutoutChanged();
        else
            setImage(image);
    });
    connect(&_document, &LQUndoManager::currentImageChanged, this, [this](const QImage& image) {
        if (_mode == MontageMode) {
            _montageView->cutoutChanged();
            return;
        }
        // Only the picture is swapped: zoom, anchor and stroke layers stay. A new working image
        // goes through setImage() instead and starts over.
        _imageView->setImage(image);
        if (_host)
            _host->setMapViewImageNeedsUpdate(true);
    });
}

void LQScrollView::setSquiggleView(ASCSquiggleView* view) {
    _squiggleView = view;
    connect(view, &ASCSquiggleView::needsDisplay, this, [this](const QRectF& imageRect) {
        // Both caches of the change are dealt with: the stored layers are marked stale and the
        // matching part of the viewport is repainted. Without the first, the repaint would show
        // the old strokes.
        _strokeLayers.invalidate(imageRect);
        update(geometry().viewportRectOfImageRect(imageRect));
    });
}

void LQScrollView::hidePanZoomView() {
    if (_host)
        _host->hidePanZoomView();
}

LQCanvasGeometry& LQScrollView::geometry() const {
    // The viewport size is refreshed at each call, so code should come through here and not use
    // _geometry directly, which may still hold the size from before a resize.
    _geometry.setViewportSize(size());
    return _geometry;
}

// --- Image and geometry ---------------------------------------------------

void LQScrollView::setImage(const QImage& image) {
    const QImage pixelImage = pixelSizeImage(image);
    // The size goes in before zoomToFit() and updateContentViews() below, which both work from it.
    geometry().setImageSize(pixelImage.size());
    _cropView->setImageWidth(pixelImage.width());
    _cropView->setImageHeight(pixelImage.height());
    _cropView->unlockFrame();
    _montageView->unlockFrame();
    // The document usually has shown this image already: its reduced copies
    // are made once and shared.
    _imageView->setImage(pixelImage);
    _workingImageView->setImage(*_imageView);
    _strokeLayers.reset(pixelImage.size());
    updateContentViews();
    zoomToFit();
    // With scrolling off, a mouse wheel zooms the new picture instead of panning it.
    disableScroll();
    updateModeOverlay();
    if (_host)
        _host->setMapViewImageNeedsUpdate(true);
}

void LQScrollView::reset() {
    _imageView->setImage(QImage());
    _workingImageView->setImage(QImage());
}

void LQScrollView::updateContentViews() {
    _strokeLayers.keeping([&] { _squiggleView->setSize(geometry().imageSize()); });
    update();
}

void LQScrollView::setMode(int32_t mode) {
    hidePanZoomView();
    // Montage mode has the backdrop on the canvas, so leaving it brings the document's picture
    // back. This goes through setImage() and therefore also zooms to fit.
    if (_mode == MontageMode && mode != MontageMode)
        setImage(document().getCurrentImage());
    _mode = mode;
    _tool = toolForMode(mode);
    // Each tool is told its state, even if it did not change, so setActive() must bear repeated
    // calls. In a mode without a tool, _tool is null and all of them are switched off.
    for (const auto& tool : _tools) {
        if (tool)
            tool->setActive(tool.get() == _tool);
    }
    updateModeOverlay();
    update();
}

LQCanvasTool* LQScrollView::toolForMode(int32_t mode) const {
    // Null for a negative mode, one past the array or an empty slot; callers therefore test _tool
    // before using it.
    return mode >= 0 && size_t(mode) < _tools.size() ? _tools[size_t(mode)].get() : nullptr;
}

void LQScrollView::updateModeOverlay() {
    if (_tool)
        _tool->geometryChanged();
}

void LQScrollView::zoomAboutAnchor(double scale) {
    geometry().setScale(scale);
    // Setting the anchor to its own value is not idle: it sends the zoom notification and moves
    // the tool's overlay to the new scale.
    setAnchorPoint(anchorPoint());
    scrollToAnchorPoint();
}

void LQScrollView::zoomIn() {
    zoomAboutAnchor(scale() * 1.5);
}

void LQScrollView::zoomOut() {
    // Not the inverse of zoomIn(): within the geometry's limits, 1.0 goes to 1.5 and then to 0.75.
    zoomAboutAnchor(scale() * 0.5);
    setAnchorPoint(centerAnchorPoint(anchorPoint()));
    scrollToAnchorPoint();
}

void LQScrollView::zoomToActualSize() {
    zoomAboutAnchor(1.0);
}

void LQScrollView::zoomToFit() {
    LQCanvasGeometry& g = geometry();
    // Worked out anew each time, as the viewport or the image may have changed size since the last
    // fit.
    g.updateFitScale();
    g.setScale(g.fitScale());
    setAnchorPoint(QPointF(0.5, 0.5));
    scrollToAnchorPoint();
}

void LQScrollView::setScale(double scale) {
    geometry().setScale(scale);
    update();
    // Reports the scale read back from the geometry, not the argument, as a whole percentage:
    // 0.667 gives 67. Pans send it as well, since setAnchorPoint() comes through here.
    NotificationCenter::defaultCenter().post(ZoomPercentageChangeNotification,
                                             int(std::lround(this->scale() * 100.0)), this);
}

void LQScrollView::setAnchorPoint(const QPointF& anchor) {
    geometry().setAnchorPoint(anchor);
    setScale(scale());
    updateModeOverlay();
}

void LQScrollView::scrollToAnchorPoint() {
    // The visible rectangle is derived from the anchor; scrolling is a repaint.
    update();
}

LQCanvasTool::Pointer LQScrollView::pointerAt(const QPointF& viewportPoint) const {
    // Tools get both positions: strokes use image points, the brush circle viewport points.
    return {translatedSquiggleFromPoint(viewportPoint), viewportPoint};
}

void LQScrollView::squiggleFix() {
    dispatchAsyncMain(this, [this] {
        setAnchorPoint(anchorPoint());
        scrollToAnchorPoint();
    });
}

void LQScrollView::windowDidResize() {
    const Clock::time_point now = Clock::now();
    // A burst of resizes keeps the anchor it started with, whatever centring
    // did to it on the way.
    if (!_lastResizeDate || now - *_lastResizeDate > kResizeBurst)
        _resizeAnchorPoint = anchorPoint();
    // The burst is timed from the latest resize, not the first: resizes at 0, 800 and 1600 ms all
    // use the anchor found at 0.
    _lastResizeDate = now;
    _eventView->setGeometry(rect());
    updateContentViews();
    setAnchorPoint(centerAnchorPoint(_resizeAnchorPoint));
    scrollToAnchorPoint();
}

void LQScrollView::updateCropView() {
    _cropView->setTransformRect(getTransformRect());
}

void LQScrollView::crop() {
    // A crop that comes too soon after a zoom tries again 400 ms later, and once more if zooming
    // went on. With a zoom at 0 ms and a crop at 100, the retry at 500 goes through.
    if (_lastZoomEventDate && Clock::now() - *_lastZoomEventDate < kZoomSettle) {
        if (_host)
            _host->showActivity_blockInterface(true);
        // Precise: a coarse timer may fire early, still inside the settling time.
        QTimer::singleShot(kZoomSettle, Qt::PreciseTimer, this, [this] {
            crop();
            if (_host)
                _host->showActivity_blockInterface(false);
        });
        return;
    }
    if (_host)
        _host->showActivity_blockInterface(false);
    dispatchAsyncMain(this, [this] { applyCrop(); });
}

// The frame in working-image pixels, rounded outwards but kept inside the image.
void LQScrollView::applyCrop() {
    const QRectF tr = getTransformRect();
    const QSizeF image = geometry().imageSize();
    // An empty rectangle must be turned away here, because its sides are divisors below.
    if (!hasImage() || tr.isEmpty())
        return;
    const QRectF c = _cropView->getClippingRect();
    // Image pixels per viewport pixel on each axis: an image 2000 wide shown 500 wide gives 4.
    const double fx = image.width() / tr.width();
    const double fy = image.height() / tr.height();
    // A hair above a whole number is that number.
    constexpr double kSlack = 1e-6;
    // At a factor of 4, a frame starting at 10.3 gives 41.2 and so column 41. The upper limit of
    // width - 1 leaves at least one column for the crop.
    const double x = std::clamp(std::floor(c.x() * fx + kSlack), 0.0, image.width() - 1.0);
    const double y = std::clamp(std::floor(c.y() * fy + kSlack), 0.0, image.height() - 1.0);
    // A frame 100.1 wide gives 400.4 and so 401 columns, while 400.0000001 stays 400 thanks to the
    // slack. As x is at most width - 1, the upper bound never falls below 1, which std::clamp
    // requires.
    const double w = std::clamp(std::ceil(c.width() * fx - kSlack), 1.0, image.width() - x);
    const double h = std::clamp(std::ceil(c.height() * fy - kSlack), 1.0, image.height() - y);
    _document.newActionWithCropRect(QRectF(x, y, w, h));
    // The frame is refitted after the document has taken the crop, and cropDidApply() comes last
    // so that its receivers find the frame up to date.
    dispatchAsyncMain(this, [this] {
        _cropView->unlockFrame();
        updateCropView();
        emit cropDidApply();
    });
}

void LQScrollView::resizeEvent(QResizeEvent*) {
    windowDidResize();
}

// --- Scrolling and zooming ------------------------------------------------

void LQScrollView::enableScroll() {
    // Both functions post the same toggle, so the flag is checked first: posting it while
    // scrolling is already on would switch it off.
    if (!_scrollEnabled)
        NotificationCenter::defaultCenter().post(ToggleScrollNotification);
}

void LQScrollView::disableScroll() {
    if (_scrollEnabled)
        NotificationCenter::defaultCenter().post(ToggleScrollNotification);
}

void LQScrollView::wheelEvent(QWheelEvent* event) {
    event->accept();
    const bool gestureBegins = event->phase() == Qt::ScrollBegin;
    // Only trackpads report phases: a touch starts two-finger panning.
    if (gestureBegins)
        enableScroll();
    hidePanZoomView();
    const QPointF delta = LQZoomGesture::wheelDelta(*event);
    // Shift turns a mouse wheel sideways, as elsewhere on the desktop.
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0.0) {
        // A turn of (0, 120) becomes (120, 0). A delta that already has a sideways part is left as
        // it is.
        panWithDelta(QPointF(delta.y(), 0.0));
        return;
    }
    // While scrolling is on, the wheel pans. Otherwise it zooms by adding to the scale, so 0.5
    // with a zoom delta of 0.1 becomes 0.6.
    if (_scrollEnabled) {
        panWithDelta(delta);
        return;
    }
    _zoomGesture.wheelTurned(gestureBegins);
    zoomWithEvent(scale() + LQZoomGesture::zoomDelta(*event, delta), event->position(),
                  gestureBegins);
}

void LQScrollView::panWithDelta(const QPointF& delta) {
    setAnchorPoint(geometry().pannedAnchorPoint(LQZoomGesture::panStep(delta, scale())));
    _scrollIndicators->showForGeometry(geometry());
    scrollToAnchorPoint();
}

void LQScrollView::panByDrag(const QPointF& viewportDelta) {
    // The distance is passed on in viewport pixels as the pointer made it; only wheel deltas go
    // through panStep().
    setAnchorPoint(geometry().draggedAnchorPoint(viewportDelta));
    _scrollIndicators->showForGeometry(geometry());
    scrollToAnchorPoint();
}

void LQScrollView::keyPressEvent(QKeyEvent* event) {
    spaceKeyEvent(event, true);
}

void LQScrollView::keyReleaseEvent(QKeyEvent* event) {
    spaceKeyEvent(event, false);
}

// Space held turns the left button into a hand; other keys go on to the window.
void LQScrollView::spaceKeyEvent(QKeyEvent* event, bool down) {
    if (event->key() != Qt::Key_Space) {
        event->ignore();
        return;
    }
    // A held key repeats, and its repeated events must not switch the hand on and off.
    if (!event->isAutoRepeat()) {
        _handPan.setSpaceHeld(down);
        updateCursor();
    }
}

// A Space let go elsewhere never comes back here.
void LQScrollView::focusOutEvent(QFocusEvent*) {
    // A pan under way goes on, because it ends with its mouse button and not with Space.
    _handPan.setSpaceHeld(false);
    updateCursor();
}

void LQScrollView::updateCursor() {
    // Set on the event view, since that one lies over the canvas under the pointer.
    _eventView->setCursor(_handPan.cursor());
}

void LQScrollView::zoomWithEvent(double scale, const QPointF& position, bool gestureBegins) {
    // Read by crop(), which holds back until zooming has settled.
    _lastZoomEventDate = Clock::now();
    // The scale changes first, so that the point under the pointer is worked out with the new one.
    setScale(scale);
    const QPointF aimed = anchorPointWithLocation(geometry().documentPoint(position));
    const QPointF target = _zoomGesture.targetFor(aimed, gestureBegins, Clock::now());
    setAnchorPoint(geometry().driftedAnchorPoint(target));
    scrollToAnchorPoint();
    // The brush circle follows the new scale.
    if (_tool)
        _tool->move(pointerAt(position), false);
}

void LQScrollView::magnifyWithEvent(double magnification, const QPointF& position) {
    enableScroll();
    hidePanZoomView();
    zoomWithEvent(scale() + magnification, position, _zoomGesture.takePinchBegin());
}

bool LQScrollView::event(QEvent* event) {
    if (event->type() != QEvent::NativeGesture)
        return QWidget::event(event);
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    // The start is only noted here; the next zoom step collects it through takePinchBegin(). Other
    // native gestures are swallowed without effect.
    if (gesture->gestureType() == Qt::BeginNativeGesture)
        _zoomGesture.pinchBegins();
    else if (gesture->gestureType() == Qt::ZoomNativeGesture)
        magnifyWithEvent(gesture->value(), gesture->position());
    return true;
}

// --- Pointer --------------------------------------------------------------

// Modes without a tool leave the clicks to their own overlays.
void LQScrollView::mousePressEvent(QMouseEvent* event) {
    // The hand comes before the tool, so a pan never starts a stroke. While one is under way it
    // takes further presses too, whatever the button.
    if (hasImage() && _handPan.press(event->button(), event->position())) {
        hidePanZoomView();
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || !_tool) {
        event->ignore();
        return;
    }
    hidePanZoomView();
    if (hasImage())
        _tool->press(pointerAt(event->position()));
}

void LQScrollView::mouseMoveEvent(QMouseEvent* event) {
    // There is a distance only during a pan, and the tool does not see those moves.
    if (const std::optional<QPointF> delta = _handPan.move(event->position())) {
        panByDrag(*delta);
        return;
    }
    // The tool hears of moves without a button as well, to keep its circle in place. Without an
    // image a move never counts as a drag, just as the press was not passed on.
    if (_tool)
        _tool->move(pointerAt(event->position()),
                    (event->buttons() & Qt::LeftButton) && hasImage());
}

void LQScrollView::mouseReleaseEvent(QMouseEvent* event) {
    // During a pan each release is taken here, but only the button that started the pan ends it.
    if (_handPan.release(event->button())) {
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || !_tool) {
        event->ignore();
        return;
    }
    _tool->release(pointerAt(event->position()));
}

void LQScrollView::enterEvent(QEnterEvent* event) {
    // Keys go where the user is working: a field edited in the side panel
    // gives up the keyboard once the pointer is back over the photo.
    setFocus(Qt::MouseFocusReason);
    if (_tool)
        _tool->enter(pointerAt(event->position()));
}

void LQScrollView::leaveEvent(QEvent*) {
    if (_tool)
        _tool->leave();
}

void LQScrollView::setWorkingImageShown(bool shown) {
    _workingImageShown = shown;
    // Rounded outwards, so that pixels partly covered at the image's edge are repainted as well.
    update(geometry().viewportImageRect().toAlignedRect());
}

// --- Painting -------------------------------------------------------------

void LQScrollView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (hasImage()) {
        // Layers are drawn only where the image meets the part to be repainted.
        const QRectF area = geometry().viewportImageRect() & QRectF(event->rect());
        LQCanvasLayerPainter layers(painter, geometry());
        // What lies under the picture shows through its transparent parts: the tinted working
        // image while the pointer is over the canvas with the brush, so that removed areas can be
        // seen, or else the checkerboard.
        if (_workingImageShown) {
            layers.drawImage(*_workingImageView, area);
            painter.fillRect(area, kWorkingImageTint);
        } else {
            layers.drawAlphaPattern(area);
        }
        // The order from here is picture, strokes, tool overlay; each covers the one before.
        layers.drawImage(*_imageView, area);
        if (!_squiggleView->isHidden())
            layers.drawStrokes(_strokeLayers, *_squiggleView, area);
        if (_tool)
            _tool->paintOverlay(painter, area);
    }
    // Drawn last to stay on top, and outside the image check, so it runs on an empty canvas too.
    _scrollIndicators->draw(painter);
}

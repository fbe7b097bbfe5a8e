/*
 * Shows the photo, the cut-out and the strokes in one widget, and turns mouse, wheel, key and
 * gesture events into panning, zooming or calls on the current mode's tool. What is visible
 * follows from a scale and an anchor point kept in the geometry; panning and zooming change these
 * and ask for a repaint. Images arrive through the document's signals, which in montage mode go to
 * the montage tool instead. A mouse press goes first to an open navigator, then to the hand pan,
 * and last to the tool.
 */
#include "Canvas.h"

#include "BrushCursor.h"
#include "BrushTool.h"
#include "CanvasImageLayer.h"
#include "CanvasLayerPainter.h"
#include "CanvasOverlay.h"
#include "CropTool.h"
#include "Document.h"
#include "ImageOpenCV.h"
#include "MontageTool.h"
#include "ScrollIndicators.h"
#include "Shortcuts.h"
#include "StrokeLayer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessivo {

using namespace std::chrono_literals;

namespace {

// Resizes no further apart than this belong to one burst.
constexpr auto kResizeBurst = 1000ms;
// A crop asked for sooner than this after a zoom step is put off.
constexpr auto kZoomSettle = 400ms;

} // namespace

Canvas::Canvas(Document& document, QWidget* parent)
    : QWidget(parent), _document(document), _imageView(new CanvasImageLayer(this)),
      _workingImageView(new CanvasImageLayer(this)), _scrollIndicators(new ScrollIndicators(this)) {
    // Qt no longer clears the background, so paintEvent() has to fill the whole exposed rectangle
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is down and the brush circle would
    // not follow the pointer.
    setMouseTracking(true);
    // The right button pans: no context menu, and its events stay here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    connect(_imageView, &CanvasImageLayer::imageChanged, this, qOverload<>(&Canvas::update));
    connect(_workingImageView, &CanvasImageLayer::imageChanged, this, qOverload<>(&Canvas::update));
    connect(_imageView, &CanvasImageLayer::reducedImagesChanged, this,
            qOverload<>(&Canvas::update));
    setStrokeLayer(new StrokeLayer(document, this));
    followDocument();

    _brushView = new BrushCursor(this);
    _brushView->hide();
    // Child widgets stack in order of creation, so the overlay lies above the brush circle. It
    // covers the whole canvas and carries the cursor shape.
    _eventView = new CanvasOverlay(this);
    _eventView->setGeometry(rect());

    connect(_scrollIndicators, &ScrollIndicators::needsDisplay, this,
            qOverload<const QRect&>(&Canvas::update));
    _tools[BrushMode] = std::make_unique<BrushTool>(*this, _strokeLayers);
    auto cropTool = std::make_unique<CropTool>(this);
    // _tools owns the tool; the plain pointer serves calls that the common tool interface does not
    // offer, and lives as long as the table entry.
    _cropTool = cropTool.get();
    _tools[CropMode] = std::move(cropTool);
    auto montageTool = std::make_unique<MontageTool>(this);
    _montageTool = montageTool.get();
    _tools[MontageMode] = std::move(montageTool);
    _tool = toolForMode(_mode);
}

Canvas::~Canvas() = default;

void Canvas::followDocument() {
    // In montage mode the canvas shows the backdrop; the cut-out is the layer over it.
    connect(&_document, &Document::workingImageChanged, this, [this](const QImage& image) {
        if (_mode == MontageMode)
            _montageTool->cutoutChanged();
        else
            setImage(image);
    });
    connect(&_document, &Document::currentImageChanged, this, [this](const QImage& image) {
        if (_mode == MontageMode) {
            _montageTool->cutoutChanged();
            return;
        }
        // Swaps the picture alone: zoom, position and strokes stay as they are, unlike after
        // setImage().
        _imageView->setImage(image);
    });
}

void Canvas::setStrokeLayer(StrokeLayer* view) {
    _strokeLayer = view;
    connect(view, &StrokeLayer::needsDisplay, this, [this](const QRectF& imageRect) {
        // Painting draws from these cached layers, so a repaint without this would bring back the
        // old strokes.
        _strokeLayers.invalidate(imageRect);
        update(geometry().viewportRectOfImageRect(imageRect));
    });
}

void Canvas::hideNavigator() {
    emit hideNavigatorRequested();
}

CanvasGeometry& Canvas::geometry() const {
    // The viewport size is refreshed on each access, so go through here rather than read
    // _geometry, which may still hold the size before a resize.
    _geometry.setViewportSize(size());
    return _geometry;
}

// --- Image and geometry ---------------------------------------------------

void Canvas::setImage(const QImage& image) {
    const QImage pixelImage = pixelSizeImage(image);
    // The geometry has to know the new size before zoomToFit() below works out the fitting scale.
    geometry().setImageSize(pixelImage.size());
    _cropTool->setImageSize(pixelImage.size());
    _cropTool->unlockFrame();
    _montageTool->unlockFrame();
    // The document usually has shown this image already: its reduced copies
    // are made once and shared.
    _imageView->setImage(pixelImage);
    _workingImageView->setImage(*_imageView);
    _strokeLayers.reset(pixelImage.size());
    updateContentViews();
    zoomToFit();
    disableScroll();
    updateModeOverlay();
}

void Canvas::reset() {
    _montageTool->forgetArrangement();
    _imageView->setImage(QImage());
    _workingImageView->setImage(QImage());
}

void Canvas::updateContentViews() {
    // Runs on each viewport resize as well, when the image size, and with it the strokes, has not
    // changed.
    _strokeLayers.keeping([&] { _strokeLayer->setSize(geometry().imageSize()); });
    update();
}

void Canvas::setMode(int32_t mode) {
    hideNavigator();
    // Back from the backdrop: the photo goes under the cut-out again, where
    // painting shows it.
    if (_mode == MontageMode && mode != MontageMode) {
        setImage(document().originalImage());
        // setImage() has put the original into both layers; the upper one now gets the cut-out
        // back.
        _imageView->setImage(document().currentImage());
    }
    _mode = mode;
    _tool = toolForMode(mode);
    // Every tool is told, so the previous one is switched off. The table's order decides who comes
    // first: a new tool may be activated before the old one is deactivated.
    for (const auto& tool : _tools) {
        if (tool)
            tool->setActive(tool.get() == _tool);
    }
    updateModeOverlay();
    update();
    emit modeChanged(mode);
}

CanvasTool* Canvas::toolForMode(int32_t mode) const {
    // Yields null for a mode outside the table or without a tool, so callers have to test _tool
    // before using it.
    return mode >= 0 && size_t(mode) < _tools.size() ? _tools[size_t(mode)].get() : nullptr;
}

void Canvas::updateModeOverlay() {
    if (_tool)
        _tool->geometryChanged();
}

void Canvas::zoomAboutAnchor(double scale) {
    geometry().setScale(scale);
    // The anchor stays the same, but setAnchorPoint() brings the indicators, the zoom percentage
    // and the tool's overlay into line with the new scale.
    setAnchorPoint(anchorPoint());
    scrollToAnchorPoint();
}

void Canvas::zoomIn() {
    zoomAboutAnchor(scale() * 1.5);
}

void Canvas::zoomOut() {
    // Not the inverse of zoomIn(): the factors 1.5 and 0.5 take 100% to 150% and then to 75%.
    zoomAboutAnchor(scale() * 0.5);
    setAnchorPoint(centerAnchorPoint(anchorPoint()));
    scrollToAnchorPoint();
}

void Canvas::zoomToActualSize() {
    zoomAboutAnchor(1.0);
}

void Canvas::zoomToFit() {
    CanvasGeometry& g = geometry();
    // The fitting scale is stored, not computed on request, so it is updated before it is read.
    g.updateFitScale();
    g.setScale(g.fitScale());
    setAnchorPoint(QPointF(0.5, 0.5));
    scrollToAnchorPoint();
}

void Canvas::setScale(double scale) {
    geometry().setScale(scale);
    _scrollIndicators->showForGeometry(geometry());
    update();
    // Reads the scale back from the geometry instead of trusting the argument; 0.667 is reported
    // as 67.
    emit zoomPercentageChanged(int(std::lround(this->scale() * 100.0)));
}

void Canvas::setAnchorPoint(const QPointF& anchor) {
    geometry().setAnchorPoint(anchor);
    setScale(scale());
    updateModeOverlay();
}

void Canvas::scrollToAnchorPoint() {
    // The visible rectangle is derived from the anchor; scrolling is a repaint.
    update();
}

CanvasTool::Pointer Canvas::pointerAt(const QPointF& viewportPoint) const {
    return {imagePointAt(viewportPoint), viewportPoint, geometry().documentPoint(viewportPoint)};
}

void Canvas::strokeFix() {
    // Runs once control is back in the event loop, and not at all if the canvas is gone by then.
    QTimer::singleShot(0, this, [this] {
        setAnchorPoint(anchorPoint());
        scrollToAnchorPoint();
    });
}

void Canvas::viewportResized() {
    const Clock::time_point now = Clock::now();
    // A burst of resizes keeps the anchor it started with, whatever centring
    // did to it on the way.
    if (!_lastResizeDate || now - *_lastResizeDate > kResizeBurst)
        _resizeAnchorPoint = anchorPoint();
    // Renewed on each resize, so a burst lasts as long as the gaps stay short: resizes at 0, 0.8
    // and 1.6 seconds share the anchor taken at 0.
    _lastResizeDate = now;
    _eventView->setGeometry(rect());
    updateContentViews();
    setAnchorPoint(centerAnchorPoint(_resizeAnchorPoint));
    scrollToAnchorPoint();
}

void Canvas::updateCropFrame() {
    _cropTool->setTransformRect(transformRect());
}

void Canvas::crop() {
    // With a zoom at 0 ms and a crop at 100 ms, the next try comes at 500 ms; if another zoom came
    // in between, it waits again.
    if (_lastZoomEventDate && Clock::now() - *_lastZoomEventDate < kZoomSettle) {
        emit busyRequested(true);
        // Precise: a coarse timer may fire early, still inside the settling time.
        QTimer::singleShot(kZoomSettle, Qt::PreciseTimer, this, [this] {
            crop();
            emit busyRequested(false);
        });
        return;
    }
    emit busyRequested(false);
    QTimer::singleShot(0, this, [this] { applyCrop(); });
}

// The frame in working-image pixels, kept inside the image: its left and
// bottom edges are rounded outwards, its size up.
void Canvas::applyCrop() {
    const QRectF tr = transformRect();
    const QSizeF image = geometry().imageSize();
    // An empty rectangle would make the divisions below divide by zero.
    if (!hasImage() || tr.isEmpty())
        return;
    const QRectF c = _cropTool->clippingRect();
    const double fx = image.width() / tr.width();
    const double fy = image.height() / tr.height();
    // A hair above a whole number is that number.
    constexpr double kSlack = 1e-6;
    // Take an image of 1000 x 800 shown at 500 x 400, so both factors are 2, and a frame at (10.2,
    // 20) of 100.3 x 50. Then x = floor(20.4) = 20, below = (400 - 70) * 2 = 660, w = ceil(200.6)
    // = 201 and h = 100, which puts the top edge at 800 - 660 - 100 = 40.
    const double x = std::clamp(std::floor(c.x() * fx + kSlack), 0.0, image.width() - 1.0);
    const double below =
        std::clamp(std::floor((tr.height() - c.bottom()) * fy + kSlack), 0.0, image.height() - 1.0);
    // x stops one pixel short of the right edge, so at least one pixel is left for the width and
    // the upper limit of clamp() does not fall below its lower one.
    const double w = std::clamp(std::ceil(c.width() * fx - kSlack), 1.0, image.width() - x);
    const double h = std::clamp(std::ceil(c.height() * fy - kSlack), 1.0, image.height() - below);
    _document.addCrop(QRectF(x, image.height() - below - h, w, h));
    QTimer::singleShot(0, this, [this] {
        _cropTool->unlockFrame();
        updateCropFrame();
        emit cropApplied();
    });
}

void Canvas::resizeEvent(QResizeEvent*) {
    viewportResized();
}

// --- Scrolling and zooming ------------------------------------------------

void Canvas::setScrollEnabled(bool enabled) {
    if (std::exchange(_scrollEnabled, enabled) != enabled)
        emit scrollEnabledChanged(enabled);
}

void Canvas::enableScroll() {
    setScrollEnabled(true);
}

void Canvas::disableScroll() {
    setScrollEnabled(false);
}

void Canvas::wheelEvent(QWheelEvent* event) {
    event->accept();
    const bool gestureBegins = event->phase() == Qt::ScrollBegin;
    // Only trackpads report phases: a touch starts two-finger panning.
    if (gestureBegins)
        enableScroll();
    hideNavigator();
    const QPointF delta = ZoomGesture::wheelDelta(*event);
    // Shift turns a mouse wheel sideways, as elsewhere on the desktop.
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0.0) {
        panWithDelta(QPointF(delta.y(), 0.0));
        return;
    }
    // A tilted wheel or a sideways swipe pans whatever the wheel does.
    if (_scrollEnabled || std::abs(delta.x()) > std::abs(delta.y())) {
        // Once a touch has enabled scrolling, a plain mouse wheel pans too, until disableScroll()
        // is called, as setImage() does.
        panWithDelta(delta);
        return;
    }
    _zoomGesture.wheelTurned(gestureBegins);
    zoomAt(scale() + ZoomGesture::zoomDelta(*event, delta), event->position(), gestureBegins);
}

void Canvas::panWithDelta(const QPointF& delta) {
    setAnchorPoint(geometry().pannedAnchorPoint(ZoomGesture::panStep(delta, scale())));
    scrollToAnchorPoint();
}

void Canvas::panByDrag(const QPointF& viewportDelta) {
    setAnchorPoint(geometry().draggedAnchorPoint(viewportDelta));
    scrollToAnchorPoint();
}

void Canvas::keyPressEvent(QKeyEvent* event) {
    if (!arrowKeyPan(*event))
        spaceKeyEvent(event, true);
}

// An arrow shows more of the photo on its side: the photo moves the other way.
bool Canvas::arrowKeyPan(const QKeyEvent& event) {
    // Arrow keys may carry the keypad flag, so it is masked out; with any other modifier held the
    // key is not a pan.
    if ((event.modifiers() & ~Qt::KeypadModifier) ||
        !Shortcuts::matches(Shortcut::PanWithArrows, event))
        return false;
    const double dx = kArrowPanShare * width();
    const double dy = kArrowPanShare * height();
    QPointF delta;
    switch (event.key()) {
    case Qt::Key_Left:
        delta = {dx, 0.0};
        break;
    case Qt::Key_Right:
        delta = {-dx, 0.0};
        break;
    case Qt::Key_Up:
        delta = {0.0, dy};
        break;
    case Qt::Key_Down:
        delta = {0.0, -dy};
        break;
    default:
        return false;
    }
    if (hasImage()) {
        hideNavigator();
        panByDrag(delta);
    }
    // The arrow counts as handled even without an image, so it does not go on to the window.
    return true;
}

void Canvas::keyReleaseEvent(QKeyEvent* event) {
    spaceKeyEvent(event, false);
}

// Space held turns the left button into a hand; other keys go on to the window.
void Canvas::spaceKeyEvent(QKeyEvent* event, bool down) {
    if (!Shortcuts::matches(Shortcut::PanWithSpace, *event)) {
        event->ignore();
        return;
    }
    // A held key repeats as pairs of release and press; acting on them would switch the hand off
    // and on.
    if (!event->isAutoRepeat()) {
        _handPan.setSpaceHeld(down);
        updateCursor();
    }
}

// A Space let go elsewhere never comes back here.
void Canvas::focusOutEvent(QFocusEvent*) {
    // Takes back the held state, or the left button would stay a hand after the focus returns.
    _handPan.setSpaceHeld(false);
    updateCursor();
}

void Canvas::updateCursor() {
    _eventView->setCursor(_handPan.cursor());
}

void Canvas::zoomAt(double scale, const QPointF& position, bool gestureBegins) {
    // crop() measures its settling time from here, for wheel and pinch alike.
    _lastZoomEventDate = Clock::now();
    setScale(scale);
    // Read after setScale(), so the spot under the pointer is worked out at the new scale.
    const QPointF aimed = anchorPointAt(geometry().documentPoint(position));
    const QPointF target = _zoomGesture.targetFor(aimed, gestureBegins, Clock::now());
    setAnchorPoint(geometry().driftedAnchorPoint(target));
    scrollToAnchorPoint();
    // The brush circle follows the new scale.
    if (_tool)
        _tool->move(pointerAt(position), false);
}

void Canvas::magnifyAt(double magnification, const QPointF& position) {
    enableScroll();
    hideNavigator();
    // The start of a pinch comes as an event of its own, without a zoom value; event() notes it
    // and it is handed on with a zoom step here. The value is added to the scale: 0.05 at scale
    // 1.0 asks for 1.05.
    zoomAt(scale() + magnification, position, _zoomGesture.takePinchBegin());
}

bool Canvas::event(QEvent* event) {
    if (event->type() != QEvent::NativeGesture)
        return QWidget::event(event);
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::BeginNativeGesture)
        _zoomGesture.pinchBegins();
    else if (gesture->gestureType() == Qt::ZoomNativeGesture)
        magnifyAt(gesture->value(), gesture->position());
    // Native gestures of other kinds end here as well and do not reach QWidget.
    return true;
}

// --- Pointer --------------------------------------------------------------

// Modes without a tool leave the clicks to their own overlays.
void Canvas::mousePressEvent(QMouseEvent* event) {
    if (_navigatorShown) {
        // The rest of this click is used up too: until the release clears the flag, moves do not
        // count as dragging and the tool sees no release.
        _pressClosedNavigator = true;
        hideNavigator();
        return;
    }
    // Asked before the tool, so a press that starts a pan never begins a stroke or moves a frame.
    if (hasImage() && _handPan.press(event->button(), event->position())) {
        hideNavigator();
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || !_tool) {
        event->ignore();
        return;
    }
    hideNavigator();
    if (hasImage())
        _tool->press(pointerAt(event->position()));
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    if (const std::optional<QPointF> delta = _handPan.move(event->position())) {
        panByDrag(*delta);
        return;
    }
    // Moves without a button are passed on too, since the brush circle follows them; the second
    // argument tells the tool whether this is a drag.
    if (_tool)
        _tool->move(pointerAt(event->position()),
                    (event->buttons() & Qt::LeftButton) && hasImage() && !_pressClosedNavigator);
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(_pressClosedNavigator, false))
        return;
    if (_handPan.release(event->button())) {
        updateCursor();
        return;
    }
    if (event->button() != Qt::LeftButton || !_tool) {
        event->ignore();
        return;
    }
    // Arrives even when there was no image and the press was withheld, so a tool's release() has
    // to cope with having seen no press.
    _tool->release(pointerAt(event->position()));
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press counts as a press, as it always has.
    mousePressEvent(event);
    // The press just handled may have started a hand pan, and then the tool gets no double click.
    if (event->button() == Qt::LeftButton && _tool && hasImage() && !_handPan.isPanning())
        _tool->doubleClick(pointerAt(event->position()));
}

void Canvas::enterEvent(QEnterEvent* event) {
    // Keys go where the user is working: a field edited in the side panel
    // gives up the keyboard once the pointer is back over the photo.
    setFocus(Qt::MouseFocusReason);
    if (_tool)
        _tool->enter(pointerAt(event->position()));
}

void Canvas::leaveEvent(QEvent*) {
    if (_tool)
        _tool->leave();
}

void Canvas::setWorkingImageShown(bool shown) {
    _workingImageShown = shown;
    // The tint and the pattern cover the image area alone, so the rest needs no repaint. The
    // rectangle is rounded outwards to take in partly covered edge pixels.
    update(geometry().viewportImageRect().toAlignedRect());
}

void Canvas::setOriginalShown(bool shown) {
    if (_originalShown == shown)
        return;
    _originalShown = shown;
    update();
}

// --- Painting -------------------------------------------------------------

void Canvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (hasImage()) {
        // Limits the layers to the part of the image that needs painting, which keeps the repaint
        // after a single brush segment small.
        const QRectF area = geometry().viewportImageRect() & QRectF(event->rect());
        CanvasLayerPainter layers(painter, geometry());
        // The lowest layer is the untouched working image, the same image under a tint while the
        // brush is over the canvas, or the alpha pattern. The cut-out goes over the last two, and
        // its transparent parts let them show through.
        if (_originalShown) {
            layers.drawImage(*_workingImageView, area);
        } else if (_workingImageShown) {
            layers.drawImage(*_workingImageView, area);
            painter.fillRect(area, kWorkingImageTint);
        } else {
            layers.drawAlphaPattern(area);
        }
        if (!_originalShown)
            layers.drawImage(*_imageView, area);
        // Painted after the cut-out, so the marks stay visible on top of it.
        if (!_strokeLayer->isHidden() && !_originalShown)
            layers.drawStrokes(_strokeLayers, *_strokeLayer, area);
        if (_tool)
            _tool->paintOverlay(painter, area);
    }
    // Drawn last and outside the image check, so the indicators lie over the layers and the tool's
    // overlay.
    _scrollIndicators->draw(painter);
}

} // namespace tessivo

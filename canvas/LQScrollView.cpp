#include "LQScrollView.h"

#include "ASCSquiggleView.h"
#include "ImageNamed.h"
#include "ImageOpenCV.h"
#include "LQBrushTool.h"
#include "LQBrushView.h"
#include "LQCanvasImageView.h"
#include "LQEditingHost.h"
#include "LQEventView.h"
#include "LQScrollIndicators.h"
#include "LQUndoManager.h"
#include "MainQueue.h"
#include "NotificationCenter.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace {

const QColor kWorkingImageTint = QColor::fromRgbF(0.2f, 0.2f, 1.0f, 0.6f);

// Wheel deltas are counted in the units of a classic wheel line. One notch
// (120 eighths of a degree) counts 5 of them: a zoom step of 0.1, and a pan
// of 1 % to 5 % of the image depending on the zoom.
constexpr double kDeltaPerNotch = 5.0;
constexpr double kEighthsPerNotch = 120.0;
// Trackpads report pixels; about ten make one line.
constexpr double kPixelsPerDelta = 10.0;
constexpr double kZoomDeltaDivisor = 50.0;
constexpr double kPanDeltaDivisor = 500.0;

// Zoom events closer than this, aiming at about the same point, belong to
// one gesture and keep drifting to the point it started at.
constexpr auto kZoomBurst = 250ms;
constexpr double kTargetJump = 0.1;
constexpr auto kResizeBurst = 1000ms;

QPointF wheelDelta(const QWheelEvent& event) {
    if (!event.pixelDelta().isNull())
        return QPointF(event.pixelDelta()) / kPixelsPerDelta;
    return QPointF(event.angleDelta()) / kEighthsPerNotch * kDeltaPerNotch;
}

// The checkerboard shown behind transparent parts of the image.
const QImage& alphaPattern() {
    static const QImage tile = LQBitmapNamed(QStringLiteral("AlphaPattern"));
    return tile;
}

} // namespace

LQScrollView::LQScrollView(QWidget* parent)
    : QWidget(parent), _imageView(new LQCanvasImageView(this)),
      _workingImageView(new LQCanvasImageView(this)),
      _scrollIndicators(new LQScrollIndicators(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(_imageView, &LQCanvasImageView::imageChanged, this, qOverload<>(&LQScrollView::update));
    connect(_workingImageView, &LQCanvasImageView::imageChanged, this,
            qOverload<>(&LQScrollView::update));
    connect(_imageView, &LQCanvasImageView::reducedImagesChanged, this,
            qOverload<>(&LQScrollView::update));
    setSquiggleView(new ASCSquiggleView(nullptr, this));

    _brushView = new LQBrushView(this);
    _brushView->hide();
    _eventView = new LQEventView(this);
    _eventView->setGeometry(rect());

    connect(_scrollIndicators, &LQScrollIndicators::needsDisplay, this,
            qOverload<const QRect&>(&LQScrollView::update));
    // Crop and montage tools plug in here.
    _tools[BrushMode] = std::make_unique<LQBrushTool>(*this, _strokeLayers);
    _tool = toolForMode(_mode);
}

LQScrollView::~LQScrollView() = default;

void LQScrollView::setDocument(LQUndoManager* document) {
    _document = document;
    // The overlay reads its strokes from the document it was made with.
    auto* view = new ASCSquiggleView(document, this);
    view->setBrushType(_squiggleView->brushType());
    view->setThickness(_squiggleView->thickness());
    view->setSize(_squiggleView->size());
    view->setHidden(_squiggleView->isHidden());
    delete _squiggleView;
    setSquiggleView(view);
    _strokeLayers.reset(geometry().imageSize());
}

void LQScrollView::setSquiggleView(ASCSquiggleView* view) {
    _squiggleView = view;
    connect(view, &ASCSquiggleView::needsDisplay, this, [this](const QRectF& imageRect) {
        _strokeLayers.invalidate(imageRect);
        update(geometry().viewportRectOfImageRect(imageRect));
    });
}

LQUndoManager& LQScrollView::document() const {
    return _document ? *_document : LQUndoManager::sharedManager();
}

void LQScrollView::hidePanZoomView() {
    if (_host)
        _host->hidePanZoomView();
}

LQCanvasGeometry& LQScrollView::geometry() const {
    _geometry.setViewportSize(size());
    return _geometry;
}

// --- Image and geometry ---------------------------------------------------

void LQScrollView::setImage(const QImage& image) {
    const QImage pixelImage = pixelSizeImage(image);
    geometry().setImageSize(pixelImage.size());
    // The document usually has shown this image already: its reduced copies
    // are made once and shared.
    _imageView->setImage(pixelImage);
    _workingImageView->setImage(*_imageView);
    _strokeLayers.reset(pixelImage.size());
    updateContentViews();
    zoomToFit();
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
    if (_mode == MontageMode && mode != MontageMode)
        setImage(document().getCurrentImage());
    _mode = mode;
    _tool = toolForMode(mode);
    for (const auto& tool : _tools) {
        if (tool)
            tool->setActive(tool.get() == _tool);
    }
    updateModeOverlay();
    update();
}

LQCanvasTool* LQScrollView::toolForMode(int32_t mode) const {
    return mode >= 0 && size_t(mode) < _tools.size() ? _tools[size_t(mode)].get() : nullptr;
}

void LQScrollView::updateModeOverlay() {
    if (_tool)
        _tool->geometryChanged();
}

void LQScrollView::zoomIn() {
    geometry().setScale(scale() * 1.5);
    setAnchorPoint(anchorPoint());
    scrollToAnchorPoint();
}

void LQScrollView::zoomOut() {
    geometry().setScale(scale() * 0.5);
    setAnchorPoint(anchorPoint());
    scrollToAnchorPoint();
    setAnchorPoint(centerAnchorPoint(anchorPoint()));
    scrollToAnchorPoint();
}

void LQScrollView::zoomToActualSize() {
    geometry().setScale(1.0);
    setAnchorPoint(anchorPoint());
    scrollToAnchorPoint();
}

void LQScrollView::zoomToFit() {
    LQCanvasGeometry& g = geometry();
    g.updateFitScale();
    g.setScale(g.fitScale());
    setAnchorPoint(QPointF(0.5, 0.5));
    scrollToAnchorPoint();
}

void LQScrollView::setScale(double scale) {
    geometry().setScale(scale);
    update();
    NotificationCenter::defaultCenter().post(ZoomPercentageChangeNotification,
                                             int(std::lround(this->scale() * 100.0)));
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

QPointF LQScrollView::centerAnchorPoint(const QPointF& anchor) const {
    return geometry().centerAnchorPoint(anchor);
}

QPointF LQScrollView::anchorPointWithLocation(const QPointF& documentPoint) const {
    return geometry().anchorPointWithLocation(documentPoint);
}

QPointF LQScrollView::getContentOffset() const {
    return geometry().contentOffset();
}

QRectF LQScrollView::getTransformRect() const {
    return geometry().transformRect();
}

QRectF LQScrollView::getVisibleRect() const {
    return geometry().visibleRect();
}

QPointF LQScrollView::translatedSquiggleFromPoint(const QPointF& viewportPoint) const {
    return geometry().imagePoint(viewportPoint);
}

LQCanvasTool::Pointer LQScrollView::pointerAt(const QPointF& viewportPoint) const {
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
    _lastResizeDate = now;
    _eventView->setGeometry(rect());
    updateContentViews();
    setAnchorPoint(centerAnchorPoint(_resizeAnchorPoint));
    scrollToAnchorPoint();
}

void LQScrollView::resizeEvent(QResizeEvent*) {
    windowDidResize();
}

// --- Scrolling and zooming ------------------------------------------------

void LQScrollView::enableScroll() {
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
    const QPointF delta = wheelDelta(*event);
    if (_scrollEnabled) {
        panWithDelta(delta);
        return;
    }
    if (_lastZoomDate)
        _zoomGesture = false;
    if (gestureBegins)
        _zoomGesture = true;
    const double zoomDelta =
        delta.y() / (event->inverted() ? -kZoomDeltaDivisor : kZoomDeltaDivisor);
    zoomWithEvent(scale() + zoomDelta, event->position(), gestureBegins);
}

void LQScrollView::panWithDelta(const QPointF& delta) {
    const double k = (scale() + 1.0) / kPanDeltaDivisor;
    setAnchorPoint(geometry().pannedAnchorPoint(delta * k));
    _scrollIndicators->showForGeometry(geometry());
    scrollToAnchorPoint();
}

void LQScrollView::zoomWithEvent(double scale, const QPointF& position, bool gestureBegins) {
    setScale(scale);
    if (gestureBegins || !_zoomGesture) {
        const QPointF target = anchorPointWithLocation(geometry().documentPoint(position));
        const Clock::time_point now = Clock::now();
        if (!_lastZoomDate || now - *_lastZoomDate > kZoomBurst ||
            std::abs(target.x() - _targetAnchorPoint.x()) > kTargetJump ||
            std::abs(target.y() - _targetAnchorPoint.y()) > kTargetJump)
            _targetAnchorPoint = target;
        _lastZoomDate = now;
    }
    setAnchorPoint(geometry().driftedAnchorPoint(_targetAnchorPoint));
    scrollToAnchorPoint();
    // The brush circle follows the new scale.
    if (_tool)
        _tool->move(pointerAt(position), false);
}

void LQScrollView::magnifyWithEvent(double magnification, const QPointF& position) {
    enableScroll();
    hidePanZoomView();
    zoomWithEvent(scale() + magnification, position, std::exchange(_magnifyBegins, false));
}

bool LQScrollView::event(QEvent* event) {
    if (event->type() != QEvent::NativeGesture)
        return QWidget::event(event);
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::BeginNativeGesture)
        _magnifyBegins = true;
    else if (gesture->gestureType() == Qt::ZoomNativeGesture)
        magnifyWithEvent(gesture->value(), gesture->position());
    return true;
}

// --- Pointer --------------------------------------------------------------

// Modes without a tool leave the clicks to their own overlays.
void LQScrollView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_tool) {
        event->ignore();
        return;
    }
    hidePanZoomView();
    if (hasImage())
        _tool->press(pointerAt(event->position()));
}

void LQScrollView::mouseMoveEvent(QMouseEvent* event) {
    if (_tool)
        _tool->move(pointerAt(event->position()),
                    (event->buttons() & Qt::LeftButton) && hasImage());
}

void LQScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !_tool) {
        event->ignore();
        return;
    }
    _tool->release(pointerAt(event->position()));
}

void LQScrollView::enterEvent(QEnterEvent* event) {
    if (_tool)
        _tool->enter(pointerAt(event->position()));
}

void LQScrollView::leaveEvent(QEvent*) {
    if (_tool)
        _tool->leave();
}

void LQScrollView::setWorkingImageShown(bool shown) {
    _workingImageShown = shown;
    update(geometry().viewportImageRect().toAlignedRect());
}

// --- Painting -------------------------------------------------------------

void LQScrollView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (hasImage()) {
        const QRectF area = geometry().viewportImageRect() & QRectF(event->rect());
        if (_workingImageShown) {
            drawImageLayer(painter, *_workingImageView, area);
            painter.fillRect(area, kWorkingImageTint);
        } else {
            drawAlphaPattern(painter, area);
        }
        drawImageLayer(painter, *_imageView, area);
        if (!_squiggleView->isHidden())
            drawStrokeOverlay(painter, area);
        if (_tool)
            _tool->paintOverlay(painter, area);
    }
    _scrollIndicators->draw(painter);
}

void LQScrollView::drawLayer(QPainter& painter, const QImage& copy, const QSizeF& copyPixel,
                             const QRectF& area) const {
    if (copy.isNull() || area.isEmpty())
        return;
    const QTransform toViewport =
        QTransform::fromScale(copyPixel.width(), copyPixel.height()) * geometry().pixelTransform();
    const QRect source =
        LQCanvasGeometry::withFilterReach(toViewport.inverted().mapRect(area)) & copy.rect();
    painter.save();
    painter.setClipRect(area);
    painter.setTransform(toViewport);
    // Filtering pays only when a copy is reduced on screen; enlarged pixels
    // stay sharp, which is what a brush needs.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, toViewport.m11() < 1.0);
    painter.drawImage(source.topLeft(), copy, source);
    painter.restore();
}

void LQScrollView::drawImageLayer(QPainter& painter, const LQCanvasImageView& view,
                                  const QRectF& area) const {
    const QImage copy = view.imageForScale(scale());
    const QSizeF image = geometry().imageSize();
    if (!copy.isNull())
        drawLayer(painter, copy,
                  QSizeF(image.width() / copy.width(), image.height() / copy.height()), area);
}

void LQScrollView::drawAlphaPattern(QPainter& painter, const QRectF& area) const {
    // Screen-sized squares: a scaled checkerboard would flicker at low zoom.
    painter.setBrushOrigin(geometry().viewportImageRect().topLeft());
    painter.fillRect(area, QBrush(alphaPattern()));
}

void LQScrollView::drawStrokeOverlay(QPainter& painter, const QRectF& area) {
    if (area.isEmpty())
        return;
    const double level = LQCanvasImageView::levelForScale(scale());
    const QImage& layer = _strokeLayers.layer(
        level, geometry().imageTransform().inverted().mapRect(area), *_squiggleView);
    painter.save();
    painter.setOpacity(ASCSquiggleView::kScreenOpacity);
    drawLayer(painter, layer, QSizeF(1.0 / level, 1.0 / level), area);
    painter.restore();
}

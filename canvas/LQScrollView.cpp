#include "LQScrollView.h"

#include "ASCSquiggle.h"
#include "ASCSquiggleView.h"
#include "ImageNamed.h"
#include "ImageOpenCV.h"
#include "LQBrushView.h"
#include "LQCanvasImageView.h"
#include "LQEditingHost.h"
#include "LQEventView.h"
#include "LQUndoManager.h"
#include "MainQueue.h"
#include "NotificationCenter.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr double kFitMargin = 0.95;
constexpr double kLargestAnchor = 0.999999;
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

constexpr double kScrollBarInset = 3.0;
constexpr double kScrollBarThickness = 5.0;
constexpr double kScrollBarEndMargin = 8.0;
constexpr double kScrollBarRadius = 2.5;
constexpr auto kScrollBarIdle = 100ms;


// The source pixels a smoothly scaled drawing of `rect` reads.
QRect withFilterReach(const QRectF& rect) {
    return rect.toAlignedRect().adjusted(-2, -2, 2, 2);
}

double validateAnchorPointValue(double value) {
    if (value < 0.0)
        return 0.0;
    return value >= 1.0 ? kLargestAnchor : value;
}

// Moves an anchor coordinate halfway towards the pointer's, or, once the
// image's far edge would come inside the view, only by that edge's gap.
double driftedAnchor(double anchor, double target, double length, double gap) {
    const double half = std::abs(anchor - target) * 0.5;
    const double direction = target > anchor ? 1.0 : (anchor > target ? -1.0 : 0.0);
    if (length * half + gap > 0.0)
        return anchor - direction * gap / length;
    return anchor + direction * half;
}

// Position of `location` inside [start, start + length], as 0 to 1.
double relativePosition(double location, double start, double length) {
    if (location > start + length)
        return 1.0;
    if (location < start)
        return 0.0;
    return (location - start) / length;
}

struct BarSpan {
    double length;
    double position; // from the start of the view, before the end margins
};

// One scroll indicator along a view side of `side`, for a displayed image
// of `length` whose unscaled frame is centred by `offset`; `room` is the
// view's length less the image's.
BarSpan scrollBarSpan(double side, double length, double anchor, double offset, double room) {
    const double r = offset != 0.0 ? (room - offset) / length * anchor : 0.0;
    const double barLength = side * side / length;
    return {barLength, (r + anchor) * (side - barLength)};
}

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

LQScrollView::LQScrollView(LQUndoManager& document, QWidget* parent)
    : QWidget(parent), _document(document), _imageView(new LQCanvasImageView(this)),
      _workingImageView(new LQCanvasImageView(this)), _scrollTimer(new QTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    connect(_imageView, &LQCanvasImageView::imageChanged, this, qOverload<>(&LQScrollView::update));
    connect(_workingImageView, &LQCanvasImageView::imageChanged, this,
            qOverload<>(&LQScrollView::update));
    connect(_imageView, &LQCanvasImageView::reducedImagesChanged, this,
            qOverload<>(&LQScrollView::update));
    setSquiggleView(new ASCSquiggleView(document, this));
    followDocument();

    _brushView = new LQBrushView(this);
    _brushView->hide();
    _eventView = new LQEventView(this);
    _eventView->setGeometry(rect());

    _scrollTimer->setInterval(kScrollBarIdle);
    connect(_scrollTimer, &QTimer::timeout, this, &LQScrollView::hideScrollBarsWhenIdle);
}

LQScrollView::~LQScrollView() = default;

void LQScrollView::followDocument() {
    connect(&_document, &LQUndoManager::workingImageChanged, this, &LQScrollView::setImage);
    connect(&_document, &LQUndoManager::currentImageChanged, this, [this](const QImage& image) {
        _imageView->setImage(image);
        if (_host)
            _host->setMapViewImageNeedsUpdate(true);
    });
}

void LQScrollView::setSquiggleView(ASCSquiggleView* view) {
    _squiggleView = view;
    connect(view, &ASCSquiggleView::needsDisplay, this, [this](const QRectF& imageRect) {
        if (!_keepStrokeLayers)
            invalidateStrokeLayers(imageRect);
        update(viewportRectOfImageRect(imageRect));
    });
}

void LQScrollView::hidePanZoomView() {
    if (_host)
        _host->hidePanZoomView();
}

// --- Image and geometry ---------------------------------------------------

void LQScrollView::setImage(const QImage& image) {
    const QImage pixelImage = pixelSizeImage(image);
    _initialWidth = pixelImage.width();
    _initialHeight = pixelImage.height();
    // The document usually has shown this image already: its reduced copies
    // are made once and shared.
    _imageView->setImage(pixelImage);
    _workingImageView->setImage(*_imageView);
    _strokeLayers.clear();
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
    keepingStrokeLayers([&] { _squiggleView->setSize(QSizeF(_initialWidth, _initialHeight)); });
    update();
}

void LQScrollView::setMode(int32_t mode) {
    hidePanZoomView();
    if (_mode == MontageMode && mode != MontageMode)
        setImage(document().getCurrentImage());
    _mode = mode;
    keepingStrokeLayers([&] { _squiggleView->setHidden(mode != BrushMode); });
    if (mode != BrushMode)
        _brushView->hide();
    updateModeOverlay();
    update();
}

void LQScrollView::setFitScale() {
    if (!hasImage())
        return;
    const QRectF vis = getVisibleRect();
    _fitScale =
        std::min(vis.width(), vis.height()) / std::max(_initialWidth, _initialHeight) * kFitMargin;
}

void LQScrollView::zoomIn() {
    _scale *= 1.5;
    setAnchorPoint(_anchorPoint);
    scrollToAnchorPoint();
}

void LQScrollView::zoomOut() {
    _scale *= 0.5;
    setAnchorPoint(_anchorPoint);
    scrollToAnchorPoint();
    setAnchorPoint(centerAnchorPoint(_anchorPoint));
    scrollToAnchorPoint();
}

void LQScrollView::zoomToActualSize() {
    _scale = 1.0;
    setAnchorPoint(_anchorPoint);
    scrollToAnchorPoint();
}

void LQScrollView::zoomToFit() {
    setFitScale();
    _scale = _fitScale;
    setAnchorPoint(QPointF(0.5, 0.5));
    scrollToAnchorPoint();
}

void LQScrollView::setScale(double scale) {
    // Not std::clamp: a photo smaller than the view fits above the maximum,
    // and the maximum wins.
    _scale = std::min(std::max(scale, _fitScale), kMaximumScale);
    update();
    NotificationCenter::defaultCenter().post(ZoomPercentageChangeNotification,
                                             int(std::lround(_scale * 100.0)));
}

void LQScrollView::setAnchorPoint(const QPointF& anchor) {
    _anchorPoint =
        QPointF(validateAnchorPointValue(anchor.x()), validateAnchorPointValue(anchor.y()));
    setScale(_scale);
    updateModeOverlay();
}

void LQScrollView::scrollToAnchorPoint() {
    // The visible rectangle is derived from the anchor; scrolling is a repaint.
    update();
}

QPointF LQScrollView::centerAnchorPoint(const QPointF& anchor) const {
    const QRectF tr = getTransformRect();
    const QRectF vis = getVisibleRect();
    return QPointF(tr.width() > vis.width() ? anchor.x() : 0.5,
                   tr.height() > vis.height() ? anchor.y() : 0.5);
}

QPointF LQScrollView::anchorPointWithLocation(const QPointF& documentPoint) const {
    const QRectF tr = getTransformRect();
    return QPointF(relativePosition(documentPoint.x(), tr.x(), tr.width()),
                   relativePosition(documentPoint.y(), tr.y(), tr.height()));
}

QPointF LQScrollView::getContentOffset() const {
    return QPointF(width() > _initialWidth ? (width() - _initialWidth) / 2.0 : 0.0,
                   height() > _initialHeight ? (height() - _initialHeight) / 2.0 : 0.0);
}

QRectF LQScrollView::getTransformRect() const {
    const QPointF offset = getContentOffset();
    const double w = _scale * _initialWidth;
    const double h = _scale * _initialHeight;
    const QPointF a = _anchorPoint;
    return QRectF(offset.x() + a.x() * _initialWidth - a.x() * w,
                  offset.y() + a.y() * _initialHeight - a.y() * h, w, h);
}

QRectF LQScrollView::getVisibleRect() const {
    const QRectF tr = getTransformRect();
    const QPointF a = _anchorPoint;
    return QRectF(tr.x() + a.x() * (tr.width() - width()),
                  tr.y() + a.y() * (tr.height() - height()), width(), height());
}

QTransform LQScrollView::imageTransform() const {
    const QRectF tr = getTransformRect();
    const QRectF vis = getVisibleRect();
    return QTransform(_scale, 0, 0, -_scale, tr.x() - vis.x(), vis.y() + vis.height() - tr.y());
}

QTransform LQScrollView::pixelTransform() const {
    return QTransform(1, 0, 0, -1, 0, _initialHeight) * imageTransform();
}

QRectF LQScrollView::viewportImageRect() const {
    return imageTransform().mapRect(QRectF(0, 0, _initialWidth, _initialHeight));
}

QRect LQScrollView::viewportRectOfImageRect(const QRectF& imageRect) const {
    // One pixel more for the antialiased fringe.
    return imageTransform().mapRect(imageRect).toAlignedRect().adjusted(-1, -1, 1, 1);
}

QPointF LQScrollView::translatedSquiggleFromPoint(const QPointF& viewportPoint) const {
    return imageTransform().inverted().map(viewportPoint);
}

void LQScrollView::squiggleFix() {
    dispatchAsyncMain(this, [this] {
        setAnchorPoint(_anchorPoint);
        scrollToAnchorPoint();
    });
}

void LQScrollView::windowDidResize() {
    const Clock::time_point now = Clock::now();
    // A burst of resizes keeps the anchor it started with, whatever centring
    // did to it on the way.
    if (!_lastResizeDate || now - *_lastResizeDate > kResizeBurst)
        _resizeAnchorPoint = _anchorPoint;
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
    zoomWithEvent(_scale + zoomDelta, event->position(), gestureBegins);
}

void LQScrollView::panWithDelta(const QPointF& delta) {
    const QRectF tr = getTransformRect();
    const QRectF vis = getVisibleRect();
    const double k = (_scale + 1.0) / kPanDeltaDivisor;
    QPointF a = _anchorPoint;
    if (tr.width() > vis.width()) {
        const double m = delta.x() * k * tr.width();
        const double g = vis.width() - (tr.x() + tr.width());
        a.setX(g - m > 0.0 ? a.x() - g / tr.width() : a.x() - delta.x() * k);
    }
    if (tr.height() > vis.height()) {
        const double m = delta.y() * k * tr.height();
        const double g = vis.height() - (tr.y() + tr.height());
        a.setY(m + g > 0.0 ? a.y() - g / tr.height() : a.y() + delta.y() * k);
    }
    setAnchorPoint(a);
    updateScrollBar();
    scrollToAnchorPoint();
}

void LQScrollView::zoomWithEvent(double scale, const QPointF& position, bool gestureBegins) {
    setScale(scale);
    const QRectF tr = getTransformRect();
    const QRectF vis = getVisibleRect();
    const QPointF location(vis.x() + position.x(), vis.y() + vis.height() - position.y());
    if (gestureBegins || !_zoomGesture) {
        const QPointF target = anchorPointWithLocation(location);
        const Clock::time_point now = Clock::now();
        if (!_lastZoomDate || now - *_lastZoomDate > kZoomBurst ||
            std::abs(target.x() - _targetAnchorPoint.x()) > kTargetJump ||
            std::abs(target.y() - _targetAnchorPoint.y()) > kTargetJump)
            _targetAnchorPoint = target;
        _lastZoomDate = now;
    }
    QPointF anchor = centerAnchorPoint(QPointF(0, 0));
    if (tr.width() > vis.width())
        anchor.setX(driftedAnchor(_anchorPoint.x(), _targetAnchorPoint.x(), tr.width(),
                                  vis.width() - (tr.x() + tr.width())));
    if (tr.height() > vis.height())
        anchor.setY(driftedAnchor(_anchorPoint.y(), _targetAnchorPoint.y(), tr.height(),
                                  vis.height() - (tr.y() + tr.height())));
    setAnchorPoint(anchor);
    scrollToAnchorPoint();
    if (_mode == BrushMode)
        placeBrushView(position);
}

void LQScrollView::magnifyWithEvent(double magnification, const QPointF& position) {
    enableScroll();
    hidePanZoomView();
    zoomWithEvent(_scale + magnification, position, std::exchange(_magnifyBegins, false));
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

// --- Scroll indicators ----------------------------------------------------

void LQScrollView::updateScrollBar() {
    const QRectF tr = getTransformRect();
    const QRectF vis = getVisibleRect();
    const QPointF offset = getContentOffset();
    const QPointF a = _anchorPoint;
    const double bw = width();
    const double bh = height();
    const bool horizontal = tr.width() > vis.width();
    const bool vertical = tr.height() > vis.height();
    if (horizontal) {
        const BarSpan span =
            scrollBarSpan(bw, tr.width(), a.x(), offset.x(), vis.width() - _initialWidth);
        const double x = span.position + kScrollBarEndMargin - 2.0 * kScrollBarEndMargin * a.x();
        setScrollIndicator(_horizontalBar, QRectF(x, bh - kScrollBarInset - kScrollBarThickness,
                                                  span.length, kScrollBarThickness));
    }
    if (vertical) {
        const BarSpan span =
            scrollBarSpan(bh, tr.height(), a.y(), offset.y(), vis.height() - _initialHeight);
        // The anchor counts from the bottom, the view from the top.
        const double y = bh + kScrollBarEndMargin - 2.0 * kScrollBarEndMargin * (1.0 - a.y()) -
                         span.length - span.position;
        setScrollIndicator(_verticalBar, QRectF(bw - kScrollBarInset - kScrollBarThickness, y,
                                                kScrollBarThickness, span.length));
    }
    if (horizontal || vertical)
        startScrollTimer();
}

void LQScrollView::setScrollIndicator(ScrollIndicator& indicator, const QRectF& frame) {
    update(indicator.frame.toAlignedRect().adjusted(-1, -1, 1, 1));
    indicator.frame = frame;
    indicator.shown = true;
    update(frame.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void LQScrollView::startScrollTimer() {
    _scrollBarDate = Clock::now();
    if (!_scrollTimer->isActive())
        _scrollTimer->start();
}

void LQScrollView::hideScrollBarsWhenIdle() {
    if (Clock::now() - _scrollBarDate <= kScrollBarIdle)
        return;
    _scrollTimer->stop();
    for (ScrollIndicator* indicator : {&_horizontalBar, &_verticalBar}) {
        indicator->shown = false;
        update(indicator->frame.toAlignedRect().adjusted(-1, -1, 1, 1));
    }
}

// --- Pointer --------------------------------------------------------------

void LQScrollView::mousePressEvent(QMouseEvent* event) {
    // The crop and montage overlays take their own clicks.
    if (event->button() != Qt::LeftButton || _mode != BrushMode) {
        event->ignore();
        return;
    }
    hidePanZoomView();
    if (hasImage())
        startStroke(translatedSquiggleFromPoint(event->position()));
}

void LQScrollView::mouseMoveEvent(QMouseEvent* event) {
    mouseMoved(event->position());
    // The crop and montage overlays will take their drags here.
    if ((event->buttons() & Qt::LeftButton) && _mode == BrushMode && hasImage())
        extendStroke(translatedSquiggleFromPoint(event->position()));
}

void LQScrollView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || _mode != BrushMode) {
        event->ignore();
        return;
    }
    if (_squiggleView->canGrabcut())
        _document.requestGrabcut();
}

void LQScrollView::mouseMoved(const QPointF& position) {
    // The crop and montage overlays will follow the pointer here.
    if (_mode == BrushMode)
        placeBrushView(position);
}

void LQScrollView::placeBrushView(const QPointF& position) {
    const double d = _squiggleView->thickness() * _scale;
    _brushView->setSize(d);
    _brushView->setGeometry(
        QRectF(position.x() - d / 2.0 - 1.0, position.y() - d / 2.0 - 1.0, d + 10.0, d + 10.0)
            .toRect());
    _brushView->update();
}

void LQScrollView::enterEvent(QEnterEvent* event) {
    if (_mode != BrushMode)
        return;
    placeBrushView(event->position());
    setPointerInside(true);
}

void LQScrollView::leaveEvent(QEvent*) {
    if (_mode == BrushMode)
        setPointerInside(false);
}

void LQScrollView::setPointerInside(bool inside) {
    _brushView->setVisible(inside);
    _workingImageShown = inside;
    keepingStrokeLayers([&] { _squiggleView->setHidden(!inside); });
    update(viewportImageRect().toAlignedRect());
}

// --- Painting -------------------------------------------------------------

void LQScrollView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (hasImage()) {
        const QRectF area = viewportImageRect() & QRectF(event->rect());
        if (_workingImageShown) {
            drawImageLayer(painter, *_workingImageView, area);
            painter.fillRect(area, kWorkingImageTint);
        } else {
            drawAlphaPattern(painter, area);
        }
        drawImageLayer(painter, *_imageView, area);
        if (!_squiggleView->isHidden())
            drawStrokeOverlay(painter, area);
    }
    drawScrollIndicators(painter);
}

void LQScrollView::drawLayer(QPainter& painter, const QImage& copy, const QSizeF& copyPixel,
                             const QRectF& area) const {
    if (copy.isNull() || area.isEmpty())
        return;
    const QTransform toViewport =
        QTransform::fromScale(copyPixel.width(), copyPixel.height()) * pixelTransform();
    const QRect source = withFilterReach(toViewport.inverted().mapRect(area)) & copy.rect();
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
    const QImage copy = view.imageForScale(_scale);
    if (!copy.isNull())
        drawLayer(painter, copy,
                  QSizeF(_initialWidth / copy.width(), _initialHeight / copy.height()), area);
}

void LQScrollView::drawAlphaPattern(QPainter& painter, const QRectF& area) const {
    // Screen-sized squares: a scaled checkerboard would flicker at low zoom.
    painter.setBrushOrigin(viewportImageRect().topLeft());
    painter.fillRect(area, QBrush(alphaPattern()));
}

void LQScrollView::drawStrokeOverlay(QPainter& painter, const QRectF& area) {
    if (area.isEmpty())
        return;
    const double level = LQCanvasImageView::levelForScale(_scale);
    const QImage& layer = strokeLayer(level, imageTransform().inverted().mapRect(area));
    painter.save();
    painter.setOpacity(ASCSquiggleView::kScreenOpacity);
    drawLayer(painter, layer, QSizeF(1.0 / level, 1.0 / level), area);
    painter.restore();
}

// --- Stroke layers --------------------------------------------------------

void LQScrollView::keepingStrokeLayers(const std::function<void()>& change) {
    _keepStrokeLayers = true;
    change();
    _keepStrokeLayers = false;
}

QTransform LQScrollView::imageToStrokeLayer(double level) const {
    return QTransform(level, 0, 0, -level, 0, _initialHeight * level);
}

void LQScrollView::invalidateStrokeLayers(const QRectF& imageRect) {
    for (auto& [level, layer] : _strokeLayers)
        layer.valid -= imageToStrokeLayer(level).mapRect(imageRect).toAlignedRect();
}

// The layer at `level`, with every stroke inside `imageArea` drawn.
const QImage& LQScrollView::strokeLayer(double level, const QRectF& imageArea) {
    StrokeLayer& layer = _strokeLayers[level];
    if (layer.image.isNull())
        layer.image =
            QImage(int(std::ceil(_initialWidth * level)), int(std::ceil(_initialHeight * level)),
                   QImage::Format_ARGB32_Premultiplied);
    const QTransform toLayer = imageToStrokeLayer(level);
    const QRect needed = withFilterReach(toLayer.mapRect(imageArea)) & layer.image.rect();
    const QRect missing = (QRegion(needed) - layer.valid).boundingRect();
    if (!missing.isEmpty()) {
        QPainter painter(&layer.image);
        painter.setTransform(toLayer);
        _squiggleView->drawRect(painter, toLayer.inverted().mapRect(QRectF(missing)));
        layer.valid += missing;
    }
    return layer.image;
}

// A drag only adds a segment on top of everything: drawing just the segment
// keeps every drag event cheap, however many strokes lie under it.
void LQScrollView::drawStrokeSegment(const QPointF& from, const QPointF& to) {
    const auto& squiggles = document().squiggles();
    if (squiggles.empty())
        return;
    ASCSquiggle segment(from);
    segment.setBrushType(squiggles.back()->brushType());
    segment.setThickness(squiggles.back()->thickness());
    segment.addPoint(to);
    for (auto& [level, layer] : _strokeLayers) {
        QPainter painter(&layer.image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(imageToStrokeLayer(level));
        segment.draw(painter);
    }
}

void LQScrollView::startStroke(const QPointF& point) {
    keepingStrokeLayers([&] {
        _squiggleView->newSquiggleWithPoint(point);
        _squiggleView->drawSquiggleWithPoint(point);
    });
    drawStrokeSegment(point, point);
}

void LQScrollView::extendStroke(const QPointF& point) {
    const auto& squiggles = document().squiggles();
    if (squiggles.empty())
        return;
    const QPointF previous = squiggles.back()->path().currentPosition();
    keepingStrokeLayers([&] { _squiggleView->drawSquiggleWithPoint(point); });
    drawStrokeSegment(previous, point);
}

void LQScrollView::drawScrollIndicators(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1.0));
    painter.setBrush(Qt::lightGray);
    for (const ScrollIndicator* indicator : {&_horizontalBar, &_verticalBar}) {
        if (indicator->shown)
            painter.drawRoundedRect(indicator->frame.adjusted(0.5, 0.5, -0.5, -0.5),
                                    kScrollBarRadius, kScrollBarRadius);
    }
    painter.restore();
}

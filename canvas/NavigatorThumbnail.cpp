#include "NavigatorThumbnail.h"

#include "BundledImages.h"
#include "Canvas.h"
#include "CanvasGeometry.h"
#include "CanvasImageLayer.h"
#include "ImageOpenCV.h"
#include "ZoomGesture.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessivo {

namespace {

QPointF validatedAnchorPoint(double x, double y) {
    return CanvasGeometry::validatedAnchorPoint(QPointF(x, y));
}

} // namespace

NavigatorThumbnail::NavigatorThumbnail(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void NavigatorThumbnail::setZoomSlider(QSlider* slider) {
    _zoomSlider = slider;
    const QSignalBlocker quiet(_zoomSlider);
    _zoomSlider->setMaximum(int(std::lround(CanvasGeometry::kMaximumScale * kSliderStepsPerScale)));
}

double NavigatorThumbnail::sliderValue() const {
    return _zoomSlider ? double(_zoomSlider->value()) / kSliderStepsPerScale : 0.0;
}

void NavigatorThumbnail::setSliderValue(double value) {
    if (!_zoomSlider)
        return;
    // Only the user's moves of the slider zoom the canvas.
    const QSignalBlocker quiet(_zoomSlider);
    _zoomSlider->setValue(int(std::lround(value * kSliderStepsPerScale)));
}

void NavigatorThumbnail::setImage(const CanvasImageLayer& image) {
    const QImage full = image.image();
    _visibleRect = QRectF();
    if (full.isNull() || !_canvas) {
        _thumbnail = QImage();
        setFixedSize(0, 0);
        return;
    }
    const double reduction = kThumbnailWidth / full.width();
    const QSizeF size(kThumbnailWidth, std::max(1.0, std::floor(full.height() * reduction)));
    // Drawn at the screen's density, laid out at `size`.
    const double ratio = devicePixelRatioF();
    _thumbnail = resizeImageToSize(image.imageForScale(reduction * ratio), size * ratio,
                                   ImageInterpolationHigh)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    _thumbnail.setDevicePixelRatio(ratio);
    setFixedSize(thumbnailSize().toSize());
    // The panel is sized and laid out by then.
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void NavigatorThumbnail::refresh() {
    if (!_canvas || _thumbnail.isNull())
        return;
    _shouldUpdateMapOnly = true;
    if (_zoomSlider) {
        // The fit follows the window; a new range may move the slider, which
        // is no zoom of the user's.
        const QSignalBlocker quiet(_zoomSlider);
        _zoomSlider->setMinimum(int(std::ceil(_canvas->minimumScale() * kSliderStepsPerScale)));
    }
    setSliderValue(_canvas->scale());
    // The click that would lead to the canvas's anchor, so that the rectangle
    // lies over what the canvas shows (a click at u asks for u + (u - 0.5) * r).
    const QPointF a = _canvas->anchorPoint();
    const QSizeF r = visibleRectSize();
    const double rx = r.width() / thumbnailSize().width();
    const double ry = r.height() / thumbnailSize().height();
    clickedPoint(QPointF(thumbnailSize().width() * (a.x() + 0.5 * rx) / (1.0 + rx),
                         thumbnailSize().height() * (a.y() + 0.5 * ry) / (1.0 + ry)));
}

void NavigatorThumbnail::clickedPoint(const QPointF& point) {
    if (_thumbnail.isNull() || !QRectF(QPointF(0, 0), thumbnailSize()).contains(point))
        return;
    _currentPoint = point;
    updateVisibleRect();
}

QSizeF NavigatorThumbnail::visibleRectSize() const {
    const QRectF tr = _canvas->transformRect();
    const QRectF vis = _canvas->visibleRect();
    const double mw = thumbnailSize().width();
    const double mh = thumbnailSize().height();
    return QSizeF(std::min(mw, mw / tr.width() * vis.width()),
                  std::min(mh, mh / tr.height() * vis.height()));
}

// The anchor that puts the clicked place in view, and the rectangle where
// the click was.
void NavigatorThumbnail::updateVisibleRect() {
    if (!_canvas || _thumbnail.isNull())
        return;
    const QRectF tr = _canvas->transformRect();
    const QRectF vis = _canvas->visibleRect();
    const double mw = thumbnailSize().width();
    const double mh = thumbnailSize().height();
    const QSizeF r = visibleRectSize();
    // Where the whole of an axis is in view, a click on it changes nothing.
    const double cx = r.width() >= mw ? mw / 2 : _currentPoint.x();
    const double cy = r.height() >= mh ? mh / 2 : _currentPoint.y();
    const double u = cx / mw;
    const double v = cy / mh;
    QPointF a =
        validatedAnchorPoint(u + (u - 0.5) * r.width() / mw, v + (v - 0.5) * r.height() / mh);
    _visibleRect =
        QRectF(a.x() * (mw - r.width()), a.y() * (mh - r.height()), r.width(), r.height());
    update();

    // The canvas centres an image smaller than itself: its anchor there
    // counts from the image's own left or bottom edge.
    const QPointF offset = _canvas->contentOffset();
    const QPointF gaps = _canvas->farEdgeGaps();
    if (offset.x() > 0 && vis.width() < tr.width()) {
        const double g = std::max(0.0, gaps.x());
        a.setX(a.x() - (g + offset.x()) * a.x() / tr.width());
    }
    if (offset.y() > 0 && vis.height() < tr.height()) {
        const double g = std::max(0.0, gaps.y());
        a.setY(a.y() + (offset.y() + g) * (1.0 - a.y()) / tr.height());
    }
    if (std::exchange(_shouldUpdateMapOnly, false))
        return;
    _canvas->setAnchorPoint(validatedAnchorPoint(a.x(), a.y()));
    _canvas->scrollToAnchorPoint();
}

void NavigatorThumbnail::zoomValueChanged() {
    if (!_canvas || _thumbnail.isNull())
        return;
    const double s = _canvas->scale();
    const double f = _canvas->fitScale();
    const double v = sliderValue();
    const QSizeF r = visibleRectSize();
    if (f + CanvasGeometry::kMaximumScale - v > s || r.width() < thumbnailSize().width() ||
        r.height() < thumbnailSize().height())
        _canvas->setScale(v);
    updateVisibleRect();
}

void NavigatorThumbnail::zoomSliderBy(double delta) {
    if (!_canvas)
        return;
    const double value = std::max(std::min(sliderValue() + delta, CanvasGeometry::kMaximumScale),
                                  _canvas->minimumScale());
    setSliderValue(value);
    zoomValueChanged();
}

void NavigatorThumbnail::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        clickedPoint(event->position());
}

void NavigatorThumbnail::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton)
        clickedPoint(event->position());
}

void NavigatorThumbnail::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (!_canvas)
        return;
    // The slider's own travel sets the step: the same number of notches
    // crosses it whatever the photo's fit.
    const double travel = CanvasGeometry::kMaximumScale - _canvas->minimumScale();
    zoomSliderBy(ZoomGesture::zoomLines(*event, ZoomGesture::wheelDelta(*event)) * travel *
                 kWheelLineShare);
}

bool NavigatorThumbnail::event(QEvent* event) {
    if (event->type() != QEvent::NativeGesture)
        return QWidget::event(event);
    const auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() == Qt::ZoomNativeGesture)
        zoomSliderBy(gesture->value());
    return true;
}

void NavigatorThumbnail::paintEvent(QPaintEvent*) {
    static const QImage pattern = bundledImage(QStringLiteral("AlphaPattern"));
    QPainter painter(this);
    painter.fillRect(rect(), pattern.isNull() ? QBrush(Qt::white) : QBrush(pattern));
    painter.drawImage(QPointF(0, 0), _thumbnail);
    if (_visibleRect.isEmpty())
        return;
    // The inset keeps the 1-pixel line inside.
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(_visibleRect.adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace tessivo

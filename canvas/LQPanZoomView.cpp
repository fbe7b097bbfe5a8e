/*
 * Stacks a map thumbnail above a zoom slider and joins both to the canvas. The map view does the
 * work: it gets the canvas and the slider first, then receives each change of the slider's value.
 */
#include "LQPanZoomView.h"

#include "LQMapView.h"
#include "LQScrollView.h"

#include <QMouseEvent>
#include <QSlider>
#include <QWheelEvent>

namespace {

constexpr int kThumbnailInset = LQPanZoomView::kHorizontalMargin / 2;
constexpr int kSliderHeight = 22;

} // namespace

LQPanZoomView::LQPanZoomView(LQScrollView& scrollView, QWidget* parent)
    : QWidget(parent), _mapView(new LQMapView(this)),
      _zoomSlider(new QSlider(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("panZoomView"));
    _zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    // A click on the slider must not take the keyboard from the canvas, which drops a held Space
    // when it loses focus.
    _zoomSlider->setFocusPolicy(Qt::NoFocus);
    _mapView->setScrollView(&scrollView);
    _mapView->setZoomSlider(_zoomSlider);
    connect(_zoomSlider, &QSlider::valueChanged, _mapView, &LQMapView::zoomValueChanged);
}

void LQPanZoomView::resizeEvent(QResizeEvent*) {
    _mapView->move(kThumbnailInset, kThumbnailInset);
    const int below = _mapView->height() + kThumbnailInset;
    // Centres the slider in the space under the map. With an inset of 8, a map 140 high and a
    // panel 200 high, `below` is 148 and the slider starts at 148 + (200 - 148 - 22) / 2 = 163.
    _zoomSlider->setGeometry(kThumbnailInset, below + (height() - below - kSliderHeight) / 2,
                             width() - 2 * kThumbnailInset, kSliderHeight);
}

void LQPanZoomView::mousePressEvent(QMouseEvent* event) {
    // Accepted mouse and wheel events stop here; ignored ones would go on to the parent widget.
    event->accept();
}

void LQPanZoomView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void LQPanZoomView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void LQPanZoomView::wheelEvent(QWheelEvent* event) {
    event->accept();
}

/*
 * Joins the thumbnail and the zoom slider: the slider's values go to the thumbnail, which zooms
 * the canvas, and a resize of the panel places both.
 */
#include "NavigatorPanel.h"

#include "Canvas.h"
#include "NavigatorThumbnail.h"
#include "Slider.h"

#include <QMouseEvent>
#include <QSlider>
#include <QWheelEvent>

namespace tessivo {

namespace {

constexpr int kThumbnailInset = NavigatorPanel::kHorizontalMargin / 2;
constexpr int kSliderHeight = 22;

} // namespace

NavigatorPanel::NavigatorPanel(Canvas& canvas, QWidget* parent)
    : QWidget(parent), _navigatorThumbnail(new NavigatorThumbnail(this)),
      _zoomSlider(new Slider(Qt::Horizontal, this)) {
    setObjectName(QStringLiteral("navigator"));
    _zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    _zoomSlider->setFocusPolicy(Qt::NoFocus);
    _navigatorThumbnail->setCanvas(&canvas);
    _navigatorThumbnail->setZoomSlider(_zoomSlider);
    // The thumbnail blocks the slider's signals while setting it from the canvas, so this carries
    // only other changes, such as a drag.
    connect(_zoomSlider, &QSlider::valueChanged, _navigatorThumbnail,
            &NavigatorThumbnail::zoomValueChanged);
}

void NavigatorPanel::resizeEvent(QResizeEvent*) {
    _navigatorThumbnail->move(kThumbnailInset, kThumbnailInset);
    const int below = _navigatorThumbnail->height() + kThumbnailInset;
    // Centred in the room left below the thumbnail: with 49 pixels more than its height, 39
    // remain, so the slider starts 8 below `below`.
    _zoomSlider->setGeometry(kThumbnailInset, below + (height() - below - kSliderHeight) / 2,
                             width() - 2 * kThumbnailInset, kSliderHeight);
}

// An ignored mouse event would go on to the parent widget.
void NavigatorPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void NavigatorPanel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void NavigatorPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void NavigatorPanel::wheelEvent(QWheelEvent* event) {
    event->accept();
}

} // namespace tessivo

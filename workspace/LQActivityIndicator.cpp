/*
 * Draws a turning arc on a dark rounded square in the middle of the widget. Timer ticks advance
 * _angle and repaint the spinner's square, and paintEvent draws the arc from that angle.
 * stopAnimation leaves the widget visible with the arc still, while removeFromSuperview also hides
 * it.
 */
#include "LQActivityIndicator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {
constexpr int kFrameIntervalMs = 16;
constexpr int kDegreesPerFrame = 6;
} // namespace

LQActivityIndicator::LQActivityIndicator(QWidget* parent) : QWidget(parent) {
    setInteractionEnabled(false);
    _timer.setInterval(kFrameIntervalMs);
    connect(&_timer, &QTimer::timeout, this, [this] {
        // The remainder keeps the angle below 360: 354 + 6 gives 0. A full turn takes 60 ticks of
        // 16 ms, just under a second.
        _angle = (_angle + kDegreesPerFrame) % 360;
        update(spinnerRect());
    });
}

void LQActivityIndicator::setInteractionEnabled(bool enabled) {
    _interactionEnabled = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void LQActivityIndicator::startAnimation() {
    show();
    // Siblings added later would otherwise cover the spinner.
    raise();
    _timer.start();
}

void LQActivityIndicator::stopAnimation() {
    _timer.stop();
}

void LQActivityIndicator::removeFromSuperview() {
    stopAnimation();
    hide();
}

QRect LQActivityIndicator::spinnerRect() const {
    return QRect(width() / 2 - kSpinnerSize / 2, height() / 2 - kSpinnerSize / 2, kSpinnerSize,
                 kSpinnerSize);
}

void LQActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset turns the 50 pixel square into a 38 pixel ring, so the 4 pixel pen stays inside
    // the dark box.
    const QRectF ring = QRectF(spinnerRect()).adjusted(6, 6, -6, -6);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(spinnerRect()), 10, 10);
    QPen track(QColor(255, 255, 255, 50), 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(track);
    painter.drawEllipse(ring);
    QPen arc(QColor(255, 255, 255, 220), 4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    // drawArc counts in sixteenths of a degree, and a negative start angle makes the arc turn
    // clockwise. The arc spans 100 degrees.
    painter.drawArc(ring, -_angle * 16, 100 * 16);
}

// With interaction enabled the indicator is the target of every click over
// it and ignores them, which blocks the window below.
void LQActivityIndicator::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void LQActivityIndicator::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void LQActivityIndicator::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void LQActivityIndicator::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
void LQActivityIndicator::wheelEvent(QWheelEvent* event) {
    event->accept();
}

/*
 * Shows progress as a badge whose geometry everything else is derived from: badgeRect() places the
 * spinner, and the spinner places the text and bar. A timer advances the angle and repaints the
 * spinner's square, while setStatus() repaints the badge. The interaction setting decides both
 * whether clicks are taken and whether the badge fills the widget or sits centred in it.
 */
#include "BusyIndicator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace tessivo {

namespace {
constexpr int kFrameIntervalMs = 16;
// A full turn takes 60 frames, a little under a second at 16 ms each.
constexpr int kDegreesPerFrame = 6;
// Dark enough to read over a white photo and the checkerboard alike.
const QColor kBadgeColour(25, 25, 28, 225);
} // namespace

BusyIndicator::BusyIndicator(QWidget* parent) : QWidget(parent) {
    // The member's default would not be enough: this call also sets the widget attribute that lets
    // clicks through.
    setInteractionEnabled(false);
    _timer.setInterval(kFrameIntervalMs);
    connect(&_timer, &QTimer::timeout, this, [this] {
        _angle = (_angle + kDegreesPerFrame) % 360;
        update(spinnerRect());
    });
}

void BusyIndicator::setInteractionEnabled(bool enabled) {
    _interactionEnabled = enabled;
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void BusyIndicator::startAnimation() {
    show();
    // Brings the indicator above sibling widgets, which might otherwise cover it.
    raise();
    _timer.start();
}

void BusyIndicator::stopAnimation() {
    // Leaves the badge visible with the spinner frozen; dismiss() also hides it.
    _timer.stop();
}

void BusyIndicator::dismiss() {
    stopAnimation();
    hide();
}

void BusyIndicator::setStatus(const QString& label, int done, int total) {
    _label = label;
    // The total is made non-negative first, because clamp() needs a lower bound no greater than
    // the upper. With a total of 5, a `done` of 7 becomes 5.
    _total = std::max(total, 0);
    _done = std::clamp(done, 0, _total);
    update(badgeRect());
}

QRect BusyIndicator::badgeRect() const {
    if (!_interactionEnabled)
        return rect();
    QRect badge(QPoint(0, 0), kBadgeSize);
    badge.moveCenter(rect().center());
    return badge;
}

QRect BusyIndicator::spinnerRect() const {
    const QRect badge = badgeRect();
    // The gap above and below the spinner is reused on its left: (52 - 28) / 2 = 12 pixels for the
    // standard badge.
    const int margin = (badge.height() - kSpinnerSize) / 2;
    return QRect(badge.left() + margin, badge.top() + margin, kSpinnerSize, kSpinnerSize);
}

void BusyIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(kBadgeColour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(badgeRect()), 10, 10);
    paintSpinner(painter);
    paintStatus(painter);
}

void BusyIndicator::paintSpinner(QPainter& painter) const {
    // The inset leaves room for the 3.5 pixel pen, so the ring stays inside the square that the
    // timer repaints.
    const QRectF ring = QRectF(spinnerRect()).adjusted(3, 3, -3, -3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, counter-clockwise. The negative start makes the
    // 100 degree arc turn clockwise.
    painter.drawArc(ring, -_angle * 16, 100 * 16);
}

void BusyIndicator::paintStatus(QPainter& painter) const {
    const QRect badge = badgeRect();
    const int left = spinnerRect().right() + 12;
    QRect text(left, badge.top(), badge.right() - 12 - left, badge.height());
    // With a bar to show, the label's area ends just below the middle, which leaves the space
    // under it for the track.
    if (_total > 0)
        text.setBottom(badge.center().y() + 4);
    painter.setPen(Qt::white);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, _label);
    // Leaving here also keeps the division by the total below from meeting 0.
    if (_total <= 0)
        return;
    const QRectF track(left, badge.center().y() + 9, text.width(), 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawRoundedRect(track, 2, 2);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(
        QRectF(track.topLeft(), QSizeF(track.width() * _done / _total, track.height())), 2, 2);
}

// With interaction enabled the indicator is the target of every click over
// it and ignores them, which blocks the window below.
void BusyIndicator::mousePressEvent(QMouseEvent* event) {
    // An ignored mouse event would be passed on to the parent widget, so this handler and those
    // below accept theirs explicitly.
    event->accept();
}
void BusyIndicator::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
void BusyIndicator::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void BusyIndicator::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}
void BusyIndicator::wheelEvent(QWheelEvent* event) {
    event->accept();
}

} // namespace tessivo

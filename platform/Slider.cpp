/*
 * Turns a left press beside the knob into a jump: the pointer's place is mapped to a value, the
 * knob moves there, and the base class then handles the same press.
 */
#include "Slider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace tessivo {

Slider::Slider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
}

int Slider::valueAt(const QPoint& point) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The knob's centre goes under the pointer.
    const bool horizontal = orientation() == Qt::Horizontal;
    const int knob = horizontal ? handle.width() : handle.height();
    const int start = horizontal ? groove.left() : groove.top();
    // The knob travels the groove's length less its own. With a groove of 200 starting at 0 and a
    // knob of 20, the span is 180 and a press at 100 gives 90, the middle of the range; presses
    // beyond either end are held to the range.
    const int span = (horizontal ? groove.width() : groove.height()) - knob;
    const int at = (horizontal ? point.x() : point.y()) - start - knob / 2;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), at, span, option.upsideDown);
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        if (!handle.contains(event->position().toPoint())) {
            setSliderPosition(valueAt(event->position().toPoint()));
            // Commits the position as the value even when tracking is off.
            triggerAction(SliderMove);
        }
    }
    // Now over the knob, the press grabs it for a drag.
    QSlider::mousePressEvent(event);
}

} // namespace tessivo

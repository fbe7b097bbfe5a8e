/*
 * Keeps a whole number inside a range and moves it by one for each arrow click. Clicks go through
 * step, which clamps and then emits; setValue and setRange change the value silently.
 */
#include "Stepper.h"

#include "Translations.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tessivo {

Stepper::Stepper(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _up = new QToolButton(this);
    _down = new QToolButton(this);
    _up->setToolTip(qtTrId("Stepper_Up_Tooltip"));
    _down->setToolTip(qtTrId("Stepper_Down_Tooltip"));
    _up->setArrowType(Qt::UpArrow);
    _down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {_up, _down}) {
        button->setFixedSize(18, 12);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    connect(_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(_down, &QToolButton::clicked, this, [this] { step(-1); });
}

// A maximum below the minimum is raised to it, since std::clamp needs ordered bounds: setRange(5,
// 2) gives 5 to 5, and the current value is then pulled to 5.
void Stepper::setRange(int minimum, int maximum) {
    _minimum = minimum;
    _maximum = std::max(minimum, maximum);
    setValue(_value);
}

void Stepper::setValue(int value) {
    _value = std::clamp(value, _minimum, _maximum);
}

// The clamped value is what gets emitted, so a click at the limit sends the same value again.
void Stepper::step(int delta) {
    setValue(_value + delta);
    emit valueChanged(_value);
}

} // namespace tessivo

#include "ValueControls.h"

#include "Slider.h"
#include "Stepper.h"
#include "TextField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace tessivo {

ValueControls::ValueControls(int minimum, int maximum, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    _slider = new Slider(Qt::Horizontal, this);
    _slider->setRange(minimum, maximum);
    _stepper = new Stepper(this);
    _stepper->setRange(minimum, maximum);
    _textField = new TextField(this);
    _textField->setFixedWidth(44);
    _textField->setAlignment(Qt::AlignRight);
    layout->addWidget(_slider, 1);
    layout->addWidget(_textField);
    layout->addWidget(_stepper);

    connect(_slider, &QSlider::valueChanged, this, [this](int value) {
        _stepper->setValue(value);
        refreshText();
        emit sliderValueChanged(double(value));
    });
    connect(_stepper, &Stepper::valueChanged, this,
            [this](int value) { emit controlValueCommitted(double(value)); });
    // Keys that cannot make a number are not typed at all.
    _textField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]*)?")), _textField));
    // Enter hands the keyboard back to the window, whose shortcuts act on the photo.
    connect(_textField, &QLineEdit::returnPressed, _textField,
            [this] { _textField->clearFocus(); });
    connect(_textField, &QLineEdit::editingFinished, this, &ValueControls::commitText);
}

void ValueControls::commitText() {
    bool isNumber = false;
    const double typed = _textField->text().trimmed().toDouble(&isNumber);
    // An entry that is no number ("", "-", "1e") is refused: the value stays.
    if (!isNumber || std::isnan(typed)) {
        refreshText();
        return;
    }
    emit controlValueCommitted(typed);
}

void ValueControls::setValue(double value) {
    const QSignalBlocker blockSlider(_slider);
    // A typed 1e12 or inf takes the nearer end; NaN reads as 0 like any
    // other non-number. Clamped before the conversion, which overflows.
    const double bounded = std::isnan(value) ? 0.0
                                             : std::clamp(value, double(_slider->minimum()),
                                                          double(_slider->maximum()));
    _slider->setValue(int(bounded));
    _stepper->setValue(_slider->value());
    refreshText();
}

double ValueControls::value() const {
    return double(_slider->value());
}

void ValueControls::setMaximum(int maximum) {
    const QSignalBlocker blockSlider(_slider);
    _slider->setMaximum(maximum);
    _stepper->setRange(_slider->minimum(), _slider->maximum());
    setValue(_slider->value());
}

void ValueControls::refreshText() {
    _textField->setText(QString::number(_slider->value()));
}

} // namespace tessivo

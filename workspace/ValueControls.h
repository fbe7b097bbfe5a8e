#pragma once

#include <QWidget>

class QLineEdit;
class QSlider;

namespace tessivo {

class Stepper;

// Three views of one whole-number value: a slider, a stepper and a text field.
class ValueControls : public QWidget {
    Q_OBJECT
public:
    ValueControls(int minimum, int maximum, QWidget* parent = nullptr);

    // Keeps the value inside the slider's range and truncates toward zero;
    // shows it in all three views without emitting anything.
    void setValue(double value);
    double value() const;
    // A new top of the range for the slider and the stepper; the value is
    // kept inside it without emitting anything.
    void setMaximum(int maximum);
    // The text field shows the slider's value again (it may hold an edit).
    void refreshText();

    QSlider* slider() const { return _slider; }
    Stepper* stepper() const { return _stepper; }
    QLineEdit* textField() const { return _textField; }

signals:
    void sliderValueChanged(double value);
    // The stepper was clicked or the text field committed a number, with that
    // control's value.
    void controlValueCommitted(double value);

private:
    void commitText();

    QSlider* _slider = nullptr;
    Stepper* _stepper = nullptr;
    QLineEdit* _textField = nullptr;
};

} // namespace tessivo

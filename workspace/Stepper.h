#pragma once

#include <QWidget>

class QToolButton;

namespace tessivo {

// Two small arrow buttons that step a whole-number value within a range.
class Stepper : public QWidget {
    Q_OBJECT
public:
    explicit Stepper(QWidget* parent = nullptr);

    int value() const { return _value; }
    // Clamps to the range; emits nothing.
    void setValue(int value);
    void setRange(int minimum, int maximum);
    int minimum() const { return _minimum; }
    int maximum() const { return _maximum; }
    QToolButton* upButton() const { return _up; }
    QToolButton* downButton() const { return _down; }

signals:
    // Only for clicks on the arrows.
    void valueChanged(int value);

private:
    void step(int delta);

    QToolButton* _up = nullptr;
    QToolButton* _down = nullptr;
    int _value = 0;
    int _minimum = 0;
    int _maximum = 100;
};

} // namespace tessivo

#pragma once

#include <QSlider>

namespace tessivo {

// A slider whose knob jumps to a click on its track, as in image editors,
// instead of moving a page towards it; the press then drags the knob.
class Slider : public QSlider {
    Q_OBJECT
public:
    explicit Slider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int valueAt(const QPoint& point) const;
};

} // namespace tessivo

#pragma once

#include <QWidget>

class QPaintEvent;

namespace tessivo {

// The brush cursor: three rings (black, white, black) showing the brush
// diameter on screen, so it stays visible on light and dark photos alike.
// The canvas moves it with the pointer; it never takes pointer events.
class BrushCursor : public QWidget {
public:
    explicit BrushCursor(QWidget* parent = nullptr);

    // Ring diameter in screen points. Hides QWidget::size(): the widget's own
    // extent is rect().size().
    double size() const { return _size; }
    void setSize(double size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _size = 0.0;
};

} // namespace tessivo

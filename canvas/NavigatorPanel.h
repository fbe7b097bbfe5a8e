#pragma once

#include <QWidget>

class QSlider;

namespace tessivo {

class NavigatorThumbnail;
class Canvas;

// The navigator panel floating over the canvas: the thumbnail with its zoom
// slider below. It keeps the pointer to itself, so that nothing done on it
// reaches the canvas or the window underneath.
class NavigatorPanel : public QWidget {
    Q_OBJECT
public:
    // Room round the thumbnail: the frame and the slider.
    static constexpr int kHorizontalMargin = 20;
    static constexpr int kVerticalMargin = 49;

    explicit NavigatorPanel(Canvas& canvas, QWidget* parent = nullptr);

    NavigatorThumbnail* navigatorThumbnail() const { return _navigatorThumbnail; }
    QSlider* zoomSlider() const { return _zoomSlider; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    NavigatorThumbnail* _navigatorThumbnail = nullptr;
    QSlider* _zoomSlider = nullptr;
};

} // namespace tessivo

#pragma once

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class QSlider;

namespace tessivo {

class CanvasImageLayer;
class Canvas;

// The navigator's thumbnail of the image on display, with a white rectangle
// round the part the canvas shows. A click or drag pans the canvas there; the
// wheel or a pinch moves the zoom slider. A second view of the canvas's
// geometry: it keeps no zoom or position of its own. Thumbnail coordinates
// are the widget's.
class NavigatorThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr double kThumbnailWidth = 200.0;
    // The slider holds whole numbers: this many per unit of scale.
    static constexpr int kSliderStepsPerScale = 1000;
    // A wheel line moves the slider by this share of its travel.
    static constexpr double kWheelLineShare = 0.01;

    explicit NavigatorThumbnail(QWidget* parent = nullptr);

    void setCanvas(Canvas* canvas) { _canvas = canvas; }
    void setZoomSlider(QSlider* slider);

    // A new thumbnail, made from the smallest of the view's reduced copies
    // that is still as large; the rectangle follows on the next turn.
    void setImage(const CanvasImageLayer& image);
    // Shows the canvas's zoom and position without moving it.
    void refresh();
    void clickedPoint(const QPointF& point);
    void updateVisibleRect();
    void zoomValueChanged();

    QSizeF thumbnailSize() const { return _thumbnail.deviceIndependentSize(); }
    QPointF currentPoint() const { return _currentPoint; }
    // The white rectangle, in thumbnail coordinates.
    QRectF visibleRectFrame() const { return _visibleRect; }
    double sliderValue() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The rectangle's size in thumbnail units, at most the thumbnail's.
    QSizeF visibleRectSize() const;
    void setSliderValue(double value);
    // Moves the slider by `delta` within the canvas's zoom range and zooms.
    void zoomSliderBy(double delta);

    bool _shouldUpdateMapOnly = false;
    QPointer<QSlider> _zoomSlider;
    QPointF _currentPoint;
    QRectF _visibleRect;
    QPointer<Canvas> _canvas;
    QImage _thumbnail;
};

} // namespace tessivo

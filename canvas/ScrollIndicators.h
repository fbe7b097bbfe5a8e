#pragma once

#include <QObject>
#include <QRect>
#include <QRectF>

#include <chrono>

class QPainter;
class QTimer;

namespace tessivo {

class CanvasGeometry;

// The thin bars that show, while the user pans or zooms, which part of the
// image the canvas shows. They hide once the movement has stopped for a moment.
class ScrollIndicators : public QObject {
    Q_OBJECT
public:
    explicit ScrollIndicators(QObject* parent = nullptr);

    // Shows the bars for the axes on which the image overflows the viewport.
    void showForGeometry(const CanvasGeometry& geometry);
    // Frames in viewport coordinates; each is null until first shown.
    QRectF horizontalFrame() const { return _horizontal.frame; }
    QRectF verticalFrame() const { return _vertical.frame; }
    bool isHorizontalShown() const { return _horizontal.shown; }
    bool isVerticalShown() const { return _vertical.shown; }
    void draw(QPainter& painter) const;

signals:
    // Part of the viewport must be repainted.
    void needsDisplay(const QRect& rect);

private:
    using Clock = std::chrono::steady_clock;
    struct Indicator {
        QRectF frame;
        bool shown = false;
    };

    void setIndicator(Indicator& indicator, const QRectF& frame);
    void restartIdleTimer();
    void hideWhenIdle();

    Indicator _horizontal;
    Indicator _vertical;
    Clock::time_point _date;
    QTimer* _timer = nullptr;
};

} // namespace tessivo

#pragma once

#include <QObject>
#include <QRect>
#include <QRectF>

class QPainter;

namespace tessivo {

class CanvasGeometry;

// The thin bars that show which part of the image the canvas shows. Each
// stays as long as the image overflows the viewport on its axis.
class ScrollIndicators : public QObject {
    Q_OBJECT
public:
    explicit ScrollIndicators(QObject* parent = nullptr);

    // Shows the bars for the axes on which the image overflows the viewport
    // and hides the others.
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
    struct Indicator {
        QRectF frame;
        bool shown = false;
    };

    void setIndicator(Indicator& indicator, const QRectF& frame);
    void hideIndicator(Indicator& indicator);

    Indicator _horizontal;
    Indicator _vertical;
};

} // namespace tessivo

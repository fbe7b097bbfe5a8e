#pragma once

#include <QTimer>
#include <QWidget>

// The busy indicator: a spinner kept centred in the view. With interaction
// enabled it swallows every mouse event over its area and so blocks what lies
// below; otherwise clicks pass through to the views below.
class LQActivityIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 50;

    explicit LQActivityIndicator(QWidget* parent = nullptr);

    bool interactionEnabled() const { return _interactionEnabled; }
    void setInteractionEnabled(bool enabled);
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _timer.isActive(); }
    // Stops the spinner and takes the indicator off screen. It stays the
    // child of its window, which keeps owning it.
    void removeFromSuperview();
    QRect spinnerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QTimer _timer;
    int _angle = 0;
    bool _interactionEnabled = false;
};

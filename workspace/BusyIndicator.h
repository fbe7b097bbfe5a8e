#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class QPainter;

namespace tessivo {

// The busy indicator: a dark badge with a spinner, what is being done and,
// where the work is counted, a progress bar. Without interaction it is the
// badge alone and clicks pass through it; with interaction enabled it covers
// the window, swallows every mouse event and shows the badge centred.
class BusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpinnerSize = 28;
    static constexpr QSize kBadgeSize{230, 52};

    explicit BusyIndicator(QWidget* parent = nullptr);

    bool interactionEnabled() const { return _interactionEnabled; }
    void setInteractionEnabled(bool enabled);
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return _timer.isActive(); }
    // Stops the spinner and takes the indicator off screen. It stays the
    // child of its window, which keeps owning it.
    void dismiss();
    // What the badge says; `total` > 0 adds a bar at `done` of `total`.
    void setStatus(const QString& label, int done = 0, int total = 0);
    QString label() const { return _label; }
    int done() const { return _done; }
    int total() const { return _total; }
    QRect badgeRect() const;
    QRect spinnerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void paintSpinner(QPainter& painter) const;
    void paintStatus(QPainter& painter) const;

    QTimer _timer;
    int _angle = 0;
    QString _label;
    int _done = 0;
    int _total = 0;
    bool _interactionEnabled = false;
};

} // namespace tessivo

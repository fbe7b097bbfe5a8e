#pragma once

#include <QString>
#include <QWidget>

class QSvgRenderer;

// A picture behind the home hub, drawn faintly and filling the window at
// any size (vector, cropped to the window's shape rather than distorted).
class LQHomeBackgroundView : public QWidget {
    Q_OBJECT
public:
    LQHomeBackgroundView(const QString& imageName, double opacity, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* _renderer = nullptr;
    double _opacity = 1.0;
};

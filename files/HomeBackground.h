#pragma once

#include <QString>
#include <QWidget>

class QSvgRenderer;

namespace tessivo {

// A picture behind the home hub, drawn faintly and filling the window at
// any size (vector, cropped to the window's shape rather than distorted).
class HomeBackground : public QWidget {
    Q_OBJECT
public:
    HomeBackground(const QString& imageName, double opacity, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* _renderer = nullptr;
    double _opacity = 1.0;
};

} // namespace tessivo

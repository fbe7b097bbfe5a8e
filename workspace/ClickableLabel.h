#pragma once

#include <QLabel>

namespace tessivo {

// A caption that acts like its button when clicked.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace tessivo

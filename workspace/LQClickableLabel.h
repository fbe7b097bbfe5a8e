#pragma once

#include <QLabel>

// A caption that acts like its button when clicked.
class LQClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

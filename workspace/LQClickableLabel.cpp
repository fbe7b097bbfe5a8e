/*
 * Emits clicked on the left press, without waiting for the release.
 */
#include "LQClickableLabel.h"

#include <QMouseEvent>

void LQClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

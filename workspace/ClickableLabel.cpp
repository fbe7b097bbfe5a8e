/*
 * Emits clicked() on the left press, without waiting for the release; other buttons go to QLabel.
 */
#include "ClickableLabel.h"

#include <QMouseEvent>

namespace tessivo {

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

} // namespace tessivo

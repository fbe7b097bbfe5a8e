#include "HandPan.h"

namespace tessivo {

bool HandPan::press(Qt::MouseButton button, const QPointF& position) {
    if (isPanning())
        return true;
    // The right button has no other use on the photo: a drag with it is
    // never a stroke.
    const bool hand = button == Qt::MiddleButton || button == Qt::RightButton;
    if (!hand && !(button == Qt::LeftButton && _spaceHeld))
        return false;
    _button = button;
    _last = position;
    return true;
}

std::optional<QPointF> HandPan::move(const QPointF& position) {
    if (!isPanning())
        return std::nullopt;
    const QPointF delta = position - _last;
    _last = position;
    return delta;
}

bool HandPan::release(Qt::MouseButton button) {
    if (!isPanning())
        return false;
    if (button == _button)
        _button = Qt::NoButton;
    return true;
}

Qt::CursorShape HandPan::cursor() const {
    if (isPanning())
        return Qt::ClosedHandCursor;
    return _spaceHeld ? Qt::OpenHandCursor : Qt::CrossCursor;
}

} // namespace tessivo

#pragma once

#include <QPointF>
#include <Qt>

#include <optional>

namespace tessivo {

// Moves the photo with the pointer, as photo tools do: a drag with the
// middle or the right button, or with the left one while Space is held. The canvas asks
// it first; a press it takes never reaches the active tool.
class HandPan {
public:
    void setSpaceHeld(bool held) { _spaceHeld = held; }
    // Whether this press starts a pan.
    bool press(Qt::MouseButton button, const QPointF& position);
    // The viewport distance the pointer moved since the last call while panning.
    std::optional<QPointF> move(const QPointF& position);
    // Whether this release ends a pan.
    bool release(Qt::MouseButton button);
    bool isPanning() const { return _button != Qt::NoButton; }
    Qt::CursorShape cursor() const;

private:
    bool _spaceHeld = false;
    Qt::MouseButton _button = Qt::NoButton;
    QPointF _last;
};

} // namespace tessivo

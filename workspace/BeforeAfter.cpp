#include "BeforeAfter.h"

#include "Canvas.h"
#include "Shortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

namespace tessivo {

BeforeAfter::BeforeAfter(QWidget& window, Canvas& canvas, QToolButton& toggle)
    : QObject(&window), _window(window), _canvas(canvas), _toggle(toggle) {
    // The press comes as a shortcut, as the window's other keys do: a text
    // field with the focus keeps its B, a list's type-ahead does not.
    _hold = new QAction(this);
    _hold->setShortcuts(Shortcuts::keys(Shortcut::ShowOriginal));
    _hold->setAutoRepeat(false);
    connect(_hold, &QAction::triggered, this, &BeforeAfter::keyPressed);
    window.addAction(_hold);
    _toggle.setCheckable(true);
    connect(&_toggle, &QToolButton::toggled, this, &BeforeAfter::update);
    // Another window taking the focus gets the key's release.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (_held && focused != _window.windowHandle())
            keyReleased();
    });
}

bool BeforeAfter::isOriginalShown() const {
    return _canvas.originalShown();
}

void BeforeAfter::setAvailable(bool available) {
    if (!available)
        reset();
    _hold->setEnabled(available);
    _toggle.setEnabled(available);
}

void BeforeAfter::reset() {
    _toggle.setChecked(false);
    if (_held)
        keyReleased();
    update();
}

// The release is watched for only while the key is down; it may reach any
// widget of the window, which is why the whole application is watched.
void BeforeAfter::keyPressed() {
    if (_held)
        return;
    _held = true;
    QCoreApplication::instance()->installEventFilter(this);
    update();
}

void BeforeAfter::keyReleased() {
    _held = false;
    QCoreApplication::instance()->removeEventFilter(this);
    update();
}

bool BeforeAfter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats as release and press pairs: only the last release counts.
        if (Shortcuts::matches(Shortcut::ShowOriginal, *key) && !key->isAutoRepeat())
            keyReleased();
    }
    return QObject::eventFilter(watched, event);
}

void BeforeAfter::update() {
    _canvas.setOriginalShown(_held || _toggle.isChecked());
}

} // namespace tessivo

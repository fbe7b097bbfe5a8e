/*
 * A line edit that leaves the undo, redo, cut and copy keys to shortcuts elsewhere while it has
 * nothing to do with them. Enter drops its keyboard focus.
 */
#include "YBTextField.h"

#include <QKeyEvent>

YBTextField::YBTextField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::returnPressed, this, [this] { clearFocus(); });
}

bool YBTextField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool editorCommand =
            key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Copy);
        if (editorCommand && !handlesShortcut(*key)) {
            // An ignored override lets a matching shortcut fire; returning true keeps QLineEdit
            // from accepting the key.
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

bool YBTextField::handlesShortcut(const QKeyEvent& key) const {
    if (key.matches(QKeySequence::Undo))
        return isUndoAvailable();
    if (key.matches(QKeySequence::Redo))
        return isRedoAvailable();
    // Only cut and copy get this far, as event() filters the keys first.
    return hasSelectedText();
}

/*
 * Handles four Ctrl shortcuts in a line edit ahead of menu items with the same keys. Qt first
 * sends a ShortcutOverride, which event accepts if the field can use the key; the key press then
 * arrives at keyPressEvent and is carried out. Both steps ask commandForKey, so a key is claimed
 * on the same terms as it is handled.
 */
#include "TextField.h"

#include <QKeyEvent>

namespace tessivo {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    // The insertion point takes the text colour: white, to stand out on the dark field.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, Qt::white);
    setPalette(palette);
}

// Ctrl must be the sole modifier, so Ctrl+Shift+Z gives None and is left to the normal handling.
TextField::Command TextField::commandForKey(const QKeyEvent& event) const {
    if (event.modifiers() != Qt::ControlModifier)
        return Command::None;
    switch (event.key()) {
    case Qt::Key_Z:
        return isUndoAvailable() ? Command::Undo : Command::None;
    case Qt::Key_X:
        return hasSelectedText() ? Command::Cut : Command::None;
    case Qt::Key_C:
        return hasSelectedText() ? Command::Copy : Command::None;
    case Qt::Key_V:
        return Command::Paste;
    default:
        return Command::None;
    }
}

// False means nothing was done, and the caller should pass the key on.
bool TextField::handleEditingShortcut(QKeyEvent* event) {
    switch (commandForKey(*event)) {
    case Command::Undo:
        undo();
        return true;
    case Command::Cut:
        cut();
        return true;
    case Command::Copy:
        copy();
        return true;
    case Command::Paste:
        paste();
        return true;
    case Command::None:
        break;
    }
    return false;
}

bool TextField::event(QEvent* event) {
    // Claim the key before the menu's shortcuts only when the field will use it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_Z || key->key() == Qt::Key_X || key->key() == Qt::Key_C ||
             key->key() == Qt::Key_V)) {
            // Returning true even when the key is refused keeps QLineEdit from claiming it: Ctrl+C
            // without a selection stays free for the menu.
            event->setAccepted(commandForKey(*key) != Command::None);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (handleEditingShortcut(event))
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
}

} // namespace tessivo

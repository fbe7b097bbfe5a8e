#pragma once

#include <QLineEdit>

class QKeyEvent;

namespace tessivo {

// The editable text field of the windows: white insertion point, and the
// editing shortcuts work even where a menu item claims the same keys, as long
// as the field has something to do with them.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    // Ctrl+Z, X, C and V, when there is something to undo, a selection to cut
    // or copy, or for paste always. True when the key was handled.
    bool handleEditingShortcut(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Command { None, Undo, Cut, Copy, Paste };
    Command commandForKey(const QKeyEvent& event) const;
};

} // namespace tessivo

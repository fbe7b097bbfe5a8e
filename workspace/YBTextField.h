#pragma once

#include <QLineEdit>

class QKeyEvent;

// The editable text field of the windows: white insertion point, and the
// editing shortcuts work even where a menu item claims the same keys, as long
// as the field has something to do with them.
class YBTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit YBTextField(QWidget* parent = nullptr);

    // Ctrl+Z, X, C and V, when there is something to undo, a selection to cut
    // or copy, or for paste always. True when the key was handled.
    bool performKeyEquivalent(QKeyEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Command { None, Undo, Cut, Copy, Paste };
    Command commandForKey(const QKeyEvent& event) const;
};

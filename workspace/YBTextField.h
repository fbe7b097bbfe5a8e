#pragma once

#include <QLineEdit>

// An editable field of the side panel that does not swallow the window's
// commands: Undo, Redo, Cut and Copy stay with the field only while it has
// something to act on, so Ctrl+Z after an edit was committed undoes the last
// stroke. Enter commits and hands the keyboard back to the window.
class YBTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit YBTextField(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    bool handlesShortcut(const QKeyEvent& key) const;
};

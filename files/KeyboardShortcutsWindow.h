#pragma once

#include <QDialog>
#include <QString>

class QTableWidget;

namespace tessivo {

// Help > Keyboard Shortcuts: every shortcut of the shortcut table, with what
// it does, as the keys are written on this desktop. Stays open beside the
// window while the user tries the keys.
class KeyboardShortcutsWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString kLayoutName = QStringLiteral("KeyboardShortcutsWindow");

    explicit KeyboardShortcutsWindow(QWidget* parent = nullptr);

    QTableWidget* table() const { return _table; }

private:
    void fillTable();

    QTableWidget* _table = nullptr;
};

} // namespace tessivo

/*
 * Builds a read-only, two-column list of commands and their keys. The constructor lays out the
 * dialog and has fillTable copy the entries of Shortcuts::all into it once, so the rows are not
 * refreshed afterwards. Menu texts lose their mnemonic marks on the way in.
 */
#include "KeyboardShortcutsWindow.h"

#include "Shortcuts.h"
#include "Translations.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr QSize kWindowSize(560, 600);

// Menu texts carry their mnemonic ("&Save…"); a list shows plain words.
QString withoutMnemonic(QString text) {
    // A doubled ampersand stands for a real one, so it is parked on a control character while the
    // single ones are removed. "Save && &Close" becomes "Save & Close".
    static const QLatin1String kPlaceholder("\x01");
    return text.replace(QLatin1String("&&"), kPlaceholder)
        .remove(QLatin1Char('&'))
        .replace(kPlaceholder, QLatin1String("&"));
}

} // namespace

KeyboardShortcutsWindow::KeyboardShortcutsWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(kLayoutName);
    setWindowTitle(qtTrId("KeyboardShortcuts_Title"));
    resize(kWindowSize);
    auto* layout = new QVBoxLayout(this);
    _table = new QTableWidget(this);
    _table->setColumnCount(2);
    _table->setHorizontalHeaderLabels(
        {qtTrId("KeyboardShortcuts_Command"), qtTrId("KeyboardShortcuts_Keys")});
    _table->verticalHeader()->hide();
    _table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    _table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _table->setSelectionMode(QAbstractItemView::NoSelection);
    _table->setFocusPolicy(Qt::NoFocus);
    fillTable();
    layout->addWidget(_table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

void KeyboardShortcutsWindow::fillTable() {
    const QList<Shortcuts::Entry>& entries = Shortcuts::all();
    // The rows must exist before setItem can place a cell in them.
    _table->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        const Shortcuts::Entry& entry = entries[row];
        _table->setItem(row, 0, new QTableWidgetItem(withoutMnemonic(qtTrId(entry.textId))));
        _table->setItem(row, 1, new QTableWidgetItem(Shortcuts::keysText(entry.shortcut)));
    }
}

} // namespace tessivo

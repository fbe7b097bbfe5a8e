#include "ModalDialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace tessivo::ModalDialog {

QWidget* ownerFor(QWidget* requested) {
    return requested ? requested : QApplication::activeWindow();
}

int exec(QDialog& dialog) {
    QWidget* parent = dialog.parentWidget();
    const QPointer<QWidget> owner = parent ? parent->window() : QApplication::activeWindow();
    const int result = dialog.exec();
    // Without a window manager that does it (and on some that do not), no
    // window is active after the dialog: shortcuts would wait for a click.
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

} // namespace tessivo::ModalDialog

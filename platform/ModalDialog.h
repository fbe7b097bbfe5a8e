#pragma once

class QDialog;
class QWidget;

namespace tessivo {

// Runs dialogs modally over the window that opened them, and hands the
// keyboard back to that window when they close.
namespace ModalDialog {

// `requested`, or the active window when none is given: a dialog needs an
// owner to sit over and to return to.
QWidget* ownerFor(QWidget* requested);

// QDialog::exec(), after which the window the dialog was opened from is
// active again.
int exec(QDialog& dialog);

} // namespace ModalDialog

} // namespace tessivo

/*
 * Drives a dialog from a timer, which keeps firing inside the dialog's own event loop. Each tick
 * looks for a visible, accepted dialog: the first one found gets the act, and one still showing
 * after the time limit is closed by force.
 */
#include "DialogDriver.h"

#include <QApplication>

namespace tessivo {

namespace {

constexpr int kPollMs = 20;
// Counted in ticks from construction, not from the act: 500 steps of 20 ms.
constexpr int kGiveUpMs = 10000;

} // namespace

DialogDriver::DialogDriver(std::function<bool(QDialog*)> accepts, std::function<void(QDialog*)> act)
    : _accepts(std::move(accepts)), _act(std::move(act)) {
    QObject::connect(&_poll, &QTimer::timeout, [this] { step(); });
    _poll.start(kPollMs);
}

QDialog* DialogDriver::shownDialog() const {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog && dialog->isVisible() && _accepts(dialog))
            return dialog;
    return nullptr;
}

void DialogDriver::step() {
    _elapsed += kPollMs;
    QDialog* dialog = shownDialog();
    if (!dialog) {
        if (_acted)
            _poll.stop();
        return;
    }
    if (!_acted) {
        // Set before the act runs, so a step entered during it would not act twice.
        _acted = true;
        _act(dialog);
    } else if (_elapsed >= kGiveUpMs) {
        _forced = true;
        // -1 differs from both Accepted (1) and Rejected (0).
        dialog->done(-1);
    }
}

QWidget* focusedIn(QDialog* dialog) {
    return dialog->focusWidget() ? dialog->focusWidget() : dialog;
}

} // namespace tessivo

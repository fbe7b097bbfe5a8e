#pragma once

#include <QDialog>
#include <QTimer>

#include <functional>

namespace tessivo {

// Acts on the first modal dialog that shows, as a user would, while the code
// under test waits in the dialog's exec(). A dialog that does not close after
// the act is closed after a generous time, so that the test fails instead of
// hanging.
class DialogDriver {
public:
    // `act` gets the dialog once it shows; `accepts` picks the kind of dialog.
    using Act = std::function<void(QDialog*)>;
    DialogDriver(std::function<bool(QDialog*)> accepts, Act act);
    // True when the act alone closed the dialog.
    bool actClosedTheDialog() const { return _acted && !_forced; }

private:
    void step();
    QDialog* shownDialog() const;

    std::function<bool(QDialog*)> _accepts;
    std::function<void(QDialog*)> _act;
    QTimer _poll;
    int _elapsed = 0;
    bool _acted = false;
    bool _forced = false;
};

// The dialog's focused widget (the dialog itself when none has focus).
QWidget* focusedIn(QDialog* dialog);

} // namespace tessivo

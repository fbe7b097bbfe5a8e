/*
 * Builds the application's long-lived objects and routes paths from later launches and from the
 * command line to the same delegate call.
 */
#include "LQApplicationRoot.h"

#include "LQSingleInstance.h"

#include <QTimer>

// Members are built in the order the header declares them, whatever is written here; the
// references passed on rely on it.
LQApplicationRoot::LQApplicationRoot()
    : _menuController(_document, _runner), _delegate(_document, _menuController) {
}

void LQApplicationRoot::listenTo(LQSingleInstance& instance) {
    QObject::connect(&instance, &LQSingleInstance::openFileRequested, &_delegate,
                     &AppDelegate::applicationOpenFile);
    QObject::connect(&instance, &LQSingleInstance::reopenRequested, &_delegate,
                     &AppDelegate::applicationShouldHandleReopen);
}

void LQApplicationRoot::start(const QStringList& paths) {
    _menuController.awakeFromNib();
    // Photos named on the command line open once the application runs.
    QTimer::singleShot(0, &_delegate, [this, paths] {
        // The list is captured by copy, since the caller's may be gone when the timer fires.
        for (const QString& path : paths)
            _delegate.applicationOpenFile(path);
    });
}

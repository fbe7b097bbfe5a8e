/*
 * Owns the long-lived objects and joins them by signals: requests from a second launch reach the
 * delegate, whose own signals pass them on to the application controller.
 */
#include "ApplicationRoot.h"

#include "SingleInstance.h"

#include <QTimer>

namespace tessivo {

ApplicationRoot::ApplicationRoot()
    : _appController(_document, _runner), _delegate(_document, _appController) {
    QObject::connect(&_delegate, &DesktopRequests::openRequested, &_appController,
                     &AppController::openOutsideRequest);
    QObject::connect(&_delegate, &DesktopRequests::reopenRequested, &_appController,
                     &AppController::ensureWindowShown);
}

void ApplicationRoot::listenTo(SingleInstance& instance) {
    // Qt drops these connections when either end is destroyed, so neither object has to outlive
    // the other for their sake.
    QObject::connect(&instance, &SingleInstance::openFileRequested, &_delegate,
                     &DesktopRequests::applicationOpenFile);
    QObject::connect(&instance, &SingleInstance::reopenRequested, &_delegate,
                     &DesktopRequests::applicationShouldHandleReopen);
}

void ApplicationRoot::start(const QStringList& paths) {
    _appController.showHomeWindow();
    // Photos named on the command line open once the application runs.
    QTimer::singleShot(0, &_delegate, [this, paths] {
        for (const QString& path : paths)
            _delegate.applicationOpenFile(path);
    });
}

} // namespace tessivo

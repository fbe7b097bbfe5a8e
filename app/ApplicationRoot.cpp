#include "ApplicationRoot.h"

#include "SingleInstance.h"

#include <QTimer>

namespace tessivo {

ApplicationRoot::ApplicationRoot()
    : _menuController(_document, _runner), _delegate(_document, _menuController) {
    QObject::connect(&_delegate, &DesktopRequests::openRequested, &_menuController,
                     &AppController::openOutsideRequest);
    QObject::connect(&_delegate, &DesktopRequests::reopenRequested, &_menuController,
                     &AppController::activeWindowCheck);
}

void ApplicationRoot::listenTo(SingleInstance& instance) {
    QObject::connect(&instance, &SingleInstance::openFileRequested, &_delegate,
                     &DesktopRequests::applicationOpenFile);
    QObject::connect(&instance, &SingleInstance::reopenRequested, &_delegate,
                     &DesktopRequests::applicationShouldHandleReopen);
}

void ApplicationRoot::start(const QStringList& paths) {
    _menuController.awakeFromNib();
    // Photos named on the command line open once the application runs.
    QTimer::singleShot(0, &_delegate, [this, paths] {
        for (const QString& path : paths)
            _delegate.applicationOpenFile(path);
    });
}

} // namespace tessivo

#include "AppDelegate.h"
#include "ImageFileIO.h"
#include "LQDarkAppearance.h"
#include "LQMenuController.h"
#include "LQSingleInstance.h"
#include "LocalizedString.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    AppDelegate::writeStartupDefaults();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessivo"));
    QApplication::setApplicationName(QStringLiteral("Tessivo"));
    QApplication::setApplicationVersion(QStringLiteral(TESSIVO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSIVO_APP_ID));

    // A second launch hands its photos to the running Tessivo and ends.
    const QStringList paths = AppDelegate::pathsFromArguments(QApplication::arguments().mid(1));
    LQSingleInstance instance(LQSingleInstance::defaultServerName());
    if (instance.forwardToRunningInstance(paths) ||
        (!instance.listen() && instance.forwardToRunningInstance(paths)))
        return 0;

    applyDarkAppearance(app);
    installLocalizedStrings();
    installImageAllocationLimit();

    AppDelegate delegate;
    LQMenuController menuController;
    QObject::connect(&instance, &LQSingleInstance::openFileRequested, &delegate,
                     &AppDelegate::applicationOpenFile);
    QObject::connect(&instance, &LQSingleInstance::reopenRequested, &delegate,
                     &AppDelegate::applicationShouldHandleReopen);
    menuController.awakeFromNib();
    // Photos named on the command line open once the application runs.
    QTimer::singleShot(0, &delegate, [&delegate, paths] {
        for (const QString& path : paths)
            delegate.applicationOpenFile(path);
    });
    return app.exec();
}

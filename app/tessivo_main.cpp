#include "AppDelegate.h"
#include "ImageFileIO.h"
#include "LQApplicationRoot.h"
#include "LQDarkAppearance.h"
#include "LQSingleInstance.h"
#include "LocalizedString.h"

#include <QApplication>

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

    LQApplicationRoot root;
    root.listenTo(instance);
    root.start(paths);
    return app.exec();
}

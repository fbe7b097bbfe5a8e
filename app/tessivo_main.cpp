/*
 * Starts the desktop application as a single instance. Photo paths from the command line go to an
 * instance that is already running, and this process then ends; otherwise appearance, translations
 * and the image limit are set up before the root object takes the paths and the event loop begins.
 */
#include "ApplicationRoot.h"
#include "DarkAppearance.h"
#include "DesktopRequests.h"
#include "ImageFileIO.h"
#include "SingleInstance.h"
#include "Translations.h"

#include <QApplication>

using namespace tessivo;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessivo"));
    QApplication::setApplicationName(QStringLiteral("Tessivo"));
    QApplication::setApplicationVersion(QStringLiteral(TESSIVO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSIVO_APP_ID));

    // A second launch hands its photos to the running Tessivo and ends.
    const QStringList paths = DesktopRequests::pathsFromArguments(QApplication::arguments().mid(1));
    SingleInstance instance(SingleInstance::defaultServerName());
    // If listening fails, forwarding is tried once more, since another launch may have begun to
    // listen in between. If that fails too, this process carries on as a full application.
    if (instance.forwardToRunningInstance(paths) ||
        (!instance.listen() && instance.forwardToRunningInstance(paths)))
        return 0;

    applyDarkAppearance(app);
    installTranslations();
    installImageAllocationLimit();

    ApplicationRoot root;
    root.listenTo(instance);
    root.start(paths);
    return app.exec();
}

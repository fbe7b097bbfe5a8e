#include "ImageFileIO.h"
#include "LQDarkAppearance.h"
#include "LQDropView.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "YBMainWindowController.h"

#include <QApplication>
#include <QScreen>
#include <QUrl>

namespace {

// A photo that cannot be decoded leaves the window as it was.
void openPhotoAtPath(LQMainWindowController& window, const QString& path) {
    const LoadedImage loaded = loadPhoto(path);
    if (loaded.image.isNull())
        return;
    window.setCurrentPath(path);
    window.openImage(loaded.image);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessivo"));
    QApplication::setApplicationName(QStringLiteral("Tessivo"));
    applyDarkAppearance(app);
    installLocalizedStrings();
    installImageAllocationLimit();

    YBMainWindowController window;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.show();

    NotificationCenter::defaultCenter().addObserver(
        &window, LQDropView::ApplicationOpenFileNotification, [&window](const QVariant& object) {
            openPhotoAtPath(window, object.toUrl().toLocalFile());
        });
    const QStringList arguments = QApplication::arguments().mid(1);
    if (!arguments.isEmpty())
        openPhotoAtPath(window, arguments.constFirst());
    return app.exec();
}

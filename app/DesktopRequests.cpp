#include "DesktopRequests.h"

#include "Alert.h"
#include "AppController.h"
#include "Document.h"
#include "Settings.h"
#include <QtGlobal>

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace tessivo {

namespace {

// A request from outside brings the application's window to the front.
void activateFrontWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible() && window->windowType() == Qt::Window) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
}

} // namespace

DesktopRequests::DesktopRequests(const Document& document, AppController& appController,
                                 QObject* parent)
    : QObject(parent), _document(document), _appController(appController) {
    QApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    qApp->installEventFilter(this);
}

void DesktopRequests::resetDefaults() {
    Settings::resetDefaults();
}

QStringList DesktopRequests::pathsFromArguments(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        if (!path.isEmpty())
            paths << QFileInfo(path).absoluteFilePath();
    }
    return paths;
}

bool DesktopRequests::applicationShouldTerminate() {
    if (!_document.shouldSave())
        return true;
    const int answer =
        Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("Quit_Application"),
                          {QT_TRID_NOOP("SaveAnyChanges_Save"),
                           QT_TRID_NOOP("SaveAnyChanges_Discard"), QT_TRID_NOOP("Cancel")},
                          QApplication::activeWindow());
    if (answer == Alert::FirstButton) {
        _appController.saveThen([this] {
            // A cancelled save panel also ends here: only written work lets
            // us go. The request comes back through the quit question, which
            // now has nothing to ask.
            if (!_document.shouldSave())
                QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        });
    }
    return answer == Alert::SecondButton;
}

bool DesktopRequests::applicationShouldHandleReopen() {
    emit reopenRequested();
    activateFrontWindow();
    return true;
}

bool DesktopRequests::applicationOpenFile(const QString& fileName) {
    emit openRequested(QUrl::fromLocalFile(fileName));
    activateFrontWindow();
    return true;
}

bool DesktopRequests::eventFilter(QObject* watched, QEvent* event) {
    // Quit from the menu and closing the last window both come here.
    if (watched == qApp && event->type() == QEvent::Quit && !applicationShouldTerminate()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tessivo

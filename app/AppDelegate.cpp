/*
 * Answers what the desktop asks of the application: open a file, reopen, quit. The first two are
 * posted to the notification center and then bring a window to the front. Quitting passes an event
 * filter on the application object, which stops the Quit event while the document has unsaved
 * changes, unless the user discards them. Choosing to save refuses that first request and posts a
 * new one once the work is written.
 */
#include "AppDelegate.h"

#include "LQAlert.h"
#include "LQDropView.h"
#include "LQMenuController.h"
#include "LQUndoManager.h"
#include "LocalizedKey.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace {

// A request from outside brings the application's window to the front.
void activateFrontWindow() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Dialogs, popups and tool windows have other window types and are passed over; with no
        // visible window nothing happens.
        if (window->isVisible() && window->windowType() == Qt::Window) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
}

} // namespace

AppDelegate::AppDelegate(const LQUndoManager& document, LQMenuController& menuController,
                         QObject* parent)
    : QObject(parent), _document(document), _menuController(menuController) {
    QApplication::setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
    // A filter on qApp sees the events of every object in the main thread, hence the test of
    // `watched` in eventFilter().
    qApp->installEventFilter(this);
}

void AppDelegate::writeStartupDefaults() {
    UserDefaults::setValue(LQSettingsKeys::DisabledDictationMenuItem, true);
    UserDefaults::setValue(LQSettingsKeys::DisabledCharacterPaletteMenuItem, true);
}

void AppDelegate::resetDefaults() {
    UserDefaults::resetDefaults();
}

QStringList AppDelegate::pathsFromArguments(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        if (!path.isEmpty())
            paths << QFileInfo(path).absoluteFilePath();
    }
    return paths;
}

bool AppDelegate::applicationShouldTerminate() {
    if (!_document.shouldSave())
        return true;
    const int answer = LQAlert::runWarning(
        LQKey("Warning"), LQKey("Quit_Application"),
        {LQKey("SaveAnyChanges_Save"), LQKey("SaveAnyChanges_Discard"), LQKey("Cancel")},
        QApplication::activeWindow());
    if (answer == LQAlert::FirstButton) {
        _menuController.saveThen([this] {
            // A cancelled save panel also ends here: only written work lets
            // us go. The request comes back through the quit question, which
            // now has nothing to ask.
            if (!_document.shouldSave())
                QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
        });
    }
    // Save returns false too: that quit is left to the callback above.
    return answer == LQAlert::SecondButton;
}

bool AppDelegate::applicationShouldHandleReopen() {
    NotificationCenter::defaultCenter().post(LQMenuController::ApplicationReopenNotification);
    activateFrontWindow();
    return true;
}

bool AppDelegate::applicationOpenFile(const QString& fileName) {
    NotificationCenter::defaultCenter().post(LQDropView::ApplicationOpenFileNotification,
                                             QUrl::fromLocalFile(fileName));
    activateFrontWindow();
    return true;
}

bool AppDelegate::eventFilter(QObject* watched, QEvent* event) {
    // Quit from the menu and closing the last window both come here.
    if (watched == qApp && event->type() == QEvent::Quit && !applicationShouldTerminate()) {
        // Returning true ends the event here, before QApplication can act on it and leave the
        // event loop.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

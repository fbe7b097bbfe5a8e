/*
 * Creates the application's actions once, groups them into four menus and puts those same menus
 * into a new bar for each window given to installMenuBar(). Undo and redo come from outside
 * through setUndoRedoActions(), and their getters return null until then. The menus are held by
 * unique_ptr, while the actions made here are children of MainMenu.
 */
#include "MainMenu.h"

#include "Translations.h"

#include <QAction>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace tessivo {

MainMenu::MainMenu(QObject* parent)
    : QObject(parent), _fileMenu(std::make_unique<QMenu>(qtTrId("Menu_File"))),
      _editMenu(std::make_unique<QMenu>(qtTrId("Menu_Edit"))),
      _viewMenu(std::make_unique<QMenu>(qtTrId("Menu_View"))),
      _helpMenu(std::make_unique<QMenu>(qtTrId("Menu_Help"))) {
    _openAction = item("Menu_Open", Shortcut::Open);
    _saveAction = item("Menu_Save", Shortcut::Save);
    _exportAction = item("Menu_Export", Shortcut::Export);
    _homeAction = item("Menu_Home", Shortcut::Home);
    _closeAction = item("Menu_Close", Shortcut::Close);
    _quitAction = item("Menu_Quit", Shortcut::Quit);
    _toggleScrollAction = item("Menu_ToggleScroll");
    // Ticked while the wheel pans the photo instead of zooming it.
    _toggleScrollAction->setCheckable(true);
    _fullScreenAction = item("EnterFullScreen", Shortcut::FullScreen);
    _keyboardShortcutsAction = item("Menu_KeyboardShortcuts");
    _aboutAction = item("Menu_About");
    _checkForUpdatesAction = item("Menu_CheckForUpdates");

    _fileMenu->addActions({_openAction, _saveAction, _exportAction, _closeAction, _homeAction});
    _fileMenu->addSeparator();
    _fileMenu->addAction(_quitAction);
    _editMenu->addAction(_toggleScrollAction);
    _viewMenu->addAction(_fullScreenAction);
    _helpMenu->addActions({_keyboardShortcutsAction, _aboutAction, _checkForUpdatesAction});
}

// Defined here because the header only declares QMenu, and unique_ptr needs the full type to
// delete one.
MainMenu::~MainMenu() = default;

QAction* MainMenu::item(const char* key) {
    return new QAction(qtTrId(key), this);
}

QAction* MainMenu::item(const char* key, Shortcut shortcut) {
    QAction* action = item(key);
    action->setShortcuts(Shortcuts::keys(shortcut));
    return action;
}

void MainMenu::installMenuBar(QWidget* window) const {
    auto* bar = new QMenuBar(window);
    // addMenu() takes no ownership, so a window that is destroyed takes its bar along but leaves
    // the menus to the other windows.
    for (QMenu* menu : {_fileMenu.get(), _editMenu.get(), _viewMenu.get(), _helpMenu.get()})
        bar->addMenu(menu);
    // QMainWindow is tried first because it has a layout too and would otherwise match the second
    // branch.
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window))
        mainWindow->setMenuBar(bar);
    else if (window->layout())
        window->layout()->setMenuBar(bar);
}

// Both actions must be non-null. The same pair again returns early, since another pass would add a
// second separator.
void MainMenu::setUndoRedoActions(QAction* undo, QAction* redo) {
    if (_undoAction == undo && _redoAction == redo)
        return;
    _undoAction = undo;
    _redoAction = redo;
    undo->setText(qtTrId("Menu_Undo"));
    redo->setText(qtTrId("Menu_Redo"));
    // On the first call this is the scroll item. Each insertion lands right before it, which gives
    // undo, redo, separator, scroll item.
    QAction* first = _editMenu->actions().value(0);
    _editMenu->insertActions(first, {undo, redo});
    _editMenu->insertSeparator(first);
}

void MainMenu::setFullScreenTitle(bool fullScreen) {
    _fullScreenAction->setText(qtTrId(fullScreen ? "ExitFullScreen" : "EnterFullScreen"));
}

} // namespace tessivo

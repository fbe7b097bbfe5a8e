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
    _openMenuItem = item("Menu_Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    _saveMenuItem = item("Menu_Save", QKeySequence(Qt::CTRL | Qt::Key_S));
    _homeMenuItem = item("Menu_Home", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    _closeMenuItem = item("Menu_Close", QKeySequence(Qt::CTRL | Qt::Key_W));
    _quitMenuItem = item("Menu_Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    _toogleScrollMenuitem = item("Menu_ToggleScroll", {});
    // Ticked while the wheel pans the photo instead of zooming it.
    _toogleScrollMenuitem->setCheckable(true);
    _fullScreenMenuItem = item("EnterFullScreen", QKeySequence(Qt::Key_F11));
    _aboutMenuItem = item("Menu_About", {});
    _checkForUpdatesMenuItem = item("Menu_CheckForUpdates", {});

    _fileMenu->addActions({_openMenuItem, _saveMenuItem, _closeMenuItem, _homeMenuItem});
    _fileMenu->addSeparator();
    _fileMenu->addAction(_quitMenuItem);
    _editMenu->addAction(_toogleScrollMenuitem);
    _viewMenu->addAction(_fullScreenMenuItem);
    _helpMenu->addActions({_aboutMenuItem, _checkForUpdatesMenuItem});
}

MainMenu::~MainMenu() = default;

QAction* MainMenu::item(const char* key, const QKeySequence& shortcut) {
    auto* action = new QAction(qtTrId(key), this);
    action->setShortcut(shortcut);
    return action;
}

void MainMenu::installMenuBar(QWidget* window) const {
    auto* bar = new QMenuBar(window);
    for (QMenu* menu : {_fileMenu.get(), _editMenu.get(), _viewMenu.get(), _helpMenu.get()})
        bar->addMenu(menu);
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window))
        mainWindow->setMenuBar(bar);
    else if (window->layout())
        window->layout()->setMenuBar(bar);
}

void MainMenu::setUndoRedoMenuItems(QAction* undo, QAction* redo) {
    if (_undoMenuItem == undo && _redoMenuItem == redo)
        return;
    _undoMenuItem = undo;
    _redoMenuItem = redo;
    undo->setText(qtTrId("Menu_Undo"));
    redo->setText(qtTrId("Menu_Redo"));
    QAction* first = _editMenu->actions().value(0);
    _editMenu->insertActions(first, {undo, redo});
    _editMenu->insertSeparator(first);
}

void MainMenu::setFullScreenTitle(bool fullScreen) {
    _fullScreenMenuItem->setText(qtTrId(fullScreen ? "ExitFullScreen" : "EnterFullScreen"));
}

} // namespace tessivo

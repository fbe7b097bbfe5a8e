#pragma once

#include "Shortcuts.h"

#include <QObject>

#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace tessivo {

// The items of the application menu. Every window gets its own menu bar over
// the same menus and items, so an item's state is the same wherever it shows.
class MainMenu : public QObject {
    Q_OBJECT
public:
    explicit MainMenu(QObject* parent = nullptr);
    ~MainMenu() override;

    // Installs a menu bar on a top-level window (QMainWindow or a widget with a layout).
    void installMenuBar(QWidget* window) const;
    // The editing window owns undo and redo; they join the Edit menu once it exists.
    void setUndoRedoActions(QAction* undo, QAction* redo);
    void setFullScreenTitle(bool fullScreen);

    QAction* openAction() const { return _openAction; }
    QAction* saveAction() const { return _saveAction; }
    QAction* exportAction() const { return _exportAction; }
    QAction* homeAction() const { return _homeAction; }
    // Closes the editing window, which leads back to the home hub.
    QAction* closeAction() const { return _closeAction; }
    QAction* quitAction() const { return _quitAction; }
    QAction* undoAction() const { return _undoAction; }
    QAction* redoAction() const { return _redoAction; }
    QAction* toggleScrollAction() const { return _toggleScrollAction; }
    QMenu* editMenu() const { return _editMenu.get(); }
    QAction* fullScreenAction() const { return _fullScreenAction; }
    QAction* aboutAction() const { return _aboutAction; }
    QAction* checkForUpdatesAction() const { return _checkForUpdatesAction; }
    QAction* keyboardShortcutsAction() const { return _keyboardShortcutsAction; }

private:
    QAction* item(const char* key);
    QAction* item(const char* key, Shortcut shortcut);

    std::unique_ptr<QMenu> _fileMenu;
    std::unique_ptr<QMenu> _editMenu;
    std::unique_ptr<QMenu> _viewMenu;
    std::unique_ptr<QMenu> _helpMenu;
    QAction* _openAction = nullptr;
    QAction* _saveAction = nullptr;
    QAction* _exportAction = nullptr;
    QAction* _homeAction = nullptr;
    QAction* _closeAction = nullptr;
    QAction* _quitAction = nullptr;
    QAction* _undoAction = nullptr;
    QAction* _redoAction = nullptr;
    QAction* _toggleScrollAction = nullptr;
    QAction* _fullScreenAction = nullptr;
    QAction* _aboutAction = nullptr;
    QAction* _checkForUpdatesAction = nullptr;
    QAction* _keyboardShortcutsAction = nullptr;
};

} // namespace tessivo

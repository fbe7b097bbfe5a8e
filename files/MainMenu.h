#pragma once

#include <QObject>

#include <memory>

class QAction;
class QKeySequence;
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
    void setUndoRedoMenuItems(QAction* undo, QAction* redo);
    void setFullScreenTitle(bool fullScreen);

    QAction* openMenuItem() const { return _openMenuItem; }
    QAction* saveMenuItem() const { return _saveMenuItem; }
    QAction* homeMenuItem() const { return _homeMenuItem; }
    // Closes the editing window, which leads back to the home hub.
    QAction* closeMenuItem() const { return _closeMenuItem; }
    QAction* quitMenuItem() const { return _quitMenuItem; }
    QAction* undoMenuItem() const { return _undoMenuItem; }
    QAction* redoMenuItem() const { return _redoMenuItem; }
    QAction* toogleScrollMenuitem() const { return _toogleScrollMenuitem; }
    QMenu* editMenu() const { return _editMenu.get(); }
    QAction* fullScreenMenuItem() const { return _fullScreenMenuItem; }
    QAction* aboutMenuItem() const { return _aboutMenuItem; }
    QAction* checkForUpdatesMenuItem() const { return _checkForUpdatesMenuItem; }

private:
    QAction* item(const char* key, const QKeySequence& shortcut);

    std::unique_ptr<QMenu> _fileMenu;
    std::unique_ptr<QMenu> _editMenu;
    std::unique_ptr<QMenu> _viewMenu;
    std::unique_ptr<QMenu> _helpMenu;
    QAction* _openMenuItem = nullptr;
    QAction* _saveMenuItem = nullptr;
    QAction* _homeMenuItem = nullptr;
    QAction* _closeMenuItem = nullptr;
    QAction* _quitMenuItem = nullptr;
    QAction* _undoMenuItem = nullptr;
    QAction* _redoMenuItem = nullptr;
    QAction* _toogleScrollMenuitem = nullptr;
    QAction* _fullScreenMenuItem = nullptr;
    QAction* _aboutMenuItem = nullptr;
    QAction* _checkForUpdatesMenuItem = nullptr;
};

} // namespace tessivo

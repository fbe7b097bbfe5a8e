#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace tessivo {

// The folders the filmstrip has shown and the user's favourite folders.
// One step back and one forward are kept, as the strip has always offered;
// the favourites live in the settings, in the order they were starred.
// No widgets: the strip asks it where its buttons lead.
class FolderHistory : public QObject {
    Q_OBJECT
public:
    explicit FolderHistory(QObject* parent = nullptr) : QObject(parent) {}

    QUrl current() const { return _current; }
    QUrl back() const { return _back; }
    QUrl forward() const { return _forward; }
    // The folder above the current one; none at the top or without a folder.
    QUrl parentFolder() const;

    // Shows a folder without keeping a step (a photo opened elsewhere).
    void setCurrent(const QUrl& folder) { _current = folder; }
    // Leaves the current folder for another; Back returns to it.
    void goTo(const QUrl& folder);
    // goTo, and Forward leads to the folder entered: the path bar and Up.
    void enter(const QUrl& folder);
    // Enters the folder above, unless the current one is the home folder or the top.
    bool goUp();
    // Moves to the kept step, if there is one; the steps stay as they are.
    bool goBack();
    bool goForward();

    // The stored favourites; anything but a list of paths counts as none.
    static QStringList favorites();
    bool isFavorite() const;
    // Stars or unstars the current folder; returns whether it is starred now.
    bool toggleFavorite();

private:
    QUrl _current;
    QUrl _back;
    QUrl _forward;
};

// A folder's path as the favourites and tooltips show it.
QString folderPath(const QUrl& folder);

} // namespace tessivo

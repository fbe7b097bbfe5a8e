/*
 * Keeps the current folder with one step each way and stores the favourites in the settings. Moves
 * only change these URLs; the caller has to update its view. Favourites are read from the settings
 * on each call, so there is no cached list to keep in step.
 */
#include "FolderHistory.h"

#include "Settings.h"
#include "SettingsKeys.h"

#include <QDir>

namespace tessivo {

QString folderPath(const QUrl& folder) {
    return QDir::cleanPath(folder.toLocalFile());
}

QUrl FolderHistory::parentFolder() const {
    QDir parent(folderPath(_current));
    // The empty test is needed because QDir takes an empty path as the working directory. cdUp
    // fails at the root.
    if (_current.isEmpty() || !parent.cdUp())
        return {};
    return QUrl::fromLocalFile(parent.absolutePath());
}

void FolderHistory::goTo(const QUrl& folder) {
    // Going from A to B keeps A as the back step. goBack then makes A current and leaves the step
    // at A, so a second Back stays there.
    _back = _current;
    _current = folder;
}

void FolderHistory::enter(const QUrl& folder) {
    goTo(folder);
    _forward = folder;
}

bool FolderHistory::goUp() {
    const QUrl parent = parentFolder();
    if (parent.isEmpty() || folderPath(_current) == QDir::homePath())
        return false;
    enter(parent);
    return true;
}

bool FolderHistory::goBack() {
    if (_back.isEmpty())
        return false;
    _current = _back;
    return true;
}

bool FolderHistory::goForward() {
    if (_forward.isEmpty())
        return false;
    _current = _forward;
    return true;
}

QStringList FolderHistory::favorites() {
    QStringList folders;
    for (const QVariant& entry : Settings::value(SettingsKeys::FavoriteFolders).toList()) {
        // One entry that is not a string makes the whole list count as empty.
        if (entry.typeId() != QMetaType::QString)
            return {};
        folders << entry.toString();
    }
    return folders;
}

bool FolderHistory::isFavorite() const {
    return !_current.isEmpty() && favorites().contains(folderPath(_current));
}

bool FolderHistory::toggleFavorite() {
    const QString folder = folderPath(_current);
    QStringList folders = favorites();
    // Nothing removed means the folder was not listed, so it is added at the end: with a and b
    // stored, toggling a leaves b, and toggling it again gives b, a.
    const bool starred = folders.removeAll(folder) == 0;
    if (starred)
        folders << folder;
    QVariantList list;
    for (const QString& path : std::as_const(folders))
        list << path;
    Settings::setValue(SettingsKeys::FavoriteFolders, list);
    return starred;
}

} // namespace tessivo

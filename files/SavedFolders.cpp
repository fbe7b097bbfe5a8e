/*
 * Keeps one folder per settings key and checks on every read that it still exists, so a deleted
 * folder is never handed back.
 */
#include "SavedFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessivo::SavedFolders {

namespace {

QString picturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

} // namespace

QString remembered(const SettingsKeys::Key& key) {
    const QString folder = Settings::value(key).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : picturesFolder();
}

void remember(const SettingsKeys::Key& key, const QUrl& file) {
    // Stores the containing folder, not the file: /pics/a.png is remembered as /pics.
    Settings::setValue(key, QFileInfo(file.toLocalFile()).absolutePath());
}

} // namespace tessivo::SavedFolders

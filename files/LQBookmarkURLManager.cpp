#include "LQBookmarkURLManager.h"

#include "ImageTypes.h"

#include <QDir>
#include <QFileInfo>

QUrl LQBookmarkURLManager::imageURLWithFolderURL(const QUrl& folderURL) {
    if (!folderURL.isLocalFile())
        return {};
    // Hidden files are left out: they are side files of other tools, not photos.
    const QFileInfoList entries =
        QDir(folderURL.toLocalFile())
            .entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (isReadableImageFile(entry))
            return QUrl::fromLocalFile(entry.absoluteFilePath());
    }
    return {};
}

#include "FolderLookup.h"

#include "ImageTypes.h"

#include <QDir>
#include <QFileInfo>

namespace tessivo {

QUrl FolderLookup::firstPhotoUrl(const QUrl& folderURL) {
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

} // namespace tessivo

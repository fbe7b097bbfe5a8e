#pragma once

#include <QStringList>
#include <QUrl>

// Finds the photo that stands for a folder: the one opened when a folder is
// chosen or dropped, and where the filmstrip starts.
class LQBookmarkURLManager {
public:
    static inline const QStringList kImageExtensions = {
        QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("bmp")};

    // The first photo directly inside the folder, by name; empty when none.
    static QUrl imageURLWithFolderURL(const QUrl& folderURL);
};

#pragma once

#include <QUrl>

// Finds the photo that stands for a folder: the one opened when a folder is
// chosen or dropped, and where the filmstrip starts.
class LQBookmarkURLManager {
public:
    // The first photo directly inside the folder, by name; empty when none.
    static QUrl imageURLWithFolderURL(const QUrl& folderURL);
};

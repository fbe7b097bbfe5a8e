#pragma once

#include <QUrl>

namespace tessivo {

// Finds the photo that stands for a folder: the one opened when a folder is
// chosen or dropped, and where the filmstrip starts.
class FolderLookup {
public:
    // The first photo directly inside the folder, by name; empty when none.
    static QUrl firstPhotoUrl(const QUrl& folderURL);
};

} // namespace tessivo

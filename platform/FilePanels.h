#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace tessivo {

// Open and save panels over QFileDialog, with a seam for headless tests.
class FilePanels {
public:
    struct OpenRequest {
        QStringList extensions; // without dots
        // A chosen folder is answered as it is (the caller opens what it holds).
        bool allowFolders = false;
        QString directory; // where the panel starts; empty: the home folder
        // A folder chooser: no files at all.
        bool foldersOnly = false;
    };
    struct SaveRequest {
        QString proposedName; // without extension
        QString directory;
        // The first one is the extension every answered name ends in.
        QStringList extensions;
    };
    // Empty result = cancelled.
    using OpenResponder = std::function<QUrl(const OpenRequest&)>;
    using SaveResponder = std::function<QUrl(const SaveRequest&)>;

    static QUrl runOpenPanel(const OpenRequest& request, QWidget* parent = nullptr);
    static QUrl runSavePanel(const SaveRequest& request, QWidget* parent = nullptr);
    static void setOpenResponder(OpenResponder responder);
    static void setSaveResponder(SaveResponder responder);
};

} // namespace tessivo

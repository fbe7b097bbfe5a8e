#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

// Open and save panels over QFileDialog, with a seam for headless tests.
class LQFilePanels {
public:
    struct OpenRequest {
        QStringList extensions; // without dots
        bool allowFolders = false;
        // A folder chooser: no files at all.
        bool foldersOnly = false;
    };
    struct SaveRequest {
        QString proposedName; // without extension
        QString directory;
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

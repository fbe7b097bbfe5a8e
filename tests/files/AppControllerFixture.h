#pragma once

#include "Alert.h"
#include "AppController.h"
#include "CutoutRunner.h"
#include "Document.h"
#include "FilePanels.h"

#include <QImage>
#include <QList>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace tessivo {

// A running application controller (home hub shown) with settings, alerts and file
// panels answered by the test, and photos made in a temporary folder.
class AppControllerTest : public ::testing::Test {
protected:
    AppControllerTest();
    ~AppControllerTest() override;

    // Writes a photo of `size` under the temporary folder (sub-folders made as needed).
    QString writePhoto(const QString& relativePath, const QSize& size,
                       const char* format = nullptr);
    QString path(const QString& relativePath) const;
    // Opens a photo as the file manager would, and waits for it to show. The
    // reports below start afresh.
    void openFromOutside(const QString& filePath);
    // Waits until the open of `url` has ended, shown or refused.
    bool waitForOpen(const QUrl& url);
    // A stroke in the history: the document now has unsaved changes.
    void makeUnsavedChange();
    bool wasAsked(const char* informativeKey) const;
    // Waits until the file being saved is written or the write failed.
    bool waitForSaveToEnd();
    bool editingWindowShown() const;

    QTemporaryDir folder;
    QSettings settings{folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    QList<Alert::Request> alerts;
    // The answer to every alert; the save question's Save by default.
    int alertAnswer = Alert::FirstButton;
    QList<FilePanels::SaveRequest> saveRequests;
    QUrl saveAnswer;
    int openPanels = 0;
    QStringList openPanelExtensions;
    QString openPanelFolder;
    QUrl openAnswer;
    Document document;
    CutoutRunner runner;
    std::unique_ptr<AppController> menu;
    // What the application controller reported, in order.
    QList<QUrl> opened;
    QList<QUrl> openFailed;
    // The application controller's save signals ("imageSaved", "saveFinished"), in order.
    QStringList savesAnnounced;
};

} // namespace tessivo

#pragma once

#include "RecentPhoto.h"
#include "SamplePhotos.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace tessivo {

struct LoadedImage;
class CutoutRunner;
class NeighbourPhotoCache;
class MainMenu;
class Document;
class HomeWindow;
class KeyboardShortcutsWindow;
class EditorWindow;
class PhotoOpener;
class PhotoExporter;
class PhotoSaver;

// The one object behind the application menu: owns the home hub and the
// editing window and switches between them, and asks before anything
// replaces unsaved work. Opening and saving are the opener's and the saver's.
class AppController : public QObject {
    Q_OBJECT
public:
    AppController(Document& document, CutoutRunner& runner, QObject* parent = nullptr);
    ~AppController() override;

    // The menu's commands.
    void openFromMenu();
    void saveImage();
    // File > Export: the Export dialog, then the save panel and the writing.
    void exportImage();
    // Back to the hub, after asking about unsaved changes.
    void goHome();
    void toggleScroll(bool checked);
    void toggleFullScreen();
    void showAboutWindow();
    void showKeyboardShortcuts();
    void checkForUpdates();

    // An empty path runs the Open panel; a sample or a recent file opens.
    void openImage(const QString& path);
    // A photo, or a folder's first photo, from outside or the Open panel.
    void openNewImageWithURL(const QUrl& url);
    // Decodes `url` and shows it in the editing window; `afterOpen` runs once
    // it shows, never for a request overtaken by a newer one.
    void openImageURL(const QUrl& url, std::function<void()> afterOpen = {});
    // A file handed over by the desktop or dropped on the canvas: asks about
    // unsaved changes first.
    void openOutsideRequest(const QUrl& url);
    void showHomeWindow();
    void showMainWindow();
    // The application was reopened with no window shown: the hub comes back.
    void ensureWindowShown();

    // Saves, then continues (also after a cancelled panel); a failed save drops it.
    void saveThen(std::function<void()> continuation);
    bool isSaving() const;
    bool isExporting() const;

    // The photo being edited; the editing window keeps it.
    QUrl currentURL() const;
    // With unsaved changes, asks first: Save continues once saved, Don't Save
    // at once, Cancel runs `cancelled`.
    void askToSaveThen(const std::function<void()>& proceed,
                       const std::function<void()>& cancelled = {});

    HomeWindow* homeWindow() const;
    EditorWindow* editorWindow() const { return _editorWindow.get(); }
    QList<RecentPhoto>& recentPhotos() { return _recentPhotos; }
    SamplePhotos& samples() { return _samples; }
    MainMenu& mainMenu() const { return *_mainMenu; }
    // Photos of the folder decoded ahead of stepping.
    NeighbourPhotoCache& neighbourPhotos() const;

signals:
    void imageOpened(const QUrl& url);
    void imageOpenFailed(const QUrl& url);
    // The photo was written to `url`.
    void imageSaved(const QUrl& url);
    // The save asked for ended: written, or the panel cancelled.
    void saveFinished();
    // The picture was exported to `url`.
    void imageExported(const QUrl& url);
    // The export asked for ended: written, failed or cancelled.
    void exportFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectMenu();
    // The windows tell the controller what the user asked for.
    void connectHomeWindow();
    void connectEditorWindow();
    void openPhotoInFolder(const QUrl& imageURL);
    void photoDidLoad(const QUrl& url, const LoadedImage& loaded);
    // Decodes ahead the photos beside `url` in the filmstrip's folder.
    void decodeNeighboursOf(const QUrl& url);
    // Next to the photo being edited, else where the panel was last confirmed.
    QString openPanelFolder() const;
    // Lists the photo's folder in the filmstrip.
    void showFolderOf(const QUrl& imageURL);
    void closeHomeWindow();
    void releaseHomeWindow();
    void stopCutOut() const;
    // Enables what only works while the editing window shows.
    void enableEditorActions(bool mainWindowShown);
    void updateFullScreenTitle();
    QWidget* frontWindow() const;
    void later(std::function<void()> step);

    Document& _document;
    CutoutRunner& _runner;
    // Declared before the windows, so it outlives those whose menu bars show it.
    std::unique_ptr<MainMenu> _mainMenu;
    QPointer<HomeWindow> _homeWindow;
    QPointer<KeyboardShortcutsWindow> _keyboardShortcuts;
    std::unique_ptr<EditorWindow> _editorWindow;
    QList<RecentPhoto> _recentPhotos;
    SamplePhotos _samples;
    PhotoOpener* _opener;
    PhotoSaver* _saver;
    PhotoExporter* _exporter;
    std::function<void()> _afterOpen;
    QMetaObject::Connection _neighboursListed;
};

} // namespace tessivo

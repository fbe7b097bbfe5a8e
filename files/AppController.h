#pragma once

#include "LatestJob.h"
#include "RecentPhoto.h"
#include "SamplePhotos.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QImage;
class QWidget;

namespace tessivo {

struct LoadedImage;
class CutoutRunner;
class NeighbourPhotoCache;
class MainMenu;
class Document;
class StyledHomeWindow;
class EditorWindow;

// The one object behind the application menu: owns the home hub and the
// editing window and switches between them, opens and saves photos, and asks
// before anything replaces unsaved work.
class AppController : public QObject {
    Q_OBJECT
public:
    static inline const QString kSavePanelFileTypes = QStringLiteral("png/PNG");
    static inline const QString kDefaultSaveName = QStringLiteral("%1_Tessivo");
    static constexpr std::chrono::milliseconds kDeferralDelay{100};

    // Opens photos into `document`; the editing window cuts them out through `runner`.
    AppController(Document& document, CutoutRunner& runner, QObject* parent = nullptr);
    ~AppController() override;

    // Shows the home hub.
    void awakeFromNib();

    // Menu actions.
    void openImageMenuAction();
    void saveImage();
    void showHomeWindowMenuAction();
    void toggleScrollAction();
    void toggleFullScreenAction();
    void showAboutWindow();
    void checkForUpdatesButtonPressed();

    // An empty path shows the Open panel; otherwise opens that file.
    void openImage(const QString& path);
    // Ends in imageOpened or imageOpenFailed, unless a newer open replaces it.
    void openNewImageWithURL(const QUrl& url);
    // Decodes the photo on a worker while the window stays responsive, then
    // shows it and runs `afterOpen`. Only the newest request is applied. A file
    // that does not decode leaves document and windows as they were and tells
    // the user why; only the current URL moves on (stepping goes on from there).
    void openImageURL(const QUrl& url, std::function<void()> afterOpen = {});
    // A file or folder from outside (the desktop, a drop): asks about unsaved
    // changes first, and lets the run go on until the answer is known.
    void openOutsideRequest(const QUrl& url);
    void showHomeWindow();
    void showMainWindow();
    void activeWindowCheck();
    // Saves, then runs `continuation` once the save panel was answered: after a
    // written file and after Cancel, but not after a failed save.
    void saveThen(std::function<void()> continuation);
    // What Save writes, from values taken now, made on whichever thread calls
    // it: the montage in montage mode, else the document's current image.
    std::function<QImage()> pictureToSave() const;
    static QString defaultSaveName(const QUrl& url);
    // A picture is being written to a file.
    bool isSaving() const { return _saveInProgress; }
    // The readable photo types, in lower and upper case for file systems that care.
    static QStringList openPanelFileTypes();

    // The photo being edited, also a file that failed to open: where next
    // and previous step from.
    QUrl currentURL() const { return _currentURL; }
    // Runs `proceed` once unsaved changes are saved or discarded, or at once
    // when there are none; `cancelled` when the user keeps them.
    void askToSaveChangesThen(const std::function<void()>& proceed,
                              const std::function<void()>& cancelled);

    StyledHomeWindow* homeWindow() const;
    EditorWindow* editorWindow() const { return _editorWindow.get(); }
    QList<RecentPhoto>& recentImagesArray() { return _recentImagesArray; }
    SamplePhotos& samples() { return _samples; }
    MainMenu& mainMenu() const { return *_mainMenu; }
    // The photos decoded ahead of a step to the next or previous one.
    NeighbourPhotoCache& neighbourPhotos() const { return *_neighbourPhotos; }

signals:
    void imageOpened(const QUrl& url);
    void imageOpenFailed(const QUrl& url);
    // A save wrote `url`.
    void imageSaved(const QUrl& url);
    // A save ended: the file was written, or its panel was cancelled.
    void saveFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectMenuItems();
    // The windows' requests, connected when each window is made.
    void connectHomeWindow();
    void connectEditorWindow();
    void guardUnsavedChanges(const std::function<void()>& afterSave,
                             const std::function<void()>& afterDiscard,
                             const std::function<void()>& afterCancel = {});
    void continueOpenAfterSave();
    // Says a save ended (written or cancelled) to what waits for it.
    void announceSaveEnd();
    // Saves the finished cut-out, not the one under way.
    void saveWhenCutoutFinishes();
    void writeInBackground(const QUrl& url);
    void writeDidEnd(const QUrl& url, quint64 revision, bool written, const QString& why);
    void openPhotoInFolder(const QUrl& imageURL);
    void photoDidLoad(const QUrl& url, const LoadedImage& loaded);
    void setCurrentURL(const QUrl& url);
    // Decodes the shown photo's neighbours in the filmstrip, once it lists them.
    void decodeNeighboursOf(const QUrl& url);
    // Tells the user why the file did not open; the photo on screen stays.
    void openDidFail(const QUrl& url, const QString& reason);
    // The current photo's folder, else the last one opened from, else Pictures.
    QString openPanelFolder() const;
    // The filmstrip shows the photo's folder, scrolled to the photo.
    void showFolderOf(const QUrl& imageURL);
    void showBusy() const;
    void closeHomeWindow();
    void releaseHomeWindow();
    void stopCutOut() const;
    // Toggle scroll, Save, Close and Home work only in the editing window.
    void setupMenuItems(bool mainWindowShown);
    void updateFullScreenTitle();
    QWidget* frontWindow() const;
    void later(std::function<void()> step);

    Document& _document;
    CutoutRunner& _runner;
    // Declared before the windows, so it outlives those whose menu bars show it.
    std::unique_ptr<MainMenu> _mainMenu;
    QPointer<StyledHomeWindow> _homeWindow;
    std::unique_ptr<EditorWindow> _editorWindow;
    QUrl _currentURL;
    QList<RecentPhoto> _recentImagesArray;
    SamplePhotos _samples;
    // The file an outside open request wants once the save it waits for is done.
    QUrl _pendingOpenURL;
    // A decode that finishes after a newer request is dropped.
    LatestJob<LoadedImage> _openJob;
    std::function<void()> _afterOpen;
    // What waits for the save under way to end; a failed save drops them.
    QList<QMetaObject::Connection> _afterSave;
    NeighbourPhotoCache* _neighbourPhotos = nullptr;
    QMetaObject::Connection _neighboursListed;
    bool _saveWaitsForCutout = false;
    bool _saveInProgress = false;
};

} // namespace tessivo

/*
 * Connects menu items and application notifications to opening, saving and switching between the
 * home hub and the editing window. Menu and outside requests settle unsaved changes first. An open
 * then decodes on a worker, or takes a photo from the neighbour cache, and ends in photoDidLoad,
 * which swaps the windows; _openGeneration lets only the latest request through. A save writes on
 * a worker and ends with a notification, which also carries on a command that waited for it. Both
 * windows are made on demand, so either pointer can be null.
 */
#include "LQMenuController.h"

#include "AAPLImageCollection.h"
#include "AAPLImageFile.h"
#include "ImageFileIO.h"
#include "ImageTypes.h"
#include "LQAboutWindowController.h"
#include "LQAlert.h"
#include "LQBlockTimer.h"
#include "LQBookmarkURLManager.h"
#include "LQBottomPanelViewController.h"
#include "LQBundle.h"
#include "LQDropView.h"
#include "LQFilePanels.h"
#include "LQMainMenu.h"
#include "LQMontageView.h"
#include "LQNeighbourPhotoCache.h"
#include "LQProductLinks.h"
#include "LQRecentImageStore.h"
#include "LQScrollView.h"
#include "LQUndoManager.h"
#include "LocalizedKey.h"
#include "LocalizedString.h"
#include "MainQueue.h"
#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "YBHomeWindowController.h"
#include "YBMainWindowController.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace {

void post(const QString& name) {
    NotificationCenter::defaultCenter().post(name);
}

void bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

// The user's pictures folder, or the home folder where there is none.
QString picturesFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

// The folder a panel was last confirmed in while it still exists, else Pictures.
QString rememberedFolder(const LQSettingsKeys::Key& key) {
    const QString folder = UserDefaults::value(key).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : picturesFolder();
}

// Keeps the folder, not the file: for /photos/trip/a.png it stores /photos/trip.
void rememberFolderOf(const LQSettingsKeys::Key& key, const QUrl& url) {
    UserDefaults::setValue(key, QFileInfo(url.toLocalFile()).absolutePath());
}

} // namespace

// The document and the runner are held by reference and must outlive this object. The neighbour
// cache is a child and goes with it.
LQMenuController::LQMenuController(LQUndoManager& document, LQCutoutRunner& runner, QObject* parent)
    : QObject(parent), _document(document), _runner(runner),
      _mainMenu(std::make_unique<LQMainMenu>()), _neighbourPhotos(new LQNeighbourPhotoCache(this)) {
    connectMenuItems();
}

LQMenuController::~LQMenuController() {
    // The hub is created without a parent, so it is deleted here. After releaseHomeWindow the
    // pointer is null and this does nothing.
    delete _homeWindowController;
}

void LQMenuController::awakeFromNib() {
    registerObservers();
    _mainMenu->setFullScreenTitle(false);
    _recentImagesArray.clear();
    _recentImagesArray.reserve(LQRecentImageStore::kMaximumCount);
    showHomeWindowMenuAction();
}

void LQMenuController::registerObservers() {
    // The requests enter at different depths. FileOpenDialogNotification brings up the Open panel,
    // OpenImageNotification decodes its URL at once with no question asked, and a file from
    // outside goes through the unsaved-changes question.
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, FileOpenDialogNotification,
                       [this](const QVariant&) { openImage(QString()); });
    center.addObserver(this, OpenImageNotification,
                       [this](const QVariant& object) { openImageURL(object.toUrl()); });
    center.addObserver(this, SaveImageNotification, [this](const QVariant&) { saveImage(); });
    center.addObserver(this, LQDropView::ApplicationOpenFileNotification,
                       [this](const QVariant& object) { openOutsideRequest(object.toUrl()); });
    center.addObserver(this, ApplicationReopenNotification,
                       [this](const QVariant&) { activeWindowCheck(); });
}

void LQMenuController::connectMenuItems() {
    const LQMainMenu& menu = *_mainMenu;
    connect(menu.openMenuItem(), &QAction::triggered, this, &LQMenuController::openImageMenuAction);
    connect(menu.saveMenuItem(), &QAction::triggered, this, &LQMenuController::saveImage);
    connect(menu.homeMenuItem(), &QAction::triggered, this,
            &LQMenuController::showHomeWindowMenuAction);
    // As the editing window's close button: back to the hub after the question.
    connect(menu.closeMenuItem(), &QAction::triggered, this,
            &LQMenuController::showHomeWindowMenuAction);
    connect(menu.toogleScrollMenuitem(), &QAction::triggered, this,
            &LQMenuController::toggleScrollAction);
    // The canvas also turns scrolling on and off itself (a trackpad, a new photo).
    connect(menu.editMenu(), &QMenu::aboutToShow, this, [this] {
        if (_mainWindowController)
            _mainMenu->toogleScrollMenuitem()->setChecked(
                _mainWindowController->scrollView()->scrollEnabled());
    });
    connect(menu.fullScreenMenuItem(), &QAction::triggered, this,
            &LQMenuController::toggleFullScreenAction);
    connect(menu.aboutMenuItem(), &QAction::triggered, this, &LQMenuController::showAboutWindow);
    connect(menu.checkForUpdatesMenuItem(), &QAction::triggered, this,
            &LQMenuController::checkForUpdatesButtonPressed);
    // Quitting asks the application delegate first (it watches the quit request).
    connect(menu.quitMenuItem(), &QAction::triggered, QCoreApplication::instance(),
            &QCoreApplication::quit);
}

// ---- unsaved changes

void LQMenuController::guardUnsavedChanges(const std::function<void()>& onSave,
                                           const std::function<void()>& onDiscard,
                                           const std::function<void()>& onCancel) {
    const int answer = LQAlert::runWarning(
        LQKey("Warning"), LQKey("SaveAnyChanges_Message"),
        {LQKey("SaveAnyChanges_Save"), LQKey("SaveAnyChanges_Discard"), LQKey("Cancel")},
        frontWindow());
    // Any answer other than the first two counts as Cancel. Only onCancel may be empty; the other
    // two are called unchecked.
    if (answer == LQAlert::FirstButton)
        onSave();
    else if (answer == LQAlert::SecondButton)
        onDiscard();
    else if (onCancel)
        onCancel();
}

// Runs proceed at once when there is nothing to save, otherwise after Discard or once the save has
// finished. A failed write runs neither callback, so a caller must not count on hearing back.
void LQMenuController::askToSaveChangesThen(const std::function<void()>& proceed,
                                            const std::function<void()>& cancelled) {
    if (!_document.shouldSave()) {
        proceed();
        return;
    }
    guardUnsavedChanges([this, proceed] { saveThen(proceed); }, proceed, cancelled);
}

// The continuation hangs on SaveImageDidFinishNotification and serves a single save: its observer
// is removed when it fires, or by writeDidEnd when the write failed.
void LQMenuController::saveThen(std::function<void()> continuation) {
    // Also a cancelled save panel carries the command on; a failed save drops it.
    NotificationCenter::defaultCenter().addObserver(
        this, SaveImageDidFinishNotification,
        [this, continuation = std::move(continuation)](const QVariant&) {
            NotificationCenter::defaultCenter().removeObserver(this,
                                                               SaveImageDidFinishNotification);
            continuation();
        });
    // Called only once the observer is in place, because a cancelled panel posts the notification
    // from inside this call.
    saveImage();
}

// The second half of a save that came before an open: goes to the URL openOutsideRequest left
// behind, or to the Open panel when there is none.
void LQMenuController::continueOpenAfterSave() {
    if (_pendingOpenURL.isEmpty()) {
        openImage(QString());
        return;
    }
    const QUrl url = _pendingOpenURL;
    // Cleared before the open starts, so that a later save does not open the same URL again.
    _pendingOpenURL.clear();
    openNewImageWithURL(url);
}

// No cancel callback is passed, so Cancel leaves the photo and any cut-out run as they are.
void LQMenuController::openImageMenuAction() {
    if (!_document.shouldSave()) {
        openImage(QString());
        return;
    }
    guardUnsavedChanges([this] { saveThen([this] { continueOpenAfterSave(); }); },
                        [this] { openImage(QString()); });
}

// showHomeWindow resets the document, so the question has to come before it.
void LQMenuController::showHomeWindowMenuAction() {
    if (!_document.shouldSave()) {
        showHomeWindow();
        return;
    }
    guardUnsavedChanges([this] { saveThen([this] { showHomeWindow(); }); },
                        [this] { showHomeWindow(); });
}

void LQMenuController::openOutsideRequest(const QUrl& url) {
    // The run goes on until the answer is known: Cancel keeps it, Save waits for it.
    if (!_document.shouldSave()) {
        stopCutOut();
        // Runs from a timer, after the sender of the notification has returned: the open may put
        // up a warning that waits for an answer.
        later([this, url] { openNewImageWithURL(url); });
        return;
    }
    guardUnsavedChanges(
        [this, url] {
            // Must be set before the save starts; with it empty, continueOpenAfterSave would show
            // the Open panel instead.
            _pendingOpenURL = url;
            saveThen([this] { continueOpenAfterSave(); });
        },
        [this, url] {
            stopCutOut();
            openNewImageWithURL(url);
        });
}

// ---- opening

void LQMenuController::openImage(const QString& path) {
    // Brings up the hub when neither window is in use, so that the panel has a window to belong
    // to.
    activeWindowCheck();
    if (path.isEmpty()) {
        // A cancelled panel leaves the run going.
        const LQFilePanels::OpenRequest request{openPanelFileTypes(), true, openPanelFolder()};
        const QUrl url = LQFilePanels::runOpenPanel(request, frontWindow());
        if (!url.isEmpty()) {
            rememberFolderOf(LQSettingsKeys::LastOpenFolder, url);
            stopCutOut();
            openNewImageWithURL(url);
        }
        return;
    }
    stopCutOut();
    // Only files of the user are recorded; the samples keep the hub as it is.
    if (!LQBundle::isBundledSample(path))
        _samples.disable();
    // The path is not checked here. A file that cannot be decoded comes back as a null image and
    // is reported by photoDidLoad.
    openPhotoInFolder(QUrl::fromLocalFile(path));
}

// Takes a file or a folder. A missing path or a URL that is not local is reported right away,
// before anything is decoded.
void LQMenuController::openNewImageWithURL(const QUrl& url) {
    const QFileInfo info(url.toLocalFile());
    if (!url.isLocalFile() || !info.exists()) {
        openDidFail(url, notARegularFileReason(url.toLocalFile()));
        return;
    }
    // A folder is replaced by its first photo by name, ignoring case: with B.jpg and a.jpg in it,
    // a.jpg is opened.
    const QUrl imageURL = info.isDir() ? LQBookmarkURLManager::imageURLWithFolderURL(url) : url;
    if (imageURL.isEmpty()) {
        emit imageOpenFailed(url);
        later([this] {
            LQAlert::runWarning(LQKey("Warning"), LQKey("Empty_Image_Folder_Warning"),
                                {LQKey("OK")}, frontWindow());
        });
        return;
    }
    // Turned off before the open, since photoDidLoad passes this state along when it records the
    // photo.
    _samples.disable();
    openPhotoInFolder(imageURL);
}

void LQMenuController::openPhotoInFolder(const QUrl& imageURL) {
    // Runs from photoDidLoad after showMainWindow, which is why the editing window can be used
    // here without a check.
    openImageURL(imageURL, [this, imageURL] {
        _mainWindowController->setCurrentPath(imageURL.toLocalFile());
        // The photo's folder is what the filmstrip is about to show.
        _mainWindowController->showBottomPanel();
        // The editing window is hidden, not destroyed, on the way back to the hub, so the pointer
        // still holds when this step runs.
        later([this, imageURL] {
            _mainWindowController->scrollView()->zoomToFit();
            showFolderOf(imageURL);
        });
    });
}

void LQMenuController::showFolderOf(const QUrl& imageURL) {
    LQBottomPanelViewController* filmstrip = _mainWindowController->getBottomPanel();
    filmstrip->setIsOpenedFromHome(true);
    filmstrip->openPath(QUrl::fromLocalFile(QFileInfo(imageURL.toLocalFile()).absolutePath()));
    // Its neighbours are known once the folder is listed.
    decodeNeighboursOf(imageURL);
}

void LQMenuController::openImageURL(const QUrl& url, std::function<void()> afterOpen) {
    // Each request takes a new number. If photo A gets 5 and photo B then gets 6, A's late result
    // no longer matches and is dropped.
    const quint64 generation = ++_openGeneration;
    // Belongs to the newest request only: replacing it also drops the step of an open that was
    // overtaken.
    _afterOpen = std::move(afterOpen);
    auto show = [self = QPointer<LQMenuController>(this), url,
                 generation](const LoadedImage& photo) {
        if (self && self->_openGeneration == generation)
            self->photoDidLoad(url, photo);
    };
    showBusy();
    // A neighbour decoded ahead, or on its way, shows without a decode of its own.
    if (_neighbourPhotos->takePhoto(url, show))
        return;
    // A large photo takes seconds to decode: the worker sees only the path and
    // answers through the application object, which outlives this controller.
    dispatchAsyncBackground([self = QPointer<LQMenuController>(this), url, generation] {
        LoadedImage loaded = loadPhoto(url.toLocalFile());
        dispatchAsyncMain(QCoreApplication::instance(),
                          [self, url, generation, loaded = std::move(loaded)] {
                              // Tested on the main thread, where the counter is changed; the
                              // worker itself never touches the controller.
                              if (self && self->_openGeneration == generation)
                                  self->photoDidLoad(url, loaded);
                          });
    });
}

// The single end point of every open, whether the photo came from the cache or the worker. It
// expects the main thread and a request that is still the latest.
void LQMenuController::photoDidLoad(const QUrl& url, const LoadedImage& loaded) {
    _currentURL = url;
    // A photo chosen in the filmstrip is highlighted once it is the current one.
    if (_mainWindowController)
        _mainWindowController->getBottomPanel()->refreshSelectedVisibleItems();
    // Taken out of the member first, so the step runs at most once and is dropped when the decode
    // failed.
    const std::function<void()> afterOpen = std::exchange(_afterOpen, {});
    const QImage& image = loaded.image;
    if (image.isNull()) {
        // Besides ending a run, this takes down the busy box that openImageURL put up.
        stopCutOut();
        openDidFail(url, loaded.error);
        return;
    }
    decodeNeighboursOf(url);
    // Comes after decodeNeighboursOf, which may clear the cache.
    _neighbourPhotos->setShownPhoto(url, loaded);
    // Reached only with a decoded image, so a file that failed to open is not recorded.
    LQRecentImageStore::createItemFromImage(image, url.toLocalFile(), _recentImagesArray, _samples);
    // The editing window shows before the hub closes: closing the last
    // window would end the application.
    showMainWindow();
    closeHomeWindow();
    // Needs no check: showMainWindow has just made the window if there was none.
    _mainWindowController->openImage(image);
    if (afterOpen)
        afterOpen();
    emit imageOpened(url);
}

// Called when a photo has loaded, when its folder is opened in the filmstrip, and again by itself
// when a listing finishes. Until the photo is found in the listed folder it clears the cache and
// waits.
void LQMenuController::decodeNeighboursOf(const QUrl& url) {
    // Ends the wait of the previous photo, so that at most one listing connection is alive.
    disconnect(_neighboursListed);
    const AAPLImageCollection* folder =
        _mainWindowController ? _mainWindowController->getBottomPanel()->imageCollection()
                              : nullptr;
    const QList<AAPLImageFile*> files = folder ? folder->imageFiles() : QList<AAPLImageFile*>();
    const auto shown = std::find_if(files.begin(), files.end(),
                                    [&](const AAPLImageFile* file) { return file->url() == url; });
    if (shown == files.end()) {
        // Another folder, or not listed yet: nothing held is a neighbour any more.
        _neighbourPhotos->clear();
        if (folder)
            _neighboursListed =
                connect(folder, &AAPLImageCollection::fileTreeScanDidFinish, this, [this, url] {
                    // A file that fails to open moves _currentURL on without ending this
                    // connection, so the URL is compared as well.
                    if (_currentURL == url)
                        decodeNeighboursOf(url);
                });
        return;
    }
    // The next photo first: stepping forward is the usual way through a folder.
    QList<QUrl> neighbours;
    // With a, b and c listed and b shown, the order is c, then a. At either end of the folder only
    // one neighbour is left, and a lone photo gives an empty list.
    if (shown + 1 != files.end())
        neighbours << (*(shown + 1))->url();
    if (shown != files.begin())
        neighbours << (*(shown - 1))->url();
    _neighbourPhotos->decodeAhead(neighbours);
}

void LQMenuController::openDidFail(const QUrl& url, const QString& reason) {
    LQAlert::runWarning(LQKey("Warning"), LQKey("CannotOpenImage"), {LQKey("OK")}, frontWindow(),
                        {QFileInfo(url.toLocalFile()).fileName(), reason});
    // Sent after the warning has been answered, unlike the empty-folder case, where the signal
    // goes first and the warning follows.
    emit imageOpenFailed(url);
}

void LQMenuController::showBusy() const {
    // Before the first photo there is no editing window, and so no busy box while it decodes.
    if (_mainWindowController)
        _mainWindowController->showActivity_blockInterface(true);
}

// The path of a hidden editing window does not count, as that photo has been left for the hub.
QString LQMenuController::openPanelFolder() const {
    // Next to the photo being edited; a sample's folder is the installation's.
    if (_mainWindowController && _mainWindowController->isVisible()) {
        const QString shown = _mainWindowController->currentPath();
        if (!shown.isEmpty() && !LQBundle::isBundledSample(shown))
            return QFileInfo(shown).absolutePath();
    }
    return rememberedFolder(LQSettingsKeys::LastOpenFolder);
}

QStringList LQMenuController::openPanelFileTypes() {
    const QStringList extensions = readableImageExtensions();
    QStringList types = extensions;
    // Adds the capital spelling after the plain ones, so "jpg" also brings "JPG". The loop runs
    // over a separate list because types grows meanwhile.
    for (const QString& extension : extensions)
        types << extension.toUpper();
    return types;
}

// ---- saving

QString LQMenuController::defaultSaveName(const QUrl& url) {
    // Only the last extension is dropped: "a.b.jpg" gives "a.b" as the name to build on.
    return kDefaultSaveName.arg(QFileInfo(url.path()).completeBaseName());
}

void LQMenuController::saveImage() {
    // With no editing window on screen there is nothing to save. No notification is posted, and a
    // URL waiting for the save is forgotten.
    if (!_mainWindowController || !_mainWindowController->isVisible()) {
        _pendingOpenURL.clear();
        return;
    }
    // The file being written already holds this picture.
    if (_saveInProgress)
        return;
    if (_mainWindowController->isCutoutRunning()) {
        saveWhenCutoutFinishes();
        return;
    }
    closeHomeWindow();
    // Named after the photo on screen: the current URL also moves on to a
    // file that failed to open, so that stepping goes on from there.
    const QUrl shown = QUrl::fromLocalFile(_mainWindowController->currentPath());
    // Never the photo's own folder: a sample's is the read-only installation.
    const LQFilePanels::SaveRequest request{defaultSaveName(shown),
                                            rememberedFolder(LQSettingsKeys::LastSaveFolder),
                                            kSavePanelFileTypes.split(QLatin1Char('/'))};
    const QUrl url = LQFilePanels::runSavePanel(request, _mainWindowController.get());
    if (url.isEmpty()) {
        // Nothing was written, so didSave is not called and the document still counts as changed.
        post(SaveImageDidFinishNotification);
        return;
    }
    writeInBackground(url);
}

// Encoding 24 megapixels takes seconds: the window stays live behind the
// busy box, and the photo counts as saved only once the file is complete.
void LQMenuController::writeInBackground(const QUrl& url) {
    // What to write is settled here, on the main thread; the worker only calls the function, and
    // so bears the cost of composing a montage.
    const std::function<QImage()> picture = pictureToSave();
    // If this is 12 now and the history stands at 13 when writeDidEnd compares them, the document
    // stays marked as changed.
    const quint64 revision = _document.historyRevision();
    _saveInProgress = true;
    _mainWindowController->showActivity_blockInterface(true, LQLocalizedString("Activity_Saving"));
    dispatchAsyncBackground([self = QPointer<LQMenuController>(this), picture, url, revision] {
        QString why;
        const bool written = writePNG(picture(), url.toLocalFile(), &why);
        dispatchAsyncMain(QCoreApplication::instance(), [self, url, revision, written, why] {
            if (self)
                self->writeDidEnd(url, revision, written, why);
        });
    });
}

void LQMenuController::writeDidEnd(const QUrl& url, quint64 revision, bool written,
                                   const QString& why) {
    // Reset whatever the outcome, or every later save would return early.
    _saveInProgress = false;
    if (_mainWindowController)
        _mainWindowController->hideActivity();
    if (!written) {
        qWarning("Could not save %s: %s", qUtf8Printable(url.toLocalFile()), qUtf8Printable(why));
        // Drops a command waiting in saveThen, so that it does not go on and replace a picture
        // that was not saved.
        NotificationCenter::defaultCenter().removeObserver(this, SaveImageDidFinishNotification);
        LQAlert::runWarning(LQKey("Warning"), LQKey("CannotSaveCutOut"), {LQKey("OK")},
                            _mainWindowController.get());
        return;
    }
    rememberFolderOf(LQSettingsKeys::LastSaveFolder, url);
    // Strokes made while the file was written are not in it.
    if (_document.historyRevision() == revision)
        _document.didSave();
    // This one is posted only after a real write, while the next is also posted for a cancelled
    // panel. Both follow the didSave step, so observers see the document's updated state.
    post(SaveImageDidFinishWithSaveNotification);
    post(SaveImageDidFinishNotification);
}

void LQMenuController::saveWhenCutoutFinishes() {
    // One save waits at most; a stroke meanwhile only means it waits for that run.
    if (_saveWaitsForCutout)
        return;
    _saveWaitsForCutout = true;
    _mainWindowController->showActivity_blockInterface(false);
    connect(
        _mainWindowController.get(), &LQMainWindowController::cutoutDidFinish, this,
        [this] {
            // Cleared before saving: if another run is already going, saveImage comes back here
            // and must be able to connect again, or the save would be lost.
            _saveWaitsForCutout = false;
            saveImage();
        },
        Qt::SingleShotConnection);
}

// Returns a function that carries its own data, so it can run on the worker without touching the
// canvas or the document.
std::function<QImage()> LQMenuController::pictureToSave() const {
    const LQScrollView* canvas =
        _mainWindowController ? _mainWindowController->scrollView() : nullptr;
    if (canvas && canvas->getMode() == LQScrollView::MontageMode)
        return [montage = canvas->montageView()->montageComposition()] {
            return LQMontageView::composeMontage(montage);
        };
    // Copying a QImage shares its pixels until one side changes them, so holding it here costs
    // little and later edits do not reach it.
    return [image = _document.getCurrentImage()] { return image; };
}

// ---- windows

void LQMenuController::showHomeWindow() {
    // A photo still decoding must not take the user back out of the hub.
    ++_openGeneration;
    // The step belongs to the open just abandoned and must not outlive it.
    _afterOpen = {};
    _neighbourPhotos->clear();
    // The hub is released whenever it closes, so it is usually built anew here, with its delegate,
    // event filter and menu bar.
    if (!_homeWindowController) {
        _homeWindowController = new YBHomeWindowController(_samples);
        _homeWindowController->setDelegate(this);
        _homeWindowController->installEventFilter(this);
        _mainMenu->installMenuBar(_homeWindowController);
    }
    // Shown before the editing window is hidden, so that one window stays on screen throughout.
    bringToFront(_homeWindowController);
    if (_mainWindowController) {
        stopCutOut();
        _mainWindowController->hide();
    }
    // Throws away the current edits; callers have to settle unsaved changes first.
    _document.reset();
    setupMenuItems(false);
}

void LQMenuController::showMainWindow() {
    if (!_mainWindowController) {
        _mainWindowController = std::make_unique<YBMainWindowController>(_document, _runner);
        _mainWindowController->setDelegate(this);
        _mainWindowController->installEventFilter(this);
        // The neighbours held are those of the photo in the folder left.
        connect(_mainWindowController.get(), &LQMainWindowController::shownFolderDidChange,
                _neighbourPhotos, &LQNeighbourPhotoCache::clear);
        // Sized only when the window is first made, so later visits keep the size and place the
        // user gave it.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            _mainWindowController->setGeometry(screen->availableGeometry());
        _mainMenu->setUndoRedoMenuItems(_mainWindowController->undoMenuItem(),
                                        _mainWindowController->redoMenuItem());
        _mainMenu->installMenuBar(_mainWindowController.get());
    }
    bringToFront(_mainWindowController.get());
    setupMenuItems(true);
}

void LQMenuController::closeHomeWindow() {
    // releaseHomeWindow empties the member, so a guarded copy is kept for the close call.
    const QPointer<YBHomeWindowController> home = _homeWindowController;
    releaseHomeWindow();
    if (home)
        home->close();
}

void LQMenuController::releaseHomeWindow() {
    if (!_homeWindowController)
        return;
    // Without a delegate, a close made by this controller is not reported back as one made by the
    // user.
    _homeWindowController->setDelegate(nullptr);
    _homeWindowController->removeEventFilter(this);
    // Deletion waits for the event loop, because the hub may still be in its own close handling,
    // and closeHomeWindow calls close on it after this.
    _homeWindowController->deleteLater();
    _homeWindowController = nullptr;
}

YBHomeWindowController* LQMenuController::homeWindowController() const {
    return _homeWindowController;
}

void LQMenuController::homeWindowDidClose() {
    releaseHomeWindow();
}

// Shows the hub only when neither window is in use. A minimized editing window counts as in use
// and is left alone.
void LQMenuController::activeWindowCheck() {
    if (_homeWindowController)
        return;
    if (_mainWindowController &&
        (_mainWindowController->isMinimized() || _mainWindowController->isVisible()))
        return;
    showHomeWindow();
}

// The hub wins while it exists, even with an editing window present. The result is null before
// either has been made.
QWidget* LQMenuController::frontWindow() const {
    if (_homeWindowController)
        return _homeWindowController;
    return _mainWindowController.get();
}

void LQMenuController::stopCutOut() const {
    if (_mainWindowController) {
        _mainWindowController->cancelOperation();
        _mainWindowController->hideActivity();
    }
}

void LQMenuController::later(std::function<void()> step) {
    LQBlockTimer::scheduledTimerWithTimeInterval(kDeferralDelay, std::move(step), false, this);
}

// ---- menu items

void LQMenuController::setupMenuItems(bool mainWindowShown) {
    // These items act on an open photo, so they are off while the hub is showing.
    for (QAction* item : {_mainMenu->toogleScrollMenuitem(), _mainMenu->saveMenuItem(),
                          _mainMenu->homeMenuItem(), _mainMenu->closeMenuItem()})
        item->setEnabled(mainWindowShown);
    updateFullScreenTitle();
}

void LQMenuController::toggleScrollAction() {
    if (_mainWindowController)
        post(LQScrollView::ToggleScrollNotification);
}

void LQMenuController::toggleFullScreenAction() {
    if (QWidget* window = frontWindow())
        window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

void LQMenuController::updateFullScreenTitle() {
    const QWidget* window = frontWindow();
    _mainMenu->setFullScreenTitle(window && window->isFullScreen());
}

bool LQMenuController::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on both windows, but the menu title follows the front one only. The event is
    // passed on, so the window still handles it.
    if (event->type() == QEvent::WindowStateChange && watched == frontWindow())
        updateFullScreenTitle();
    return QObject::eventFilter(watched, event);
}

void LQMenuController::showAboutWindow() {
    // Returns only after the dialog is closed, unless it was already open and is just brought
    // forward.
    LQAboutWindowController::defaultController().showWindow();
}

void LQMenuController::checkForUpdatesButtonPressed() {
    LQProductLinks::open(LQProductLinks::Updates, frontWindow());
}

#include "AppController.h"

#include "AboutWindow.h"
#include "Alert.h"
#include "BundledFiles.h"
#include "Canvas.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "FilePanels.h"
#include "Filmstrip.h"
#include "FolderLookup.h"
#include "FolderPhoto.h"
#include "FolderPhotos.h"
#include "ImageFileIO.h"
#include "ImageTypes.h"
#include "LatestJob.h"
#include "MainMenu.h"
#include "MontageTool.h"
#include "NeighbourPhotoCache.h"
#include "ProductLinks.h"
#include "RecentPhotos.h"
#include "Settings.h"
#include "StyledHomeWindow.h"
#include "Translations.h"
#include <QtGlobal>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tessivo {

namespace {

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
QString rememberedFolder(const SettingsKeys::Key& key) {
    const QString folder = Settings::value(key).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : picturesFolder();
}

void rememberFolderOf(const SettingsKeys::Key& key, const QUrl& url) {
    Settings::setValue(key, QFileInfo(url.toLocalFile()).absolutePath());
}

} // namespace

AppController::AppController(Document& document, CutoutRunner& runner, QObject* parent)
    : QObject(parent), _document(document), _runner(runner),
      _mainMenu(std::make_unique<MainMenu>()), _neighbourPhotos(new NeighbourPhotoCache(this)) {
    connectMenuItems();
}

AppController::~AppController() {
    delete _homeWindow;
}

void AppController::awakeFromNib() {
    _mainMenu->setFullScreenTitle(false);
    _recentImagesArray.clear();
    _recentImagesArray.reserve(RecentPhotos::kMaximumCount);
    showHomeWindowMenuAction();
}

void AppController::connectHomeWindow() {
    StyledHomeWindow* home = _homeWindow;
    connect(home, &HomeWindow::openRequested, this, &AppController::openImage);
    connect(home, &HomeWindow::closed, this, &AppController::releaseHomeWindow);
}

void AppController::connectEditorWindow() {
    EditorWindow* window = _editorWindow.get();
    window->setSaveQuestion(
        [this](const std::function<void()>& proceed, const std::function<void()>& cancelled) {
            askToSaveChangesThen(proceed, cancelled);
        });
    window->filmstrip()->setSamples(&_samples);
    window->setCurrentURL(_currentURL);
    connect(window, &EditorWindow::currentURLChanged, this,
            [this](const QUrl& url) { _currentURL = url; });
    connect(window, &EditorWindow::openRequested, this,
            [this](const QUrl& url) { openImageURL(url); });
    connect(window, &EditorWindow::openPanelRequested, this, [this] { openImage(QString()); });
    connect(window, &EditorWindow::photoDropped, this, &AppController::openOutsideRequest);
    connect(window, &EditorWindow::saveRequested, this, &AppController::saveImage);
    connect(window, &EditorWindow::homeRequested, this, &AppController::showHomeWindowMenuAction);
    // The neighbours held are those of the photo in the folder left.
    connect(window, &EditorWindow::shownFolderDidChange, _neighbourPhotos,
            &NeighbourPhotoCache::clear);
}

void AppController::connectMenuItems() {
    const MainMenu& menu = *_mainMenu;
    connect(menu.openMenuItem(), &QAction::triggered, this, &AppController::openImageMenuAction);
    connect(menu.saveMenuItem(), &QAction::triggered, this, &AppController::saveImage);
    connect(menu.homeMenuItem(), &QAction::triggered, this,
            &AppController::showHomeWindowMenuAction);
    // As the editing window's close button: back to the hub after the question.
    connect(menu.closeMenuItem(), &QAction::triggered, this,
            &AppController::showHomeWindowMenuAction);
    connect(menu.toogleScrollMenuitem(), &QAction::triggered, this,
            &AppController::toggleScrollAction);
    // The canvas also turns scrolling on and off itself (a trackpad, a new photo).
    connect(menu.editMenu(), &QMenu::aboutToShow, this, [this] {
        if (_editorWindow)
            _mainMenu->toogleScrollMenuitem()->setChecked(_editorWindow->canvas()->scrollEnabled());
    });
    connect(menu.fullScreenMenuItem(), &QAction::triggered, this,
            &AppController::toggleFullScreenAction);
    connect(menu.aboutMenuItem(), &QAction::triggered, this, &AppController::showAboutWindow);
    connect(menu.checkForUpdatesMenuItem(), &QAction::triggered, this,
            &AppController::checkForUpdatesButtonPressed);
    // Quitting asks the application delegate first (it watches the quit request).
    connect(menu.quitMenuItem(), &QAction::triggered, QCoreApplication::instance(),
            &QCoreApplication::quit);
}

// ---- unsaved changes

void AppController::guardUnsavedChanges(const std::function<void()>& onSave,
                                        const std::function<void()>& onDiscard,
                                        const std::function<void()>& onCancel) {
    const int answer =
        Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("SaveAnyChanges_Message"),
                          {QT_TRID_NOOP("SaveAnyChanges_Save"),
                           QT_TRID_NOOP("SaveAnyChanges_Discard"), QT_TRID_NOOP("Cancel")},
                          frontWindow());
    if (answer == Alert::FirstButton)
        onSave();
    else if (answer == Alert::SecondButton)
        onDiscard();
    else if (onCancel)
        onCancel();
}

void AppController::askToSaveChangesThen(const std::function<void()>& proceed,
                                         const std::function<void()>& cancelled) {
    if (!_document.shouldSave()) {
        proceed();
        return;
    }
    guardUnsavedChanges([this, proceed] { saveThen(proceed); }, proceed, cancelled);
}

void AppController::saveThen(std::function<void()> continuation) {
    // Also a cancelled save panel carries the command on; a failed save drops it.
    _afterSave << connect(this, &AppController::saveFinished, this, std::move(continuation),
                          Qt::SingleShotConnection);
    saveImage();
}

void AppController::announceSaveEnd() {
    // Single-shot: what waited for this save goes with this signal.
    _afterSave.clear();
    emit saveFinished();
}

void AppController::continueOpenAfterSave() {
    if (_pendingOpenURL.isEmpty()) {
        openImage(QString());
        return;
    }
    const QUrl url = _pendingOpenURL;
    _pendingOpenURL.clear();
    openNewImageWithURL(url);
}

void AppController::openImageMenuAction() {
    if (!_document.shouldSave()) {
        openImage(QString());
        return;
    }
    guardUnsavedChanges([this] { saveThen([this] { continueOpenAfterSave(); }); },
                        [this] { openImage(QString()); });
}

void AppController::showHomeWindowMenuAction() {
    if (!_document.shouldSave()) {
        showHomeWindow();
        return;
    }
    guardUnsavedChanges([this] { saveThen([this] { showHomeWindow(); }); },
                        [this] { showHomeWindow(); });
}

void AppController::openOutsideRequest(const QUrl& url) {
    // The run goes on until the answer is known: Cancel keeps it, Save waits for it.
    if (!_document.shouldSave()) {
        stopCutOut();
        later([this, url] { openNewImageWithURL(url); });
        return;
    }
    guardUnsavedChanges(
        [this, url] {
            _pendingOpenURL = url;
            saveThen([this] { continueOpenAfterSave(); });
        },
        [this, url] {
            stopCutOut();
            openNewImageWithURL(url);
        });
}

// ---- opening

void AppController::openImage(const QString& path) {
    activeWindowCheck();
    if (path.isEmpty()) {
        // A cancelled panel leaves the run going.
        const FilePanels::OpenRequest request{openPanelFileTypes(), true, openPanelFolder()};
        const QUrl url = FilePanels::runOpenPanel(request, frontWindow());
        if (!url.isEmpty()) {
            rememberFolderOf(SettingsKeys::LastOpenFolder, url);
            stopCutOut();
            openNewImageWithURL(url);
        }
        return;
    }
    stopCutOut();
    // Only files of the user are recorded; the samples keep the hub as it is.
    if (!BundledFiles::isBundledSample(path))
        _samples.disable();
    openPhotoInFolder(QUrl::fromLocalFile(path));
}

void AppController::openNewImageWithURL(const QUrl& url) {
    const QFileInfo info(url.toLocalFile());
    if (!url.isLocalFile() || !info.exists()) {
        openDidFail(url, notARegularFileReason(url.toLocalFile()));
        return;
    }
    const QUrl imageURL = info.isDir() ? FolderLookup::firstPhotoUrl(url) : url;
    if (imageURL.isEmpty()) {
        emit imageOpenFailed(url);
        later([this] {
            Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("Empty_Image_Folder_Warning"),
                              {QT_TRID_NOOP("OK")}, frontWindow());
        });
        return;
    }
    _samples.disable();
    openPhotoInFolder(imageURL);
}

void AppController::openPhotoInFolder(const QUrl& imageURL) {
    openImageURL(imageURL, [this, imageURL] {
        _editorWindow->setCurrentPath(imageURL.toLocalFile());
        // The photo's folder is what the filmstrip is about to show.
        _editorWindow->showFilmstrip();
        later([this, imageURL] {
            _editorWindow->canvas()->zoomToFit();
            showFolderOf(imageURL);
        });
    });
}

void AppController::showFolderOf(const QUrl& imageURL) {
    Filmstrip* filmstrip = _editorWindow->filmstrip();
    filmstrip->setIsOpenedFromHome(true);
    filmstrip->openPath(QUrl::fromLocalFile(QFileInfo(imageURL.toLocalFile()).absolutePath()));
    // Its neighbours are known once the folder is listed.
    decodeNeighboursOf(imageURL);
}

void AppController::openImageURL(const QUrl& url, std::function<void()> afterOpen) {
    // Only the latest request shows: a decode of an earlier one is dropped, and
    // so is an earlier delivery of the neighbours (taking a photo replaces it).
    _openJob.cancel();
    _afterOpen = std::move(afterOpen);
    auto show = [this, url](const LoadedImage& photo) { photoDidLoad(url, photo); };
    showBusy();
    // A neighbour decoded ahead, or on its way, shows without a decode of its own.
    if (_neighbourPhotos->takePhoto(url, show))
        return;
    // A large photo takes seconds to decode: the worker sees only the path.
    _openJob.run([url] { return loadPhoto(url.toLocalFile()); }, show);
}

void AppController::setCurrentURL(const QUrl& url) {
    _currentURL = url;
    if (_editorWindow)
        _editorWindow->setCurrentURL(url);
}

void AppController::photoDidLoad(const QUrl& url, const LoadedImage& loaded) {
    setCurrentURL(url);
    // A photo chosen in the filmstrip is highlighted once it is the current one.
    if (_editorWindow)
        _editorWindow->filmstrip()->refreshSelectedVisibleItems();
    const std::function<void()> afterOpen = std::exchange(_afterOpen, {});
    const QImage& image = loaded.image;
    if (image.isNull()) {
        stopCutOut();
        openDidFail(url, loaded.error);
        return;
    }
    decodeNeighboursOf(url);
    _neighbourPhotos->setShownPhoto(url, loaded);
    RecentPhotos::createItemFromImage(image, url.toLocalFile(), _recentImagesArray, _samples);
    // The editing window shows before the hub closes: closing the last
    // window would end the application.
    showMainWindow();
    closeHomeWindow();
    _editorWindow->openImage(image);
    if (afterOpen)
        afterOpen();
    emit imageOpened(url);
}

void AppController::decodeNeighboursOf(const QUrl& url) {
    disconnect(_neighboursListed);
    const FolderPhotos* folder =
        _editorWindow ? _editorWindow->filmstrip()->folderPhotos() : nullptr;
    const QList<FolderPhoto*> files = folder ? folder->imageFiles() : QList<FolderPhoto*>();
    const auto shown = std::find_if(files.begin(), files.end(),
                                    [&](const FolderPhoto* file) { return file->url() == url; });
    if (shown == files.end()) {
        // Another folder, or not listed yet: nothing held is a neighbour any more.
        _neighbourPhotos->clear();
        if (folder)
            _neighboursListed =
                connect(folder, &FolderPhotos::fileTreeScanDidFinish, this, [this, url] {
                    if (_currentURL == url)
                        decodeNeighboursOf(url);
                });
        return;
    }
    // The next photo first: stepping forward is the usual way through a folder.
    QList<QUrl> neighbours;
    if (shown + 1 != files.end())
        neighbours << (*(shown + 1))->url();
    if (shown != files.begin())
        neighbours << (*(shown - 1))->url();
    _neighbourPhotos->decodeAhead(neighbours);
}

void AppController::openDidFail(const QUrl& url, const QString& reason) {
    Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("CannotOpenImage"),
                      {QT_TRID_NOOP("OK")}, frontWindow(),
                      {QFileInfo(url.toLocalFile()).fileName(), reason});
    emit imageOpenFailed(url);
}

void AppController::showBusy() const {
    if (_editorWindow)
        _editorWindow->showBusy(true);
}

QString AppController::openPanelFolder() const {
    // Next to the photo being edited; a sample's folder is the installation's.
    if (_editorWindow && _editorWindow->isVisible()) {
        const QString shown = _editorWindow->currentPath();
        if (!shown.isEmpty() && !BundledFiles::isBundledSample(shown))
            return QFileInfo(shown).absolutePath();
    }
    return rememberedFolder(SettingsKeys::LastOpenFolder);
}

QStringList AppController::openPanelFileTypes() {
    const QStringList extensions = readableImageExtensions();
    QStringList types = extensions;
    for (const QString& extension : extensions)
        types << extension.toUpper();
    return types;
}

// ---- saving

QString AppController::defaultSaveName(const QUrl& url) {
    return kDefaultSaveName.arg(QFileInfo(url.path()).completeBaseName());
}

void AppController::saveImage() {
    if (!_editorWindow || !_editorWindow->isVisible()) {
        _pendingOpenURL.clear();
        return;
    }
    // The file being written already holds this picture.
    if (_saveInProgress)
        return;
    if (_editorWindow->editing()->isCutoutRunning()) {
        saveWhenCutoutFinishes();
        return;
    }
    closeHomeWindow();
    // Named after the photo on screen: the current URL also moves on to a
    // file that failed to open, so that stepping goes on from there.
    const QUrl shown = QUrl::fromLocalFile(_editorWindow->currentPath());
    // Never the photo's own folder: a sample's is the read-only installation.
    const FilePanels::SaveRequest request{defaultSaveName(shown),
                                          rememberedFolder(SettingsKeys::LastSaveFolder),
                                          kSavePanelFileTypes.split(QLatin1Char('/'))};
    const QUrl url = FilePanels::runSavePanel(request, _editorWindow.get());
    if (url.isEmpty()) {
        announceSaveEnd();
        return;
    }
    writeInBackground(url);
}

// Encoding 24 megapixels takes seconds: the window stays live behind the
// busy box, and the photo counts as saved only once the file is complete.
void AppController::writeInBackground(const QUrl& url) {
    const std::function<QImage()> picture = pictureToSave();
    const quint64 revision = _document.historyRevision();
    _saveInProgress = true;
    _editorWindow->showBusy(true, qtTrId("Activity_Saving"));
    struct Written {
        bool written = false;
        QString why;
    };
    runInBackground(
        this,
        [picture, url] {
            Written result;
            result.written = writePNG(picture(), url.toLocalFile(), &result.why);
            return result;
        },
        [this, url, revision](const Written& result) {
            writeDidEnd(url, revision, result.written, result.why);
        });
}

void AppController::writeDidEnd(const QUrl& url, quint64 revision, bool written,
                                const QString& why) {
    _saveInProgress = false;
    if (_editorWindow)
        _editorWindow->hideBusy();
    if (!written) {
        qWarning("Could not save %s: %s", qUtf8Printable(url.toLocalFile()), qUtf8Printable(why));
        for (const QMetaObject::Connection& waiting : std::exchange(_afterSave, {}))
            disconnect(waiting);
        Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("CannotSaveCutOut"),
                          {QT_TRID_NOOP("OK")}, _editorWindow.get());
        return;
    }
    rememberFolderOf(SettingsKeys::LastSaveFolder, url);
    // Strokes made while the file was written are not in it.
    if (_document.historyRevision() == revision)
        _document.didSave();
    emit imageSaved(url);
    announceSaveEnd();
}

void AppController::saveWhenCutoutFinishes() {
    // One save waits at most; a stroke meanwhile only means it waits for that run.
    if (_saveWaitsForCutout)
        return;
    _saveWaitsForCutout = true;
    _editorWindow->showBusy(false);
    connect(
        _editorWindow->editing(), &EditingController::cutoutDidFinish, this,
        [this] {
            _saveWaitsForCutout = false;
            saveImage();
        },
        Qt::SingleShotConnection);
}

std::function<QImage()> AppController::pictureToSave() const {
    const Canvas* canvas = _editorWindow ? _editorWindow->canvas() : nullptr;
    if (canvas && canvas->mode() == Canvas::MontageMode)
        return [montage = canvas->montageTool()->montageComposition()] {
            return MontageTool::composeMontage(montage);
        };
    return [image = _document.currentImage()] { return image; };
}

// ---- windows

void AppController::showHomeWindow() {
    // A photo still decoding must not take the user back out of the hub.
    _openJob.cancel();
    _neighbourPhotos->dropDelivery();
    _afterOpen = {};
    _neighbourPhotos->clear();
    if (!_homeWindow) {
        _homeWindow = new StyledHomeWindow(_samples);
        connectHomeWindow();
        _homeWindow->installEventFilter(this);
        _mainMenu->installMenuBar(_homeWindow);
    }
    bringToFront(_homeWindow);
    if (_editorWindow) {
        stopCutOut();
        _editorWindow->hide();
    }
    _document.reset();
    setupMenuItems(false);
}

void AppController::showMainWindow() {
    if (!_editorWindow) {
        _editorWindow = std::make_unique<EditorWindow>(_document, _runner);
        connectEditorWindow();
        _editorWindow->installEventFilter(this);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            _editorWindow->setGeometry(screen->availableGeometry());
        _mainMenu->setUndoRedoMenuItems(_editorWindow->undoAction(), _editorWindow->redoAction());
        _mainMenu->installMenuBar(_editorWindow.get());
    }
    bringToFront(_editorWindow.get());
    setupMenuItems(true);
}

void AppController::closeHomeWindow() {
    const QPointer<StyledHomeWindow> home = _homeWindow;
    releaseHomeWindow();
    if (home)
        home->close();
}

void AppController::releaseHomeWindow() {
    if (!_homeWindow)
        return;
    _homeWindow->disconnect(this);
    _homeWindow->removeEventFilter(this);
    _homeWindow->deleteLater();
    _homeWindow = nullptr;
}

StyledHomeWindow* AppController::homeWindow() const {
    return _homeWindow;
}

void AppController::activeWindowCheck() {
    if (_homeWindow)
        return;
    if (_editorWindow && (_editorWindow->isMinimized() || _editorWindow->isVisible()))
        return;
    showHomeWindow();
}

QWidget* AppController::frontWindow() const {
    if (_homeWindow)
        return _homeWindow;
    return _editorWindow.get();
}

void AppController::stopCutOut() const {
    if (_editorWindow) {
        _editorWindow->editing()->cancel();
        _editorWindow->hideBusy();
    }
}

void AppController::later(std::function<void()> step) {
    QTimer::singleShot(kDeferralDelay, this, std::move(step));
}

// ---- menu items

void AppController::setupMenuItems(bool mainWindowShown) {
    for (QAction* item : {_mainMenu->toogleScrollMenuitem(), _mainMenu->saveMenuItem(),
                          _mainMenu->homeMenuItem(), _mainMenu->closeMenuItem()})
        item->setEnabled(mainWindowShown);
    updateFullScreenTitle();
}

void AppController::toggleScrollAction() {
    if (!_editorWindow)
        return;
    Canvas* canvas = _editorWindow->canvas();
    canvas->setScrollEnabled(!canvas->scrollEnabled());
}

void AppController::toggleFullScreenAction() {
    if (QWidget* window = frontWindow())
        window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

void AppController::updateFullScreenTitle() {
    const QWidget* window = frontWindow();
    _mainMenu->setFullScreenTitle(window && window->isFullScreen());
}

bool AppController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && watched == frontWindow())
        updateFullScreenTitle();
    return QObject::eventFilter(watched, event);
}

void AppController::showAboutWindow() {
    AboutWindow::defaultController().showWindow();
}

void AppController::checkForUpdatesButtonPressed() {
    ProductLinks::open(ProductLinks::Updates, frontWindow());
}

} // namespace tessivo

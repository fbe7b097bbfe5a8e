/*
 * Carries out what the menu and the two windows ask for, and decides which window shows. Opening
 * ends in openImageURL, which starts the decoding and leaves a follow-up step in _afterOpen;
 * photoDidLoad receives the result, brings up the editing window, closes the hub and runs that
 * step. There is room for one step, so a newer request replaces the older one's. The question
 * about unsaved work is put by the entry points for the menu, a drop or the desktop, not by
 * openImage or showHomeWindow, so a new caller has to choose the right level.
 */
#include "AppController.h"

#include "AboutWindow.h"
#include "Alert.h"
#include "BundledFiles.h"
#include "Canvas.h"
#include "Document.h"
#include "EditingController.h"
#include "EditorWindow.h"
#include "Filmstrip.h"
#include "FolderPhoto.h"
#include "FolderPhotos.h"
#include "HomeWindow.h"
#include "ImageTypes.h"
#include "KeyboardShortcutsWindow.h"
#include "MainMenu.h"
#include "NeighbourPhotoCache.h"
#include "PhotoExporter.h"
#include "PhotoOpener.h"
#include "PhotoSaver.h"
#include "ProductLinks.h"
#include "RecentPhotos.h"
#include "SavedFolders.h"
#include "Settings.h"
#include "Translations.h"
#include <QtGlobal>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tessivo {

namespace {

// show() alone leaves a visible window where it is in the stack, so raise() lifts it and
// activateWindow() asks for the keyboard focus.
void bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// Neither window is made here: each is created the first time it has to show. The menu is built in
// the initialiser list because connectMenu already reads its actions.
AppController::AppController(Document& document, CutoutRunner& runner, QObject* parent)
    : QObject(parent), _document(document), _runner(runner),
      _mainMenu(std::make_unique<MainMenu>()), _opener(new PhotoOpener(this)),
      _saver(new PhotoSaver(document, this)), _exporter(new PhotoExporter(document, this)) {
    _recentPhotos.reserve(RecentPhotos::kMaximumCount);
    _mainMenu->setFullScreenTitle(false);
    connectMenu();
    // A result with a null image arrives through this signal too, so photoDidLoad has a failure
    // branch of its own.
    connect(_opener, &PhotoOpener::decoded, this, &AppController::photoDidLoad);
    connect(_opener, &PhotoOpener::failed, this, &AppController::imageOpenFailed);
    connect(_saver, &PhotoSaver::saved, this, &AppController::imageSaved);
    connect(_saver, &PhotoSaver::finished, this, &AppController::saveFinished);
    connect(_exporter, &PhotoExporter::exported, this, &AppController::imageExported);
    connect(_exporter, &PhotoExporter::finished, this, &AppController::exportFinished);
}

// A QPointer does not own what it points to, so the hub is deleted by hand; deleting null does
// nothing. In the destructor's body the menu and the samples given to the hub still exist.
AppController::~AppController() {
    delete _homeWindow;
}

// Runs for each new hub, since a closed one is not reused. releaseHomeWindow undoes these
// connections.
void AppController::connectHomeWindow() {
    HomeWindow* home = _homeWindow;
    connect(home, &HomeWindow::openRequested, this, &AppController::openImage);
    connect(home, &HomeWindow::closed, this, &AppController::releaseHomeWindow);
}

// Runs once, when showMainWindow creates the window. Afterwards that window is only hidden and
// shown again, so its connections must not be made a second time.
void AppController::connectEditorWindow() {
    EditorWindow* window = _editorWindow.get();
    window->setSaveQuestion(
        [this](const std::function<void()>& proceed, const std::function<void()>& cancelled) {
            askToSaveThen(proceed, cancelled);
        });
    window->filmstrip()->setSamples(&_samples);
    // No follow-up step is passed, so the folder is not listed again. The lambda is needed because
    // a default argument does not count when a signal is connected to a member function.
    connect(window, &EditorWindow::openRequested, this,
            [this](const QUrl& url) { openImageURL(url); });
    connect(window, &EditorWindow::openPanelRequested, this, [this] { openImage(QString()); });
    connect(window, &EditorWindow::photoDropped, this, &AppController::openOutsideRequest);
    connect(window, &EditorWindow::saveRequested, this, &AppController::saveImage);
    connect(window, &EditorWindow::homeRequested, this, &AppController::goHome);
    // The canvas also turns scrolling on and off itself (a trackpad, a new photo).
    QAction* toggleScroll = _mainMenu->toggleScrollAction();
    // The signal only reports changes, so the present state is copied first. setChecked does not
    // emit triggered, which is what toggleScroll listens to, so menu and canvas do not call each
    // other in a circle.
    toggleScroll->setChecked(window->canvas()->scrollEnabled());
    connect(window->canvas(), &Canvas::scrollEnabledChanged, toggleScroll, &QAction::setChecked);
    // The neighbours held are those of the photo in the folder left.
    connect(window, &EditorWindow::shownFolderDidChange, &_opener->neighbours(),
            &NeighbourPhotoCache::clear);
    // The saver and the exporter were made before there was a window, so they get it here.
    _saver->setEditorWindow(window);
    _exporter->setEditorWindow(window);
}

void AppController::connectMenu() {
    const MainMenu& menu = *_mainMenu;
    connect(menu.openAction(), &QAction::triggered, this, &AppController::openFromMenu);
    connect(menu.saveAction(), &QAction::triggered, this, &AppController::saveImage);
    connect(menu.exportAction(), &QAction::triggered, this, &AppController::exportImage);
    connect(menu.homeAction(), &QAction::triggered, this, &AppController::goHome);
    // As the editing window's close button: back to the hub after the question.
    connect(menu.closeAction(), &QAction::triggered, this, &AppController::goHome);
    // triggered carries the checked state, which toggleScroll takes as its argument; the slots
    // without a parameter ignore it.
    connect(menu.toggleScrollAction(), &QAction::triggered, this, &AppController::toggleScroll);
    connect(menu.fullScreenAction(), &QAction::triggered, this, &AppController::toggleFullScreen);
    connect(menu.aboutAction(), &QAction::triggered, this, &AppController::showAboutWindow);
    connect(menu.keyboardShortcutsAction(), &QAction::triggered, this,
            &AppController::showKeyboardShortcuts);
    connect(menu.checkForUpdatesAction(), &QAction::triggered, this,
            &AppController::checkForUpdates);
    // Quitting asks the application delegate first (it watches the quit request).
    connect(menu.quitAction(), &QAction::triggered, QCoreApplication::instance(),
            &QCoreApplication::quit);
}

// ---- unsaved changes

void AppController::askToSaveThen(const std::function<void()>& proceed,
                                  const std::function<void()>& cancelled) {
    _saver->askToSaveThen(frontWindow(), proceed, cancelled);
}

void AppController::saveThen(std::function<void()> continuation) {
    _saver->saveThen(std::move(continuation));
}

// The question comes before the panel, and the empty path is what makes openImage run the panel.
void AppController::openFromMenu() {
    askToSaveThen([this] { openImage(QString()); });
}

// No cancelled step is given, so Cancel simply leaves the photo on screen.
void AppController::goHome() {
    askToSaveThen([this] { showHomeWindow(); });
}

void AppController::openOutsideRequest(const QUrl& url) {
    // The run goes on until the answer is known: Cancel keeps it, Save waits for it.
    askToSaveThen([this, url] {
        // The photo opens from a timer, so the drop or desktop request that led here has returned
        // by then. The address is captured by value because the reference does not last that long.
        stopCutOut();
        later([this, url] { openNewImageWithURL(url); });
    });
}

// ---- opening

void AppController::openImage(const QString& path) {
    // Guarantees a front window to serve as the parent of the panel and of failure messages.
    ensureWindowShown();
    if (path.isEmpty()) {
        // A cancelled panel leaves the run going.
        const QUrl url = _opener->askForPhoto(frontWindow(), openPanelFolder());
        if (!url.isEmpty()) {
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

// An empty result from photoFor ends the request before the samples are switched off, so a failed
// attempt leaves them as they were.
void AppController::openNewImageWithURL(const QUrl& url) {
    const QUrl photo = _opener->photoFor(url, frontWindow());
    if (photo.isEmpty())
        return;
    _samples.disable();
    openPhotoInFolder(photo);
}

// The step runs from photoDidLoad after showMainWindow, so _editorWindow is set by then even for
// the first photo of a run.
void AppController::openPhotoInFolder(const QUrl& imageURL) {
    openImageURL(imageURL, [this, imageURL] {
        // The photo's folder is what the filmstrip is about to show.
        _editorWindow->showFilmstrip();
        // Zooming waits for the event loop, so that showFilmstrip has returned and pending layout
        // work can give the canvas its size before the photo is fitted to it.
        later([this, imageURL] {
            _editorWindow->canvas()->zoomToFit();
            showFolderOf(imageURL);
        });
    });
}

void AppController::showFolderOf(const QUrl& imageURL) {
    Filmstrip* filmstrip = _editorWindow->filmstrip();
    filmstrip->setIsOpenedFromHome(true);
    // The filmstrip takes a folder, so the file name is cut off: /photos/a.png gives /photos.
    filmstrip->openPath(QUrl::fromLocalFile(QFileInfo(imageURL.toLocalFile()).absolutePath()));
    // Its neighbours are known once the folder is listed.
    decodeNeighboursOf(imageURL);
}

void AppController::openImageURL(const QUrl& url, std::function<void()> afterOpen) {
    // Stored even when empty. Otherwise the step of an overtaken request would run for the photo
    // that replaced it.
    _afterOpen = std::move(afterOpen);
    if (_editorWindow)
        _editorWindow->showBusy(true);
    _opener->decode(url);
}

QUrl AppController::currentURL() const {
    return _editorWindow ? _editorWindow->currentURL() : QUrl();
}

// The step is taken out of _afterOpen before anything else, so it runs at most once, is dropped on
// failure, and may itself start another opening without its successor being lost.
void AppController::photoDidLoad(const QUrl& url, const LoadedImage& loaded) {
    const std::function<void()> afterOpen = std::exchange(_afterOpen, {});
    const QImage& image = loaded.image;
    if (image.isNull()) {
        // Also takes down the busy display that openImageURL put up.
        stopCutOut();
        // A photo that does not open changes nothing: the one on screen stays current.
        if (_editorWindow)
            _editorWindow->photoDidNotOpen();
        _opener->reportFailure(url, loaded.error, frontWindow());
        return;
    }
    // This may clear the cache, so the photo now shown is handed to the cache only afterwards.
    decodeNeighboursOf(url);
    _opener->neighbours().setShownPhoto(url, loaded);
    RecentPhotos::createItemFromImage(image, url.toLocalFile(), _recentPhotos, _samples);
    // The editing window shows before the hub closes: closing the last
    // window would end the application.
    showMainWindow();
    closeHomeWindow();
    _editorWindow->setCurrentURL(url);
    _editorWindow->openImage(image);
    // imageOpened is emitted after the step, but work the step put off with later() is still to
    // come at that point.
    if (afterOpen)
        afterOpen();
    emit imageOpened(url);
}

// With a, b and c in the folder, b gives the list c, a; c gives only b; a folder of one photo
// gives an empty list. When the photo is not in the list, the method waits for the next scan and
// calls itself again.
void AppController::decodeNeighboursOf(const QUrl& url) {
    // At most one wait for a scan is kept, the one for the latest photo. Disconnecting an empty
    // connection does no harm.
    disconnect(_neighboursListed);
    NeighbourPhotoCache& cache = _opener->neighbours();
    const FolderPhotos* folder =
        _editorWindow ? _editorWindow->filmstrip()->folderPhotos() : nullptr;
    // Without a window or a folder the list is empty, so the search ends as it does for a photo
    // that is not listed.
    const QList<FolderPhoto*> files = folder ? folder->imageFiles() : QList<FolderPhoto*>();
    const auto shown = std::find_if(files.begin(), files.end(),
                                    [&](const FolderPhoto* file) { return file->url() == url; });
    if (shown == files.end()) {
        // Another folder, or not listed yet: nothing held is a neighbour any more.
        cache.clear();
        if (folder)
            _neighboursListed =
                connect(folder, &FolderPhotos::fileTreeScanDidFinish, this, [this, url] {
                    // Another photo may have come up while the folder was being scanned; its
                    // neighbours are not to be replaced by those of the old one.
                    if (currentURL() == url)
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
    cache.decodeAhead(neighbours);
}

// A hidden editing window may still have a path, so it counts only while visible. From the hub the
// remembered folder is used.
QString AppController::openPanelFolder() const {
    // Next to the photo being edited; a sample's folder is the installation's.
    if (_editorWindow && _editorWindow->isVisible()) {
        const QString shown = _editorWindow->currentPath();
        if (!shown.isEmpty() && !BundledFiles::isBundledSample(shown))
            return QFileInfo(shown).absolutePath();
    }
    return SavedFolders::remembered(SettingsKeys::LastOpenFolder);
}

// ---- saving

void AppController::saveImage() {
    // The hub is closed only when the editing window is there to remain; otherwise no window would
    // be left.
    if (_editorWindow && _editorWindow->isVisible())
        closeHomeWindow();
    _saver->save();
}

bool AppController::isSaving() const {
    return _saver->isSaving();
}

void AppController::exportImage() {
    if (_editorWindow && _editorWindow->isVisible())
        closeHomeWindow();
    _exporter->exportPhoto();
}

bool AppController::isExporting() const {
    return _exporter->isExporting();
}

NeighbourPhotoCache& AppController::neighbourPhotos() const {
    return _opener->neighbours();
}

// ---- windows

void AppController::showHomeWindow() {
    // A photo still decoding must not take the user back out of the hub.
    _opener->cancel();
    // Cancelling the decoding is not enough: the step waiting for it has to go too.
    _afterOpen = {};
    _opener->neighbours().clear();
    if (!_homeWindow) {
        _homeWindow = new HomeWindow(_samples);
        connectHomeWindow();
        _homeWindow->installEventFilter(this);
        _mainMenu->installMenuBar(_homeWindow);
    }
    // Shown before the editing window hides, so there is a window on screen throughout.
    bringToFront(_homeWindow);
    if (_editorWindow) {
        stopCutOut();
        // Hidden, not destroyed: the next photo uses the same window with its connections.
        _editorWindow->hide();
    }
    // Comes after stopCutOut, so the run is cancelled before its document is emptied.
    _document.reset();
    enableEditorActions(false);
}

void AppController::showMainWindow() {
    if (!_editorWindow) {
        _editorWindow = std::make_unique<EditorWindow>(_document, _runner);
        connectEditorWindow();
        _editorWindow->installEventFilter(this);
        // The available geometry leaves out space the desktop keeps for itself, such as a task
        // bar. Without any screen the window keeps its default size.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            _editorWindow->setGeometry(screen->availableGeometry());
        // Undo and redo belong to the window, so the menu gets them before its bar is installed
        // there.
        _mainMenu->setUndoRedoActions(_editorWindow->undoAction(), _editorWindow->redoAction());
        _mainMenu->installMenuBar(_editorWindow.get());
    }
    bringToFront(_editorWindow.get());
    enableEditorActions(true);
}

// Releasing first cuts the closed signal, so close() does not lead back into releaseHomeWindow.
// The window stays valid for that call because deleteLater acts only once control is back in the
// event loop; the local pointer is needed as the member is null by then.
void AppController::closeHomeWindow() {
    const QPointer<HomeWindow> home = _homeWindow;
    releaseHomeWindow();
    if (home)
        home->close();
}

// Also runs from the hub's own closed signal, while the hub's code is still on the stack, so the
// window is deleted later and not at once. A second call finds null and returns.
void AppController::releaseHomeWindow() {
    if (!_homeWindow)
        return;
    _homeWindow->disconnect(this);
    _homeWindow->removeEventFilter(this);
    _homeWindow->deleteLater();
    _homeWindow = nullptr;
}

HomeWindow* AppController::homeWindow() const {
    return _homeWindow;
}

// A minimised editing window counts as shown, so the hub does not come up over work in progress.
void AppController::ensureWindowShown() {
    if (_homeWindow)
        return;
    if (_editorWindow && (_editorWindow->isMinimized() || _editorWindow->isVisible()))
        return;
    showHomeWindow();
}

// While both windows exist, as during a switch, the hub takes precedence. Null until one of them
// has been made.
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

// With the controller as the timer's context, a step still waiting is dropped when the controller
// is destroyed.
void AppController::later(std::function<void()> step) {
    QTimer::singleShot(PhotoOpener::kDeferralDelay, this, std::move(step));
}

// ---- the menu

void AppController::enableEditorActions(bool mainWindowShown) {
    for (QAction* item :
         {_mainMenu->toggleScrollAction(), _mainMenu->saveAction(), _mainMenu->exportAction(),
          _mainMenu->homeAction(), _mainMenu->closeAction()})
        item->setEnabled(mainWindowShown);
    updateFullScreenTitle();
}

void AppController::toggleScroll(bool checked) {
    if (_editorWindow)
        _editorWindow->canvas()->setScrollEnabled(checked);
}

void AppController::toggleFullScreen() {
    // XOR flips the full-screen bit alone, so a maximised window is maximised again when it leaves
    // full screen. The menu title follows through eventFilter, which also catches changes made by
    // the desktop.
    if (QWidget* window = frontWindow())
        window->setWindowState(window->windowState() ^ Qt::WindowFullScreen);
}

void AppController::updateFullScreenTitle() {
    const QWidget* window = frontWindow();
    _mainMenu->setFullScreenTitle(window && window->isFullScreen());
}

// Both windows are watched, but the title describes only the front one. The event is passed on,
// not consumed.
bool AppController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && watched == frontWindow())
        updateFullScreenTitle();
    return QObject::eventFilter(watched, event);
}

void AppController::showAboutWindow() {
    AboutWindow::defaultController().showWindow();
}

void AppController::showKeyboardShortcuts() {
    // Closing deletes the window and the QPointer turns null by itself, so the next call builds a
    // new one; while it is open, the same window comes forward.
    if (!_keyboardShortcuts) {
        _keyboardShortcuts = new KeyboardShortcutsWindow(frontWindow());
        _keyboardShortcuts->setAttribute(Qt::WA_DeleteOnClose);
    }
    _keyboardShortcuts->show();
    _keyboardShortcuts->raise();
    _keyboardShortcuts->activateWindow();
}

void AppController::checkForUpdates() {
    ProductLinks::open(ProductLinks::Updates, frontWindow());
}

} // namespace tessivo

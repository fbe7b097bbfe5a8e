/*
 * Assembles the editor's main window and routes signals between the document, the canvas, the
 * panels around it and the controller that runs the cut-out. Commands come in from shortcuts or
 * bar buttons and end in the same window methods, which pass them on to the canvas, the document
 * or the montage's own history. A photo enters through openImage(), which stops work on the
 * previous one before it replaces the image and resets the canvas. The busy indicator and the
 * navigator float outside the layouts, so followResize() places them again whenever the canvas
 * changes size.
 */
#include "EditorWindow.h"

#include "BeforeAfter.h"
#include "BundledImages.h"
#include "BusyIndicator.h"
#include "Canvas.h"
#include "CanvasHint.h"
#include "CanvasImageLayer.h"
#include "CanvasOverlay.h"
#include "CutoutEngine.h"
#include "CutoutSection.h"
#include "Document.h"
#include "EditingController.h"
#include "Filmstrip.h"
#include "HistoryBar.h"
#include "ImageOpenCV.h"
#include "MontageHistory.h"
#include "MontageSection.h"
#include "MontageTool.h"
#include "NavigatorPanel.h"
#include "NavigatorThumbnail.h"
#include "PhotoStepping.h"
#include "Settings.h"
#include "Shortcuts.h"
#include "StrokeLayer.h"
#include "ToolPanel.h"
#include "ZoomBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include <utility>

namespace tessivo {

namespace {

constexpr int kHistoryBarHeight = 40;
constexpr int kBottomBarHeight = 30;
// A transparent image of this size stands in until a photo is opened, so the canvas and the
// document have an image from the start.
constexpr QSize kEmptyDocumentSize(10, 10);
constexpr int kActivityMargin = 16;
// The navigator's distance from the canvas's top right corner.
constexpr int kNavigatorMargin = 10;
constexpr QSize kFilmstripButtonIconSize(16, 16);

// The object name is what the style sheet in setupRegions() selects by, so renaming a region there
// means changing its selector too.
QWidget* region(const char* name, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// `region` shows only `content`, edge to edge.
void fill(QWidget* region, QWidget* content) {
    auto* layout = new QVBoxLayout(region);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

// Returns the layout it was given, so that it can be created, stripped of its margins and kept in
// one expression.
QBoxLayout* tightLayout(QBoxLayout* layout) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// The order of the steps matters. The controller needs the canvas from setupRegions(), the actions
// need the canvas and the zoom bar, and setupPanels() reads the state of the undo and redo
// actions. The lambdas connected in followDocument() use _toolPanel, which is made later, so no
// document signal may arrive before setupPanels() has run. openImage() touches all of these and
// comes last.
EditorWindow::EditorWindow(Document& document, CutoutRunner& runner, QWidget* parent)
    : QMainWindow(parent), _document(document) {
    updateWindowTitle();
    setWindowIcon(bundledIcon(QStringLiteral("tessivo")));
    setupRegions();
    // Before the window's own connections: the runner drops a stale result
    // before the panels react to the same change.
    _editing = new EditingController(document, runner, *_canvas, this);
    setupActions();
    followDocument();
    followEditing();
    setupPanels();
    connectPanels();
    // The window always holds a document image, even before a photo is opened.
    QImage empty(kEmptyDocumentSize, QImage::Format_RGBA8888_Premultiplied);
    empty.fill(Qt::transparent);
    openImage(empty);
    followResize();
}

// The controller is a child of this window, but its destructor disconnects from the runner and
// cancels the run, which has to happen while the widgets still exist. Deleting it here also takes
// it off the list of children, so it is not deleted a second time.
EditorWindow::~EditorWindow() {
    // Focus leaves a side-panel field while the widgets below tear down, and
    // the field would commit its value to this half-destroyed window.
    if (_toolPanel)
        _toolPanel->detachWindow();
    // The runner's results must not reach the widgets as they go.
    delete _editing;
}

// Nests three layouts: the view stacks the top region over the filmstrip, the top region puts the
// tool panel beside the main region, and the main region stacks the history bar, the canvas and
// the zoom bar. The side regions have fixed sizes and the stretch factors give the rest to the
// canvas.
void EditorWindow::setupRegions() {
    _view = region("view", this);
    setCentralWidget(_view);
    auto* column = tightLayout(new QVBoxLayout(_view));
    _topRegion = region("topPanelContainerView", _view);
    _filmstripRegion = region("filmstripContainer", _view);
    _filmstripRegion->setFixedHeight(kFilmstripHeight);
    column->addWidget(_topRegion, 1);
    column->addWidget(_filmstripRegion);

    auto* row = tightLayout(new QHBoxLayout(_topRegion));
    _toolPanelRegion = region("toolPanelContainer", _topRegion);
    _toolPanelRegion->setFixedWidth(ToolPanel::kPanelWidth);
    _mainRegion = region("mainPanelContainerView", _topRegion);
    row->addWidget(_toolPanelRegion);
    row->addWidget(_mainRegion, 1);

    auto* main = tightLayout(new QVBoxLayout(_mainRegion));
    _historyBarRegion = region("historyBarContainer", _mainRegion);
    _historyBarRegion->setFixedHeight(kHistoryBarHeight);
    _canvas = new Canvas(_document, _mainRegion);
    _canvasHint = new CanvasHint(_canvas);
    _zoomBarRegion = region("zoomBarContainer", _mainRegion);
    _zoomBarRegion->setFixedHeight(kBottomBarHeight);
    main->addWidget(_historyBarRegion);
    main->addWidget(_canvas, 1);
    main->addWidget(_zoomBarRegion);

    // The navigator floats over the canvas and opens on request.
    _navigatorRegion = region("panZoomContainerView", _mainRegion);
    // It belongs to no layout and would otherwise appear together with the window. The explicit
    // hide also makes isHidden() true from the start, which toggleNavigator() relies on.
    _navigatorRegion->hide();
    _navigator = new NavigatorPanel(*_canvas, _navigatorRegion);
    fill(_navigatorRegion, _navigator);
    _zoomBar = new ZoomBar();
    fill(_zoomBarRegion, _zoomBar);

    _view->setStyleSheet(QStringLiteral(
        "#view, #topPanelContainerView { background: #262626; }"
        "#historyBarContainer, #zoomBarContainer { background: #303030; }"
        "#filmstripContainer { background: #2b2b2b; }"
        "#panZoomContainerView { background: #666666; border: 1px solid #cccccc; }"));
}

void EditorWindow::setupPanels() {
    _toolPanel = new ToolPanel(this);
    fill(_toolPanelRegion, _toolPanel);
    // The panel starts from what the engine holds; neither setter emits, so nothing is sent back
    // to the engine or run again.
    _toolPanel->cutoutSection()->setEdgeBlur(_editing->engine()->edgeBlurRadius());
    _toolPanel->cutoutSection()->setQuality(_editing->engine()->firstPassQuality());
    _filmstrip = new Filmstrip(*this);
    fill(_filmstripRegion, _filmstrip);
    setupFilmstripButtons();
    _historyBar = new HistoryBar();
    fill(_historyBarRegion, _historyBar);
    // Copies the present state once, since the connection made in connectPanels() only reports
    // later changes of the actions.
    _historyBar->undoButton()->setEnabled(_undoAction->isEnabled());
    _historyBar->redoButton()->setEnabled(_redoAction->isEnabled());
    // Takes its button from the history bar, so the bar has to exist first; in the same way the
    // stepping below needs the filmstrip.
    _beforeAfter = new BeforeAfter(*this, *_canvas, *_historyBar->beforeAfterButton());
    _stepping = new PhotoStepping(*this, *_filmstrip);
}

// Runs before the tool panel and the history bar exist. The setup steps may use the canvas and the
// zoom bar directly, but reach the tool panel only from handlers that fire later.
void EditorWindow::setupActions() {
    setupHistoryActions();
    setupPanelActions();
    setupCropKeys();
}

void EditorWindow::setupHistoryActions() {
    _undoAction = new QAction(this);
    _undoAction->setShortcuts(Shortcuts::keys(Shortcut::Undo));
    _redoAction = new QAction(this);
    _redoAction->setShortcuts(Shortcuts::keys(Shortcut::Redo));
    connect(_undoAction, &QAction::triggered, this, &EditorWindow::undo);
    connect(_redoAction, &QAction::triggered, this, &EditorWindow::redo);
    // An action with no menu or button needs a widget to belong to; without this its shortcut
    // would not fire.
    addAction(_undoAction);
    addAction(_redoAction);
    connect(&_document, &Document::canUndoChanged, this, &EditorWindow::updateHistoryActions);
    connect(&_document, &Document::canRedoChanged, this, &EditorWindow::updateHistoryActions);
    connect(_canvas->montageTool()->history(), &MontageHistory::changed, this,
            &EditorWindow::updateHistoryActions);
    // A change of mode swaps the history that undo and redo act on, so the enabled state has to be
    // worked out again even though neither history changed.
    connect(_canvas, &Canvas::modeChanged, this, &EditorWindow::updateHistoryActions);
    updateHistoryActions();
}

// The montage keeps its own history of arrangements. In montage mode undo goes there and leaves
// the photo's strokes alone; redo() and updateHistoryActions() make the same choice and must stay
// in step with it.
void EditorWindow::undo() {
    if (_canvas->mode() == Canvas::MontageMode)
        _canvas->montageTool()->undo();
    else
        _document.undoAction();
}

void EditorWindow::redo() {
    if (_canvas->mode() == Canvas::MontageMode)
        _canvas->montageTool()->redo();
    else
        _document.redoAction();
}

void EditorWindow::updateHistoryActions() {
    const bool montage = _canvas->mode() == Canvas::MontageMode;
    MontageHistory* arrangement = _canvas->montageTool()->history();
    _undoAction->setEnabled(montage ? arrangement->canUndo() : _document.canUndo());
    _redoAction->setEnabled(montage ? arrangement->canRedo() : _document.canRedo());
}

// Enter crops as the Crop button does and Escape leaves crop mode with the
// photo as it was. Only in crop mode, so that fields elsewhere keep their keys.
void EditorWindow::setupCropKeys() {
    auto* commit = new QAction(this);
    commit->setShortcuts(Shortcuts::keys(Shortcut::Crop));
    connect(commit, &QAction::triggered, _canvas, &Canvas::crop);
    auto* leave = new QAction(this);
    leave->setShortcuts(Shortcuts::keys(Shortcut::LeaveCrop));
    // Leaving goes through the tool panel and not straight to the canvas, so the section on show
    // and the mode change together.
    connect(leave, &QAction::triggered, this, [this] { _toolPanel->showCutoutSection(); });
    for (QAction* action : {commit, leave}) {
        // Off until modeChanged reports crop mode, which leaves Enter and Escape to whichever
        // widget has the focus.
        action->setEnabled(false);
        addAction(action);
    }
    connect(_canvas, &Canvas::modeChanged, this, [commit, leave](int32_t mode) {
        for (QAction* action : {commit, leave})
            action->setEnabled(mode == Canvas::CropMode);
    });
}

// The button's tooltip names the key.
void EditorWindow::setupPanelActions() {
    using Window = EditorWindow;
    using Bar = ZoomBar;
    // Ties one command to both its zoom bar button and its key, then writes the key into that
    // button's tooltip. The member pointers name the window's command, the bar's signal and the
    // getter for the button, so a new command takes one more line below.
    auto add = [this](Shortcut shortcut, void (Window::*command)(), void (Bar::*clicked)(),
                      QToolButton* (Bar::*button)() const) {
        connect(_zoomBar, clicked, this, command);
        auto* action = new QAction(this);
        action->setShortcuts(Shortcuts::keys(shortcut));
        connect(action, &QAction::triggered, this, command);
        addAction(action);
        QToolButton* shown = (_zoomBar->*button)();
        shown->setToolTip(Shortcuts::withKey(shown->toolTip(), shortcut));
    };
    add(Shortcut::ZoomToFit, &Window::zoomToFit, &Bar::zoomFitClicked, &Bar::zoomFitButton);
    add(Shortcut::ZoomToActualSize, &Window::zoomToActualSize, &Bar::originalSizeClicked,
        &Bar::originalSizeButton);
    add(Shortcut::ZoomIn, &Window::zoomIn, &Bar::zoomInClicked, &Bar::zoomInButton);
    add(Shortcut::ZoomOut, &Window::zoomOut, &Bar::zoomOutClicked, &Bar::zoomOutButton);
    add(Shortcut::Navigator, &Window::toggleNavigator, &Bar::navigatorClicked,
        &Bar::panAndZoomButton);
    add(Shortcut::ToolPanel, &Window::toggleToolPanel, &Bar::toolPanelToggleClicked,
        &Bar::showHideToolPanelButton);
    add(Shortcut::Filmstrip, &Window::toggleFilmstrip, &Bar::filmstripToggleClicked,
        &Bar::showHideFilmstripButton);
}

void EditorWindow::followDocument() {
    // The controller connected to this signal earlier and slots run in the order of connection, so
    // the old result is already dropped when the panel changes section.
    connect(&_document, &Document::historyWillStep, this, [this] {
        hideNavigator();
        _toolPanel->showCutoutSection();
    });
    connect(&_document, &Document::cropWillApply, this,
            [this] { _toolPanel->showCutoutSection(); });
    connect(&_document, &Document::shouldSaveChanged, this, &EditorWindow::setWindowModified);
    // The signal also comes when strokes go away, so the hint is dismissed only once at least one
    // stroke exists.
    connect(&_document, &Document::strokesChanged, this, [this] {
        if (!_document.strokes().empty())
            _canvasHint->dismiss();
    });
}

void EditorWindow::followEditing() {
    connect(_editing, &EditingController::busyStarted, this,
            [this](const QString& label) { showBusy(false, label); });
    connect(_editing, &EditingController::busyProgress, this,
            [this](const QString& label, int done, int total) {
                // Progress changes the text of an indicator already on show and never brings one
                // up, so a late report after hideBusy() has no effect.
                if (_busyIndicator && _busyIndicator->isVisible())
                    _busyIndicator->setStatus(label, done, total);
            });
    connect(_editing, &EditingController::busyEnded, this, &EditorWindow::hideBusy);
}

void EditorWindow::connectPanels() {
    connect(_canvas, &Canvas::zoomPercentageChanged, _zoomBar, &ZoomBar::setZoomPercentage);
    connect(_canvas, &Canvas::hideNavigatorRequested, this, &EditorWindow::hideNavigator);
    connect(_canvas, &Canvas::busyRequested, this,
            [this](bool blockInterface) { showBusy(blockInterface); });
    connect(_canvas->eventView(), &PhotoDropArea::photoDropped, this, &EditorWindow::photoDropped);
    connect(_canvas->strokeLayer(), &StrokeLayer::canEraseChanged, _toolPanel->cutoutSection(),
            &CutoutSection::setEraserEnabled);
    connect(_toolPanel->montageSection(), &MontageSection::saveMontagePressed, this,
            &EditorWindow::saveRequested);

    // The top bar's Undo and Redo are the window's own commands.
    for (auto [action, button] : {std::pair(_undoAction, _historyBar->undoButton()),
                                  std::pair(_redoAction, _historyBar->redoButton())}) {
        // An action's changed signal covers its enabled state, so updateHistoryActions() need not
        // know about the buttons.
        connect(action, &QAction::changed, button,
                [action, button] { button->setEnabled(action->isEnabled()); });
    }
    // The button triggers the action instead of calling undo(), so the key and the button take one
    // path.
    connect(_historyBar, &HistoryBar::undoRequested, _undoAction, &QAction::trigger);
    connect(_historyBar, &HistoryBar::redoRequested, _redoAction, &QAction::trigger);
    connect(_historyBar, &HistoryBar::saveRequested, this, &EditorWindow::saveRequested);
    // The montage shows its backdrop: there is no before to compare with.
    connect(_canvas, &Canvas::modeChanged, _beforeAfter,
            [this](int32_t mode) { _beforeAfter->setAvailable(mode != Canvas::MontageMode); });
    // Save writes the montage in montage mode, the cut-out elsewhere.
    connect(_canvas, &Canvas::modeChanged, _historyBar, [this](int32_t mode) {
        _historyBar->saveButton()->setToolTip(Shortcuts::withKey(
            qtTrId(mode == Canvas::MontageMode ? "Save_Montage_Tooltip" : "Save_Tooltip"),
            Shortcut::Save));
    });

    // The stepping buttons follow the folder before anyone hears of it.
    connect(_filmstrip, &Filmstrip::folderChanged, this, &EditorWindow::shownFolderDidChange);
    connect(_filmstrip, &Filmstrip::openRequested, this, &EditorWindow::openRequested);
    connect(_filmstrip, &Filmstrip::openPanelRequested, this, &EditorWindow::openPanelRequested);
    connect(_stepping, &PhotoStepping::openRequested, this, &EditorWindow::openRequested);
}

// The pressed image is the accent's "yb_" one.
void EditorWindow::setupFilmstripButtons() {
    const struct {
        QToolButton* button;
        const char* name;
    } buttons[] = {{_filmstrip->previousImageButton(), "image_skip_folder"},
                   {_filmstrip->nextImageButton(), "image_end_folder"},
                   {_filmstrip->browseButton(), "Browse"}};
    for (const auto& [button, name] : buttons) {
        // The two image names differ in case: "Browse" gives "Browse_normal" for the button at
        // rest and "yb_browse" for the pressed one.
        const QString image = QLatin1String(name);
        button->setIcon(buttonIcon(image + QStringLiteral("_normal"),
                                   QStringLiteral("yb_") + image.toLower(),
                                   kFilmstripButtonIconSize));
        button->setIconSize(kFilmstripButtonIconSize);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

// ---- photos

void EditorWindow::askToSaveChangesThen(const std::function<void()>& proceed,
                                        const std::function<void()>& cancelled) {
    // With no save question installed the action goes ahead at once. Otherwise the question
    // receives both callbacks and decides which one to call.
    if (_saveQuestion)
        _saveQuestion(proceed, cancelled);
    else
        proceed();
}

// The address is stored before the title and the filmstrip are refreshed, because the title is
// built from the current path. openImage() does not touch it, so whoever opens a photo sets both.
void EditorWindow::setCurrentURL(const QUrl& url) {
    _currentURL = url;
    updateWindowTitle();
    _filmstrip->markCurrentPhoto();
}

// The current address is not changed here, so marking again puts the filmstrip back on the photo
// that is still open.
void EditorWindow::photoDidNotOpen() {
    _stepping->photoDidNotOpen();
    _filmstrip->markCurrentPhoto();
}

void EditorWindow::updateWindowTitle() {
    // "[*]" is where Qt shows the unsaved-work marker.
    const QString name = QFileInfo(currentPath()).fileName();
    // For "beach.jpg" the title reads the file name, the marker and then the application's name;
    // with no file it is the application's name and the marker. Both names are passed to one arg()
    // call, so a "%2" inside a file name is not taken for a placeholder.
    const QString application = QCoreApplication::applicationName();
    setWindowTitle(name.isEmpty() ? application + QStringLiteral("[*]")
                                  : QStringLiteral("%1[*] \u2014 %2").arg(name, application));
}

void EditorWindow::openImage(const QImage& image) {
    _stepping->photoDidOpen();
    // Stops the old run before the image changes, so that its result cannot land on the new photo.
    // A cancel does not emit busyEnded(), hence the hideBusy() that follows.
    _editing->cancel();
    hideBusy();
    _canvas->reset();
    _beforeAfter->reset();
    const QImage photo = pixelSizeImage(image);
    // The document and the canvas receive the same converted image, so strokes painted on one
    // match the pixels of the other.
    _document.setOriginalImage(photo);
    _toolPanel->showCutoutSection();
    startFromNewPhotoSettings();
    _canvas->setMode(Canvas::BrushMode);
    _canvas->setImage(photo);
    // Called again because signals raised by the steps above, such as Canvas::busyRequested, can
    // bring the indicator back.
    hideBusy();
    _canvasHint->photoDidOpen();
}

// A setting chosen in Options since the last photo opened takes over from the
// side panel's; the others carry over from photo to photo as they were.
void EditorWindow::startFromNewPhotoSettings() {
    CutoutEngine* engine = _editing->engine();
    CutoutSection* section = _toolPanel->cutoutSection();
    // Compares the stored setting with the one applied last, not with what the panel shows. If
    // Options say 1 and the user moved the slider to 2, the next photo keeps 2 until the option
    // itself changes. The first photo finds an empty entry, which differs from a stored value, so
    // the setting is applied then.
    const auto changed = [this](const SettingsKeys::Key& key, QVariant* value) {
        *value = Settings::value(key);
        QVariant& applied = _appliedNewPhotoSettings[key.name];
        const bool differs = applied != *value;
        applied = *value;
        return differs;
    };
    QVariant value;
    if (changed(SettingsKeys::NewPhotoQuality, &value)) {
        // Engine and panel are set separately: the panel's setter emits nothing, so the engine
        // would not hear of the value through it.
        engine->setFirstPassQuality(value.toDouble());
        section->setQuality(value.toDouble());
    }
    if (changed(SettingsKeys::NewPhotoEdgeBlur, &value)) {
        engine->setEdgeBlurRadius(value.toDouble());
        section->setEdgeBlur(value.toDouble());
    }
    // The panel's checkbox writes this same key. After a toggle the next photo therefore counts it
    // as changed and applies the value that is already in use.
    if (changed(SettingsKeys::CleanEdgeColours, &value)) {
        engine->setCleansEdgeColours(value.toBool());
        section->setCleansEdgeColours(value.toBool());
    }
    if (changed(SettingsKeys::NewPhotoBrushShare, &value))
        section->setBrushShare(value.toDouble());
}

// ---- busy indicator and layout

BusyIndicator* EditorWindow::busyIndicator() const {
    // Made on first use as a child of the window's view, which owns it.
    if (!_busyIndicator) {
        // Parented to the view and not to the canvas, so that it can cover the panels as well when
        // it blocks the interface.
        _busyIndicator = new BusyIndicator(_view);
        _busyIndicator->hide();
    }
    return _busyIndicator;
}

void EditorWindow::showBusy(bool blockInterface, const QString& label) {
    BusyIndicator* indicator = busyIndicator();
    indicator->setInteractionEnabled(blockInterface);
    indicator->setStatus(label);
    indicator->startAnimation();
    // Placed last, because the position depends on the blocking flag set above: the whole view
    // when blocking, a badge in the corner when not.
    placeBusyIndicator();
}

// Blocking, the indicator covers the window; otherwise its badge sits in the
// canvas's lower right corner, off the subject the user is looking at and
// clear of the zoom bar below the canvas.
void EditorWindow::placeBusyIndicator() {
    BusyIndicator* indicator = _busyIndicator;
    if (!indicator)
        return;
    if (indicator->interactionEnabled()) {
        indicator->setGeometry(_view->rect());
    } else {
        // The canvas sits two regions deep, so its corner is mapped into the view's coordinates,
        // in which the indicator is positioned. The badge's own size and a gap of 16 are then
        // taken off to get its top left corner.
        const QPoint corner = _canvas->mapTo(_view, _canvas->rect().bottomRight());
        const QSize badge = BusyIndicator::kBadgeSize;
        indicator->setGeometry(QRect(corner - QPoint(badge.width(), badge.height()) -
                                         QPoint(kActivityMargin, kActivityMargin),
                                     badge));
    }
    indicator->raise();
}

void EditorWindow::hideBusy() {
    // Does nothing when no indicator was made or it is already hidden, so callers may end work
    // that never showed one.
    if (!_busyIndicator || _busyIndicator->isHidden())
        return;
    _busyIndicator->dismiss();
    // The canvas under the box paints opaquely; ask for it explicitly so the
    // box never lingers on screen after the work is done.
    _view->update(_busyIndicator->geometry());
}

// The canvas adapts first, since the navigator's picture and both floating positions depend on its
// size. Other code calls this after a panel opens or closes, when the window itself gets no resize
// event.
void EditorWindow::followResize() {
    _canvas->viewportResized();
    if (!_navigatorRegion->isHidden()) {
        placeNavigator();
        _navigator->navigatorThumbnail()->refresh();
    }
    placeBusyIndicator();
}

void EditorWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    followResize();
}

void EditorWindow::mousePressEvent(QMouseEvent* event) {
    // A click beside the canvas and the panels closes the navigator too.
    hideNavigator();
    QMainWindow::mousePressEvent(event);
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // The user's close button leads back to the home hub; closes that come
    // from quitting go through.
    if (!event->spontaneous()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // A close from the window system is refused and the window stays open; whoever listens to
    // homeRequested() decides what follows.
    event->ignore();
    emit homeRequested();
}

// ---- zoom, panels and navigator

void EditorWindow::zoomCanvas(void (Canvas::*zoom)()) {
    (_canvas->*zoom)();
    // The map is refreshed only while it shows; opening the navigator refreshes it anyway.
    if (!_navigatorRegion->isHidden())
        _navigator->navigatorThumbnail()->refresh();
}

void EditorWindow::zoomIn() {
    zoomCanvas(&Canvas::zoomIn);
}

void EditorWindow::zoomOut() {
    zoomCanvas(&Canvas::zoomOut);
}

void EditorWindow::zoomToActualSize() {
    zoomCanvas(&Canvas::zoomToActualSize);
}

void EditorWindow::zoomToFit() {
    zoomCanvas(&Canvas::zoomToFit);
}

void EditorWindow::toggleNavigator() {
    if (_navigatorRegion->isHidden()) {
        // Size, position and picture are settled before the region is shown, so it does not appear
        // in its old place first. It is raised afterwards because it overlaps the canvas.
        setNavigatorConstraintsForImage(*_canvas->imageView());
        _navigator->navigatorThumbnail()->refresh();
        _navigatorRegion->show();
        _navigatorRegion->raise();
    } else {
        _navigatorRegion->hide();
    }
    navigatorShownChanged();
}

// Has to be called after each change of the region's visibility, so that the zoom bar's button and
// the canvas agree with it. It reads isHidden(), which tells the region's own state even while the
// window is not on screen.
void EditorWindow::navigatorShownChanged() {
    const bool shown = !_navigatorRegion->isHidden();
    _zoomBar->setNavigatorOpen(shown);
    _canvas->setNavigatorShown(shown);
}

void EditorWindow::setNavigatorConstraintsForImage(const CanvasImageLayer& image) {
    NavigatorThumbnail& map = *_navigator->navigatorThumbnail();
    map.setImage(image);
    // The region takes the thumbnail's size plus the panel's margins, so its shape follows the
    // photo. The position is worked out after that, because it depends on the new width.
    const QSize thumbnail = map.thumbnailSize().toSize();
    _navigatorRegion->setFixedSize(thumbnail.width() + NavigatorPanel::kHorizontalMargin,
                                   thumbnail.height() + NavigatorPanel::kVerticalMargin);
    placeNavigator();
}

void EditorWindow::placeNavigator() {
    // The canvas and the navigator share one parent, so pos() needs no mapping. QRect::right() is
    // the last pixel inside, hence the 1: a canvas at 0 that is 900 wide ends at 900, and a 200
    // wide navigator goes to 690.
    const QRect canvas(_canvas->pos(), _canvas->size());
    _navigatorRegion->move(canvas.right() + 1 - _navigatorRegion->width() - kNavigatorMargin,
                           canvas.top() + kNavigatorMargin);
}

void EditorWindow::hideNavigator() {
    if (_navigatorRegion->isHidden())
        return;
    _navigatorRegion->hide();
    navigatorShownChanged();
}

void EditorWindow::toggleToolPanel() {
    const bool shown = !_toolPanelRegion->isHidden();
    _toolPanelRegion->setVisible(!shown);
    // The width has to go back to the panel's own when it is shown, because hiding it fixed the
    // width at 0.
    _toolPanelRegion->setFixedWidth(shown ? 0 : ToolPanel::kPanelWidth);
    _zoomBar->setToolPanelShown(!shown);
    // Qt would activate the layouts only on a later event, and followResize() would then work from
    // the canvas's old size.
    layOutNow();
    followResize();
}

void EditorWindow::toggleFilmstrip() {
    if (_filmstripRegion->isHidden())
        showFilmstrip();
    else
        hideFilmstrip();
}

void EditorWindow::showFilmstrip() {
    if (!_filmstripRegion->isHidden())
        return;
    _filmstripRegion->show();
    _filmstripRegion->setFixedHeight(kFilmstripHeight);
    _zoomBar->setFilmstripShown(true);
    // Brought up to date on opening, before the layout is settled, so the strip appears with its
    // buttons in the right state.
    _filmstrip->updatePhotoButtons();
    layOutNow();
    followResize();
}

void EditorWindow::hideFilmstrip() {
    if (_filmstripRegion->isHidden())
        return;
    _filmstripRegion->hide();
    // A fixed height of 0 goes with the hiding; showFilmstrip() sets kFilmstripHeight again, and
    // the two must stay a pair.
    _filmstripRegion->setFixedHeight(0);
    _zoomBar->setFilmstripShown(false);
    layOutNow();
    followResize();
}

void EditorWindow::layOutNow() {
    // Goes from the outside in: each layout hands its children their new sizes, which the next one
    // needs before it can divide its own space.
    for (QWidget* region : {_view, _topRegion, _mainRegion})
        region->layout()->activate();
}

} // namespace tessivo

#include "EditorWindow.h"

#include "Alert.h"
#include "BundledImages.h"
#include "BusyIndicator.h"
#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "CanvasOverlay.h"
#include "CutoutEngine.h"
#include "CutoutSection.h"
#include "Document.h"
#include "Filmstrip.h"
#include "FolderPhoto.h"
#include "FolderPhotos.h"
#include "HistoryBar.h"
#include "ImageOpenCV.h"
#include "MontageSection.h"
#include "NavigatorPanel.h"
#include "NavigatorThumbnail.h"
#include "StepPreviewCard.h"
#include "StrokeLayer.h"
#include "ToolPanel.h"
#include "Translations.h"
#include "ZoomBar.h"
#include <QtGlobal>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tessivo {

namespace {

constexpr int kHistoryBarHeight = 40;
constexpr int kBottomBarHeight = 30;
constexpr QSize kEmptyDocumentSize(10, 10);
constexpr int kActivityMargin = 16;
// The navigator's distance from the canvas's top right corner.
constexpr int kPanZoomMargin = 10;
const QColor kZoomLabelColor = Qt::white;
constexpr QSize kImageButtonIconSize(16, 16);

QWidget* region(const char* name, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

EditorWindow::EditorWindow(Document& document, CutoutRunner& runner, QWidget* parent)
    : EditorWindow(document, runner, parent, DeferLoad{}) {
    awakeFromNib();
}

EditorWindow::EditorWindow(Document& document, CutoutRunner& runner, QWidget* parent, DeferLoad)
    : QMainWindow(parent), _document(document), _runner(runner) {
}

EditorWindow::~EditorWindow() {
    // The runner outlives this window: its results must not reach it any more.
    _runner.cancel();
    disconnect(&_runner, nullptr, this, nullptr);
    // Focus leaves a side-panel field while the widgets below tear down, and
    // the field would commit its value to this half-destroyed window.
    if (_toolPanel)
        _toolPanel->detachWindow();
}

void EditorWindow::awakeFromNib() {
    if (_awake)
        return;
    _awake = true;
    updateWindowTitle();
    setWindowIcon(bundledIcon(QStringLiteral("tessivo")));
    setupUi();
    followDocument();
    followRunner();
    load();
}

void EditorWindow::setupUi() {
    _view = region("view", this);
    setCentralWidget(_view);
    auto* column = new QVBoxLayout(_view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _topPanelContainerView = region("topPanelContainerView", _view);
    _filmstripContainer = region("filmstripContainer", _view);
    _filmstripContainer->setFixedHeight(kFilmstripHeight);
    column->addWidget(_topPanelContainerView, 1);
    column->addWidget(_filmstripContainer);

    auto* row = new QHBoxLayout(_topPanelContainerView);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _toolPanelContainer = region("toolPanelContainer", _topPanelContainerView);
    _toolPanelContainer->setFixedWidth(ToolPanel::kPanelWidth);
    _mainPanelContainerView = region("mainPanelContainerView", _topPanelContainerView);
    row->addWidget(_toolPanelContainer);
    row->addWidget(_mainPanelContainerView, 1);

    auto* main = new QVBoxLayout(_mainPanelContainerView);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    _historyBarContainer = region("historyBarContainer", _mainPanelContainerView);
    _historyBarContainer->setFixedHeight(kHistoryBarHeight);
    _canvas = new Canvas(_document, _mainPanelContainerView);
    _zoomBarContainer = region("zoomBarContainer", _mainPanelContainerView);
    _zoomBarContainer->setFixedHeight(kBottomBarHeight);
    main->addWidget(_historyBarContainer);
    main->addWidget(_canvas, 1);
    main->addWidget(_zoomBarContainer);

    // The navigator floats over the canvas and opens on request.
    _panZoomContainerView = region("panZoomContainerView", _mainPanelContainerView);
    _panZoomContainerView->hide();
    _navigator = new NavigatorPanel(*_canvas, _panZoomContainerView);
    auto* panZoomLayout = new QVBoxLayout(_panZoomContainerView);
    panZoomLayout->setContentsMargins(0, 0, 0, 0);
    panZoomLayout->addWidget(_navigator);
    setupBottomBar();

    _view->setStyleSheet(QStringLiteral(
        "#view, #topPanelContainerView { background: #262626; }"
        "#historyBarContainer, #zoomBarContainer { background: #303030; }"
        "#filmstripContainer { background: #2b2b2b; }"
        "#panZoomContainerView { background: #666666; border: 1px solid #cccccc; }"));
    setupActions();
}

void EditorWindow::setupActions() {
    _undoAction = _document.createUndoAction(this);
    _undoAction->setShortcut(QKeySequence::Undo);
    _redoAction = _document.createRedoAction(this);
    _redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    addAction(_undoAction);
    addAction(_redoAction);

    setupPanelActions();
}

// The bottom bar's commands, each from its button and on a key; the button's
// tooltip names the key.
void EditorWindow::setupPanelActions() {
    using Window = EditorWindow;
    using Bar = ZoomBar;
    auto add = [this](const QList<QKeySequence>& keys, void (Window::*command)(),
                      void (Bar::*clicked)(), QToolButton* (Bar::*button)() const) {
        connect(_zoomBar, clicked, this, command);
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
        QToolButton* shown = (_zoomBar->*button)();
        shown->setToolTip(QStringLiteral("%1 (%2)").arg(
            shown->toolTip(), keys.first().toString(QKeySequence::NativeText)));
    };
    add({QKeySequence(Qt::CTRL | Qt::Key_0)}, &Window::zoomFitButtonPressed, &Bar::zoomFitClicked,
        &Bar::zoomFitButton);
    add({QKeySequence(Qt::CTRL | Qt::Key_1)}, &Window::originalSizeButtonPressed,
        &Bar::originalSizeClicked, &Bar::originalSizeButton);
    add({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        &Window::zoomInButtonPressed, &Bar::zoomInClicked, &Bar::zoomInButton);
    add({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &Window::zoomOutButtonPressed,
        &Bar::zoomOutClicked, &Bar::zoomOutButton);
    add({QKeySequence(Qt::Key_N)}, &Window::panZoomButtonPressed, &Bar::navigatorClicked,
        &Bar::panAndZoomButton);
    add({QKeySequence(Qt::Key_F7)}, &Window::showHideToolPanelButtonPressed,
        &Bar::toolPanelToggleClicked, &Bar::showHideToolPanelButton);
    add({QKeySequence(Qt::Key_F6)}, &Window::showHideFilmstripButtonPressed,
        &Bar::filmstripToggleClicked, &Bar::showHideFilmstripButton);
}

ToolPanel* EditorWindow::makeToolPanel() {
    return new ToolPanel(this);
}

Filmstrip* EditorWindow::makeFilmstrip() {
    return new Filmstrip(*this);
}

void EditorWindow::followDocument() {
    connect(&_document, &Document::grabcutNeeded, this, &EditorWindow::startGrabcut);
    connect(&_document, &Document::operationShouldCancel, this, [this] {
        cancel();
        hideActivity();
    });
    connect(&_document, &Document::historyWillStep, this, [this] {
        // The photo under the last result changes, or its strokes do.
        _runner.discardResult();
        hideNavigator();
        showCutOutView();
    });
    connect(&_document, &Document::cropWillApply, this, [this] {
        // Only a finished result is cropped with the photo; anything else is
        // cut out again.
        if (!_document.hasFinishedCutout())
            _runner.discardResult();
        showCutOutView();
    });
    connect(&_document, &Document::finishedResultCropped, this, [this](const QRectF& rect) {
        // The runner counts rows from the bottom of the result it crops.
        const double height = _document.cropRect(_document.cropIndex() - 1).height();
        _runner.cropResult(QRectF(rect.x(), height - rect.bottom(), rect.width(), rect.height()));
    });
    connect(&_document, &Document::shouldSaveChanged, this, &EditorWindow::setWindowModified);
}

void EditorWindow::load() {
    _toolPanel = makeToolPanel();
    auto* sideLayout = new QVBoxLayout(_toolPanelContainer);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(_toolPanel);
    _toolPanel->cutoutSection()->setEdgeBlur(engine()->edgeBlurRadius());
    _toolPanel->cutoutSection()->setQuality(engine()->firstPassQuality());
    _filmstrip = makeFilmstrip();
    auto* bottomLayout = new QVBoxLayout(_filmstripContainer);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(_filmstrip);
    setupHistoryBar();
    setupStepping();
    connectPanels();
    // The window always holds a document image, even before a photo is opened.
    QImage empty(kEmptyDocumentSize, QImage::Format_RGBA8888_Premultiplied);
    empty.fill(Qt::transparent);
    openImage(empty);
    windowDidResize();
}

HistoryBar* EditorWindow::makeHistoryBar() {
    return new HistoryBar();
}

void EditorWindow::setupHistoryBar() {
    _historyBar = makeHistoryBar();
    auto* layout = new QVBoxLayout(_historyBarContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_historyBar);
    _historyBar->undoButton()->setEnabled(_document.canUndo());
    _historyBar->redoButton()->setEnabled(_document.canRedo());
    connect(&_document, &Document::canUndoChanged, _historyBar->undoButton(),
            &QToolButton::setEnabled);
    connect(&_document, &Document::canRedoChanged, _historyBar->redoButton(),
            &QToolButton::setEnabled);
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

    // The top bar's Undo and Redo are the document's own commands.
    connect(_historyBar, &HistoryBar::undoRequested, _undoAction, &QAction::trigger);
    connect(_historyBar, &HistoryBar::redoRequested, _redoAction, &QAction::trigger);
    connect(_historyBar, &HistoryBar::saveRequested, this, &EditorWindow::saveRequested);

    connect(_filmstrip, &Filmstrip::folderChanged, this, &EditorWindow::folderDidChange);
    connect(_filmstrip, &Filmstrip::previousPhotoRequested, this,
            &EditorWindow::showPreviousImageButtonPressed);
    connect(_filmstrip, &Filmstrip::nextPhotoRequested, this,
            &EditorWindow::showNextImageButtonPressed);
    connect(_filmstrip, &Filmstrip::openRequested, this, &EditorWindow::openRequested);
    connect(_filmstrip, &Filmstrip::openPanelRequested, this, &EditorWindow::openPanelRequested);
}

CutoutEngine* EditorWindow::engine() const {
    return _runner.engine();
}

// ---- cut-out runs

void EditorWindow::followRunner() {
    connect(&_runner, &CutoutRunner::firstCutoutReady, this,
            &EditorWindow::cutoutRunDidProduceImage);
    connect(&_runner, &CutoutRunner::secondPassStarted, this,
            &EditorWindow::cutoutRunDidStartSecondPass);
    connect(&_runner, &CutoutRunner::finished, this, &EditorWindow::cutoutRunDidFinish);
    connect(&_runner, &CutoutRunner::failed, this, &EditorWindow::cutoutRunDidFail);
    connect(&_runner, &CutoutRunner::reblurred, this, &EditorWindow::cutoutRunDidReblur);
    connect(engine(), &CutoutEngine::secondPassProgress, this, &EditorWindow::showRefiningProgress);
}

void EditorWindow::startGrabcut() {
    _grabcutQueued = true;
    QTimer::singleShot(0, this, [this] { startCutout(); });
}

void EditorWindow::startCutout() {
    _grabcutQueued = false;
    Document& document = _document;
    // A request queued before the history was undone to nothing has nothing left to cut.
    if (document.strokes().empty() || document.index() == -1) {
        announceWhenSettled();
        return;
    }
    cancel();
    showBusy(false, qtTrId("Activity_CuttingOut"));
    document.needsGrabcutUpdateCheck();
    // The marks image is drawn whether or not the overlay shows, so the
    // overlay keeps the visibility the pointer gave it.
    StrokeLayer* overlay = _canvas->strokeLayer();
    _canvas->strokeFix();
    _runner.startRun(document.originalImage(), overlay->image());
}

void EditorWindow::cutoutRunDidProduceImage(const QImage& image) {
    _document.setCurrentImage(image);
}

void EditorWindow::cutoutRunDidStartSecondPass() {
    showRefiningProgress(0, engine()->lastEdgeTileCount());
}

void EditorWindow::showRefiningProgress(int done, int total) {
    if (_busyIndicator && _busyIndicator->isVisible())
        _busyIndicator->setStatus(qtTrId("Activity_RefiningEdges"), done, total);
}

void EditorWindow::cutoutRunDidFinish(bool hadSecondPass, const QImage& finalImage) {
    if (hadSecondPass && !finalImage.isNull())
        _document.setCurrentImage(finalImage);
    hideActivity();
    // A failed run leaves the cut-out unfinished, so that showing the
    // cut-out section again retries it.
    if (!std::exchange(_runFailed, false))
        _document.didFinishGrabcut();
    announceWhenSettled();
}

// The strokes stay: with memory freed or a smaller photo the user can go on.
// Queued, so the run has wound up before the question holds the window.
void EditorWindow::cutoutRunDidFail(WorkFailure failure) {
    _runFailed = true;
    const char* reason = failure == WorkFailure::OutOfMemory ? QT_TRID_NOOP("CutOutFailed_NoMemory")
                                                             : QT_TRID_NOOP("CutOutFailed");
    QTimer::singleShot(0, this, [this, reason] {
        Alert::runWarning(QT_TRID_NOOP("Warning"), reason, {QT_TRID_NOOP("OK")}, this);
    });
}

void EditorWindow::cancel() {
    _runner.cancel();
    // Whoever waits for the cut-out must not wait forever for a run that is gone.
    announceWhenSettled();
}

bool EditorWindow::isRunInProgress() const {
    return _runner.isRunInProgress();
}

bool EditorWindow::isCutoutRunning() const {
    // A re-blur alone does not count: a cancel may drop its answer without a word.
    return _grabcutQueued || _runner.isRunInProgress();
}

void EditorWindow::announceWhenSettled() {
    // Queued: a cancel is often followed at once by the request for a new run.
    QTimer::singleShot(0, this, [this] {
        if (!isCutoutRunning())
            emit cutoutDidFinish();
    });
}

void EditorWindow::edgeBlurValueChanged(double radius) {
    engine()->setEdgeBlurRadius(radius);
    refinishResult();
}

void EditorWindow::edgeColourCleaningChanged(bool clean) {
    engine()->setCleansEdgeColours(clean);
    refinishResult();
}

// The last result is feathered again with the current edge settings.
void EditorWindow::refinishResult() {
    if (!_document.canUndo())
        return;
    // A running cut-out takes the settings up itself, under the busy box it shows.
    if (!isRunInProgress())
        showBusy(false, qtTrId("Activity_SofteningEdge"));
    _runner.requestReblur();
}

void EditorWindow::cutoutRunDidReblur(const QImage& blurred) {
    hideActivity();
    if (blurred.isNull())
        _document.requestGrabcut();
    else
        _document.setCurrentImage(blurred);
}

void EditorWindow::qualityValueChanged(double quality) {
    cancel();
    hideActivity();
    engine()->setFirstPassQuality(quality);
    if (_document.canUndo())
        _document.startGrabcut();
}

// ---- photos

void EditorWindow::setCurrentURL(const QUrl& url) {
    if (url == _currentURL)
        return;
    _currentURL = url;
    emit currentURLChanged(url);
}

void EditorWindow::setCurrentPath(const QString& path) {
    _currentPath = path;
    updateWindowTitle();
}

void EditorWindow::updateWindowTitle() {
    // "[*]" is where Qt shows the unsaved-work marker.
    const QString name = QFileInfo(_currentPath).fileName();
    const QString application = QCoreApplication::applicationName();
    setWindowTitle(name.isEmpty() ? application + QStringLiteral("[*]")
                                  : QStringLiteral("%1[*] \u2014 %2").arg(name, application));
}

void EditorWindow::openImage(const QImage& image) {
    if (!_currentURL.isEmpty())
        setCurrentPath(_currentURL.toLocalFile());
    cancel();
    hideActivity();
    _canvas->reset();
    const QImage photo = pixelSizeImage(image);
    _document.setOriginalImage(photo);
    _toolPanel->showCutoutSection();
    _canvas->setMode(Canvas::BrushMode);
    _canvas->setImage(photo);
    hideActivity();
}

void EditorWindow::showCutOutView() {
    if (_toolPanel)
        _toolPanel->showCutoutSection();
}

// ---- busy indicator and layout

BusyIndicator* EditorWindow::busyIndicator() const {
    // Made on first use as a child of the window's view, which owns it.
    if (!_busyIndicator) {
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
    centerActivity();
}

// Blocking, the indicator covers the window; otherwise its badge sits in the
// canvas's lower right corner, off the subject the user is looking at.
void EditorWindow::centerActivity() {
    BusyIndicator* indicator = _busyIndicator;
    if (!indicator)
        return;
    if (indicator->interactionEnabled()) {
        indicator->setGeometry(_view->rect());
    } else {
        const QPoint corner =
            _mainPanelContainerView->mapTo(_view, _mainPanelContainerView->rect().bottomRight());
        const QSize badge = BusyIndicator::kBadgeSize;
        indicator->setGeometry(QRect(corner - QPoint(badge.width(), badge.height()) -
                                         QPoint(kActivityMargin, kActivityMargin),
                                     badge));
    }
    indicator->raise();
}

void EditorWindow::hideActivity() {
    if (!_busyIndicator || _busyIndicator->isHidden())
        return;
    _busyIndicator->dismiss();
    // The canvas under the box paints opaquely; ask for it explicitly so the
    // box never lingers on screen after the work is done.
    _view->update(_busyIndicator->geometry());
}

void EditorWindow::windowDidResize() {
    _canvas->viewportResized();
    if (!_panZoomContainerView->isHidden()) {
        placeNavigator();
        _navigator->navigatorThumbnail()->refresh();
    }
    centerActivity();
}

void EditorWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (_awake)
        windowDidResize();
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
    event->ignore();
    emit homeRequested();
}

// ---- bottom bar, panels and navigator

void EditorWindow::setupBottomBar() {
    _zoomBar = new ZoomBar();
    auto* barLayout = new QVBoxLayout(_zoomBarContainer);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(_zoomBar);
    setupBottomBarButtons();
}

EditorWindow::BottomBarStyle EditorWindow::bottomBarStyle() const {
    return {QColor(61, 150, 209),
            QStringLiteral("ZoomIn"),
            QStringLiteral("ZoomOut"),
            QStringLiteral("ZoomOriginalSize"),
            QStringLiteral("ZoomFit"),
            QStringLiteral("pan_and_zoom"),
            QStringLiteral("menu_bar_side_close"),
            QStringLiteral("menu_bar_bottom_close")};
}

namespace {

// The alternate image shows while the pointer is on the button.
void setButtonImages(QToolButton* button, const QString& normal, const QString& alternate) {
    button->setIcon(buttonIcon(normal, alternate, button->iconSize()));
}

} // namespace

// Both panels start shown, so both toggles start with their close image.
void EditorWindow::setupBottomBarButtons() {
    const BottomBarStyle style = bottomBarStyle();
    ZoomBar& bar = *_zoomBar;
    setButtonImages(bar.zoomInButton(), QStringLiteral("ZoomIn_normal"), style.zoomIn);
    setButtonImages(bar.zoomOutButton(), QStringLiteral("ZoomOut_normal"), style.zoomOut);
    setButtonImages(bar.originalSizeButton(), QStringLiteral("ZoomOriginalSize_normal"),
                    style.originalSize);
    setButtonImages(bar.zoomFitButton(), QStringLiteral("ZoomFit_normal"), style.zoomFit);
    bar.showHideToolPanelButton()->setIcon(bundledIcon(style.toolPanelClose));
    bar.showHideFilmstripButton()->setIcon(bundledIcon(style.filmstripClose));
    updatePanZoomButton();
}

void EditorWindow::zoomCanvas(void (Canvas::*zoom)()) {
    (_canvas->*zoom)();
    if (!_panZoomContainerView->isHidden())
        _navigator->navigatorThumbnail()->refresh();
}

void EditorWindow::zoomInButtonPressed() {
    zoomCanvas(&Canvas::zoomIn);
}

void EditorWindow::zoomOutButtonPressed() {
    zoomCanvas(&Canvas::zoomOut);
}

void EditorWindow::originalSizeButtonPressed() {
    zoomCanvas(&Canvas::zoomToActualSize);
}

void EditorWindow::zoomFitButtonPressed() {
    zoomCanvas(&Canvas::zoomToFit);
}

void EditorWindow::panZoomButtonPressed() {
    if (_panZoomContainerView->isHidden()) {
        setNavigatorConstraintsForImage(*_canvas->imageView());
        _navigator->navigatorThumbnail()->refresh();
        _panZoomContainerView->show();
        _panZoomContainerView->raise();
    } else {
        _panZoomContainerView->hide();
    }
    updatePanZoomButton();
}

void EditorWindow::setNavigatorConstraintsForImage(const CanvasImageLayer& image) {
    NavigatorThumbnail& map = *_navigator->navigatorThumbnail();
    map.setImage(image);
    const QSize thumbnail = map.thumbnailSize().toSize();
    _panZoomContainerView->setFixedSize(thumbnail.width() + NavigatorPanel::kHorizontalMargin,
                                        thumbnail.height() + NavigatorPanel::kVerticalMargin);
    placeNavigator();
}

void EditorWindow::placeNavigator() {
    const QRect canvas(_canvas->pos(), _canvas->size());
    _panZoomContainerView->move(canvas.right() + 1 - _panZoomContainerView->width() -
                                    kPanZoomMargin,
                                canvas.top() + kPanZoomMargin);
}

void EditorWindow::hideNavigator() {
    if (_panZoomContainerView->isHidden())
        return;
    _panZoomContainerView->hide();
    updatePanZoomButton();
}

void EditorWindow::updatePanZoomButton() {
    const bool open = !_panZoomContainerView->isHidden();
    _zoomBar->panAndZoomButton()->setIcon(bundledIcon(
        open ? bottomBarStyle().panAndZoomOpen : QStringLiteral("pan_and_zoom_normal")));
    const QColor color = open ? bottomBarStyle().accent : kZoomLabelColor;
    _zoomBar->zoomPercentageLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void EditorWindow::showHideToolPanelButtonPressed() {
    const bool shown = !_toolPanelContainer->isHidden();
    _toolPanelContainer->setVisible(!shown);
    _toolPanelContainer->setFixedWidth(shown ? 0 : ToolPanel::kPanelWidth);
    _zoomBar->showHideToolPanelButton()->setIcon(bundledIcon(
        shown ? QStringLiteral("menu_bar_side_open_normal") : bottomBarStyle().toolPanelClose));
    layOutNow();
    windowDidResize();
}

void EditorWindow::showHideFilmstripButtonPressed() {
    if (_filmstripContainer->isHidden())
        showFilmstrip();
    else
        hideFilmstrip();
}

void EditorWindow::showFilmstrip() {
    if (!_filmstripContainer->isHidden())
        return;
    _filmstripContainer->show();
    _filmstripContainer->setFixedHeight(kFilmstripHeight);
    QToolButton* toggle = _zoomBar->filmstripToggleButton();
    toggle->setIcon(bundledIcon(bottomBarStyle().filmstripClose));
    _filmstrip->currentURLCheck();
    toggle->setChecked(false);
    layOutNow();
    windowDidResize();
}

void EditorWindow::hideFilmstrip() {
    if (_filmstripContainer->isHidden())
        return;
    _filmstripContainer->hide();
    _filmstripContainer->setFixedHeight(0);
    QToolButton* toggle = _zoomBar->filmstripToggleButton();
    toggle->setIcon(bundledIcon(QStringLiteral("menu_bar_bottom_open_normal")));
    toggle->setChecked(true);
    layOutNow();
    windowDidResize();
}

void EditorWindow::layOutNow() {
    for (QWidget* region : {_view, _topPanelContainerView, _mainPanelContainerView})
        region->layout()->activate();
}

// ---- photo stepping

void EditorWindow::setupStepping() {
    setupImageButtons();
    _stepPreviewCard = new StepPreviewCard(_mainPanelContainerView);
    _stepPreviewCard->hide();
    for (QToolButton* button : {_filmstrip->previousImageButton(), _filmstrip->nextImageButton()})
        button->installEventFilter(this);
    // Page keys, as no field or list of the window pages with them; each acts
    // as its button, so a disabled one does nothing.
    const struct {
        Qt::Key key;
        QToolButton* button;
    } keys[] = {{Qt::Key_PageDown, _filmstrip->nextImageButton()},
                {Qt::Key_PageUp, _filmstrip->previousImageButton()}};
    for (const auto& [key, button] : keys) {
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(key));
        connect(action, &QAction::triggered, button, &QToolButton::click);
        addAction(action);
    }
}

void EditorWindow::setupImageButtons() {
    const struct {
        QToolButton* button;
        const char* name;
    } buttons[] = {{_filmstrip->previousImageButton(), "image_skip_folder"},
                   {_filmstrip->nextImageButton(), "image_end_folder"},
                   {_filmstrip->browseButton(), "Browse"}};
    for (const auto& [button, name] : buttons) {
        const QString image = QLatin1String(name);
        button->setIcon(buttonIcon(image + QStringLiteral("_normal"), alternateImageName(image),
                                   kImageButtonIconSize));
        button->setIconSize(kImageButtonIconSize);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void EditorWindow::showNextImageButtonPressed() {
    showSaveAlertForClickedButton(_filmstrip->nextImageButton());
}

void EditorWindow::showPreviousImageButtonPressed() {
    showSaveAlertForClickedButton(_filmstrip->previousImageButton());
}

// Unsaved work is saved or discarded first; a save cancelled in its panel still steps.
void EditorWindow::showSaveAlertForClickedButton(const QAbstractButton* button) {
    auto step = [self = QPointer<EditorWindow>(this), button] {
        if (!self)
            return;
        self->_lastNavigationButton = button;
        self->openImageWithLastSender();
    };
    askToSaveChangesThen(step, {});
}

void EditorWindow::askToSaveChangesThen(const std::function<void()>& proceed,
                                        const std::function<void()>& cancelled) {
    if (_saveQuestion)
        _saveQuestion(proceed, cancelled);
    else
        proceed();
}

void EditorWindow::openImageWithLastSender() {
    openImageForButton(_lastNavigationButton == _filmstrip->nextImageButton()
                           ? _filmstrip->nextImageButton()
                           : _filmstrip->previousImageButton());
    _filmstrip->refreshSelectedVisibleItems();
}

QList<QUrl> EditorWindow::folderImageURLs() const {
    QList<QUrl> urls;
    if (const FolderPhotos* collection = _filmstrip->folderPhotos()) {
        for (const FolderPhoto* file : collection->imageFiles())
            urls << file->url();
    }
    return urls;
}

void EditorWindow::openImageForButton(const QAbstractButton* button) {
    const QList<QUrl> urls = folderImageURLs();
    const qsizetype index = urls.indexOf(QUrl::fromLocalFile(_currentPath));
    const bool next = button == _filmstrip->nextImageButton();
    const qsizetype step = next ? 1 : -1;
    const qsizetype target = index + step;
    if (urls.size() < 2 || index < 0 || target < 0 || target >= urls.size()) {
        hideStepPreviewCard();
        return;
    }
    _filmstrip->previousImageButton()->setEnabled(true);
    _filmstrip->nextImageButton()->setEnabled(true);
    const QUrl url = urls[target];
    setCurrentURL(url);
    setCurrentPath(url.toLocalFile());
    // The card under the pointer now tells of the photo after that one.
    const qsizetype beyond = target + step;
    if (beyond < 0 || beyond >= urls.size()) {
        (next ? _filmstrip->nextImageButton() : _filmstrip->previousImageButton())
            ->setEnabled(false);
        hideStepPreviewCard();
    } else if (_stepPreviewCard->isVisible()) {
        _stepPreviewCard->setupWithTitle(qtTrId(next ? QT_TRID_NOOP("Command_NextImageText")
                                                     : QT_TRID_NOOP("Command_PreviousImageText")),
                                         urls[beyond]);
    }
    emit openRequested(url);
}

void EditorWindow::folderDidChange() {
    enableDisablePreviousAndNextButton();
    emit shownFolderDidChange();
}

void EditorWindow::enableDisablePreviousAndNextButton() {
    const bool enabled = folderImageURLs().size() >= 2 && _filmstrip->didSelectImage();
    _filmstrip->previousImageButton()->setEnabled(enabled);
    _filmstrip->nextImageButton()->setEnabled(enabled);
}

void EditorWindow::showStepPreviewCardForButton(const QAbstractButton* button) {
    if (!_filmstrip->didSelectImage())
        return;
    const QList<QUrl> urls = folderImageURLs();
    const qsizetype index = urls.indexOf(QUrl::fromLocalFile(_currentPath));
    const bool next = button == _filmstrip->nextImageButton();
    const qsizetype target = index + (next ? 1 : -1);
    if (urls.size() < 2 || index < 0 || target < 0 || target >= urls.size()) {
        hideStepPreviewCard();
        return;
    }
    _stepPreviewCard->setupWithTitle(qtTrId(next ? QT_TRID_NOOP("Command_NextImageText")
                                                 : QT_TRID_NOOP("Command_PreviousImageText")),
                                     urls[target]);
    placeStepPreviewCard(button);
    _stepPreviewCard->show();
    _stepPreviewCard->raise();
}

// Over the canvas's lower edge, above the button, inside the canvas's panel.
void EditorWindow::placeStepPreviewCard(const QAbstractButton* button) {
    QWidget* panel = _mainPanelContainerView;
    const QSize size = _stepPreviewCard->sizeHint();
    const QPoint buttonTop = button->mapTo(_view, QPoint(button->width() / 2, 0));
    const QPoint panelOrigin = panel->mapTo(_view, QPoint(0, 0));
    const int bottom = _canvas->y() + _canvas->height() - kActivityMargin;
    const int left =
        std::clamp(buttonTop.x() - panelOrigin.x() - size.width() / 2, kActivityMargin,
                   std::max(kActivityMargin, panel->width() - size.width() - kActivityMargin));
    _stepPreviewCard->setGeometry(QRect(QPoint(left, bottom - size.height()), size));
}

void EditorWindow::hideStepPreviewCard() {
    _stepPreviewCard->hide();
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto* button = qobject_cast<const QAbstractButton*>(watched);
    if (button && event->type() == QEvent::Enter)
        showStepPreviewCardForButton(button);
    else if (button && event->type() == QEvent::Leave)
        hideStepPreviewCard();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tessivo

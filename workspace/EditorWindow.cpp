#include "EditorWindow.h"

#include "Alert.h"
#include "BundledImages.h"
#include "BusyIndicator.h"
#include "Canvas.h"
#include "CanvasImageLayer.h"
#include "CanvasOverlay.h"
#include "CutoutEngine.h"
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

constexpr int kTopBarHeight = 40;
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
    if (_sidePanel)
        _sidePanel->detachController();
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
    _bottomPanelContainerView = region("bottomPanelContainerView", _view);
    _bottomPanelContainerView->setFixedHeight(kBottomPanelHeight);
    column->addWidget(_topPanelContainerView, 1);
    column->addWidget(_bottomPanelContainerView);

    auto* row = new QHBoxLayout(_topPanelContainerView);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _sidePanelContainerView = region("sidePanelContainerView", _topPanelContainerView);
    _sidePanelContainerView->setFixedWidth(ToolPanel::kPanelWidth);
    _mainPanelContainerView = region("mainPanelContainerView", _topPanelContainerView);
    row->addWidget(_sidePanelContainerView);
    row->addWidget(_mainPanelContainerView, 1);

    auto* main = new QVBoxLayout(_mainPanelContainerView);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    _mainPanelTopBarContainer = region("mainPanelTopBarContainer", _mainPanelContainerView);
    _mainPanelTopBarContainer->setFixedHeight(kTopBarHeight);
    _scrollView = new Canvas(_document, _mainPanelContainerView);
    _mainPanelBottomBarContainer = region("mainPanelBottomBarContainer", _mainPanelContainerView);
    _mainPanelBottomBarContainer->setFixedHeight(kBottomBarHeight);
    main->addWidget(_mainPanelTopBarContainer);
    main->addWidget(_scrollView, 1);
    main->addWidget(_mainPanelBottomBarContainer);

    // The navigator floats over the canvas and opens on request.
    _panZoomContainerView = region("panZoomContainerView", _mainPanelContainerView);
    _panZoomContainerView->hide();
    _panZoomView = new NavigatorPanel(*_scrollView, _panZoomContainerView);
    auto* panZoomLayout = new QVBoxLayout(_panZoomContainerView);
    panZoomLayout->setContentsMargins(0, 0, 0, 0);
    panZoomLayout->addWidget(_panZoomView);
    setupBottomBar();

    _view->setStyleSheet(QStringLiteral(
        "#view, #topPanelContainerView { background: #262626; }"
        "#mainPanelTopBarContainer, #mainPanelBottomBarContainer { background: #303030; }"
        "#bottomPanelContainerView { background: #2b2b2b; }"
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
        connect(_mainPanelBottomBar, clicked, this, command);
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
        QToolButton* shown = (_mainPanelBottomBar->*button)();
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
    add({QKeySequence(Qt::Key_F7)}, &Window::showHideSidePanelButtonPressed,
        &Bar::sidePanelToggleClicked, &Bar::showHideSidePanelButton);
    add({QKeySequence(Qt::Key_F6)}, &Window::showHideBottomPanelButtonPressed,
        &Bar::filmstripToggleClicked, &Bar::showHideBottomPanelButton);
}

ToolPanel* EditorWindow::makeSidePanel() {
    return new ToolPanel(this);
}

Filmstrip* EditorWindow::makeBottomPanel() {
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
        hidePanZoomView();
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
    _sidePanel = makeSidePanel();
    auto* sideLayout = new QVBoxLayout(_sidePanelContainerView);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(_sidePanel);
    _sidePanel->setEdgeBlurSliderValue(engine()->edgeBlurRadius());
    _sidePanel->setQualitySliderValue(engine()->firstPassQuality());
    _bottomPanel = makeBottomPanel();
    auto* bottomLayout = new QVBoxLayout(_bottomPanelContainerView);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(_bottomPanel);
    setupTopBar();
    setupStepping();
    connectPanels();
    // The window always holds a document image, even before a photo is opened.
    QImage empty(kEmptyDocumentSize, QImage::Format_RGBA8888_Premultiplied);
    empty.fill(Qt::transparent);
    openImage(empty);
    windowDidResize();
}

HistoryBar* EditorWindow::makeTopBar() {
    return new HistoryBar();
}

void EditorWindow::setupTopBar() {
    _topBar = makeTopBar();
    auto* layout = new QVBoxLayout(_mainPanelTopBarContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_topBar);
    _topBar->undoButton()->setEnabled(_document.canUndo());
    _topBar->redoButton()->setEnabled(_document.canRedo());
    connect(&_document, &Document::canUndoChanged, _topBar->undoButton(), &QToolButton::setEnabled);
    connect(&_document, &Document::canRedoChanged, _topBar->redoButton(), &QToolButton::setEnabled);
}

void EditorWindow::connectPanels() {
    connect(_scrollView, &Canvas::zoomPercentageChanged, _mainPanelBottomBar,
            &ZoomBar::setZoomPercentage);
    connect(_scrollView, &Canvas::hideNavigatorRequested, this, &EditorWindow::hidePanZoomView);
    connect(_scrollView, &Canvas::busyRequested, this,
            [this](bool blockInterface) { showBusy(blockInterface); });
    connect(_scrollView->eventView(), &PhotoDropArea::photoDropped, this,
            &EditorWindow::photoDropped);
    connect(_scrollView->squiggleView(), &StrokeLayer::canEraseChanged, _sidePanel,
            &ToolPanel::eraseButtonStateChanged);
    connect(_sidePanel->photoMontageSection(), &MontageSection::saveMontagePressed, this,
            &EditorWindow::saveRequested);

    // The top bar's Undo and Redo are the document's own commands.
    connect(_topBar, &HistoryBar::undoRequested, _undoAction, &QAction::trigger);
    connect(_topBar, &HistoryBar::redoRequested, _redoAction, &QAction::trigger);
    connect(_topBar, &HistoryBar::saveRequested, this, &EditorWindow::saveRequested);

    connect(_bottomPanel, &Filmstrip::folderChanged, this, &EditorWindow::folderDidChange);
    connect(_bottomPanel, &Filmstrip::previousPhotoRequested, this,
            &EditorWindow::showPreviousImageButtonPressed);
    connect(_bottomPanel, &Filmstrip::nextPhotoRequested, this,
            &EditorWindow::showNextImageButtonPressed);
    connect(_bottomPanel, &Filmstrip::openRequested, this, &EditorWindow::openRequested);
    connect(_bottomPanel, &Filmstrip::openPanelRequested, this, &EditorWindow::openPanelRequested);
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
    if (document.squiggles().empty() || document.index() == -1) {
        announceWhenSettled();
        return;
    }
    cancel();
    showBusy(false, qtTrId("Activity_CuttingOut"));
    document.needsGrabcutUpdateCheck();
    // The marks image is drawn whether or not the overlay shows, so the
    // overlay keeps the visibility the pointer gave it.
    StrokeLayer* overlay = _scrollView->squiggleView();
    _scrollView->squiggleFix();
    _runner.startRun(document.originalImage(), overlay->image());
}

void EditorWindow::cutoutRunDidProduceImage(const QImage& image) {
    _document.setCurrentImage(image);
}

void EditorWindow::cutoutRunDidStartSecondPass() {
    showRefiningProgress(0, engine()->lastEdgeTileCount());
}

void EditorWindow::showRefiningProgress(int done, int total) {
    if (_activityIndicator && _activityIndicator->isVisible())
        _activityIndicator->setStatus(qtTrId("Activity_RefiningEdges"), done, total);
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
    _scrollView->reset();
    const QImage photo = pixelSizeImage(image);
    _document.setOriginalImage(photo);
    _sidePanel->showCutOutView();
    _scrollView->setMode(Canvas::BrushMode);
    _scrollView->setImage(photo);
    hideActivity();
}

void EditorWindow::showCutOutView() {
    if (_sidePanel)
        _sidePanel->showCutOutView();
}

// ---- busy indicator and layout

BusyIndicator* EditorWindow::activityIndicator() const {
    // Made on first use as a child of the window's view, which owns it.
    if (!_activityIndicator) {
        _activityIndicator = new BusyIndicator(_view);
        _activityIndicator->hide();
    }
    return _activityIndicator;
}

void EditorWindow::showBusy(bool blockInterface, const QString& label) {
    BusyIndicator* indicator = activityIndicator();
    indicator->setInteractionEnabled(blockInterface);
    indicator->setStatus(label);
    indicator->startAnimation();
    centerActivity();
}

// Blocking, the indicator covers the window; otherwise its badge sits in the
// canvas's lower right corner, off the subject the user is looking at.
void EditorWindow::centerActivity() {
    BusyIndicator* indicator = _activityIndicator;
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
    if (!_activityIndicator || _activityIndicator->isHidden())
        return;
    _activityIndicator->dismiss();
    // The canvas under the box paints opaquely; ask for it explicitly so the
    // box never lingers on screen after the work is done.
    _view->update(_activityIndicator->geometry());
}

void EditorWindow::windowDidResize() {
    _scrollView->viewportResized();
    if (!_panZoomContainerView->isHidden()) {
        placePanZoomView();
        _panZoomView->mapView()->refresh();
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
    hidePanZoomView();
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
    _mainPanelBottomBar = new ZoomBar();
    auto* barLayout = new QVBoxLayout(_mainPanelBottomBarContainer);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(_mainPanelBottomBar);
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
    ZoomBar& bar = *_mainPanelBottomBar;
    setButtonImages(bar.zoomInButton(), QStringLiteral("ZoomIn_normal"), style.zoomIn);
    setButtonImages(bar.zoomOutButton(), QStringLiteral("ZoomOut_normal"), style.zoomOut);
    setButtonImages(bar.originalSizeButton(), QStringLiteral("ZoomOriginalSize_normal"),
                    style.originalSize);
    setButtonImages(bar.zoomFitButton(), QStringLiteral("ZoomFit_normal"), style.zoomFit);
    bar.showHideSidePanelButton()->setIcon(bundledIcon(style.sidePanelClose));
    bar.showHideBottomPanelButton()->setIcon(bundledIcon(style.bottomPanelClose));
    updatePanZoomButton();
}

void EditorWindow::zoomCanvas(void (Canvas::*zoom)()) {
    (_scrollView->*zoom)();
    if (!_panZoomContainerView->isHidden())
        _panZoomView->mapView()->refresh();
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
        setPanZoomViewConstraintsForImage(*_scrollView->imageView());
        _panZoomView->mapView()->refresh();
        _panZoomContainerView->show();
        _panZoomContainerView->raise();
    } else {
        _panZoomContainerView->hide();
    }
    updatePanZoomButton();
}

void EditorWindow::setPanZoomViewConstraintsForImage(const CanvasImageLayer& image) {
    NavigatorThumbnail& map = *_panZoomView->mapView();
    map.setImage(image);
    const QSize thumbnail = map.thumbnailSize().toSize();
    _panZoomContainerView->setFixedSize(thumbnail.width() + NavigatorPanel::kHorizontalMargin,
                                        thumbnail.height() + NavigatorPanel::kVerticalMargin);
    placePanZoomView();
}

void EditorWindow::placePanZoomView() {
    const QRect canvas(_scrollView->pos(), _scrollView->size());
    _panZoomContainerView->move(canvas.right() + 1 - _panZoomContainerView->width() -
                                    kPanZoomMargin,
                                canvas.top() + kPanZoomMargin);
}

void EditorWindow::hidePanZoomView() {
    if (_panZoomContainerView->isHidden())
        return;
    _panZoomContainerView->hide();
    updatePanZoomButton();
}

void EditorWindow::updatePanZoomButton() {
    const bool open = !_panZoomContainerView->isHidden();
    _mainPanelBottomBar->panAndZoomButton()->setIcon(bundledIcon(
        open ? bottomBarStyle().panAndZoomOpen : QStringLiteral("pan_and_zoom_normal")));
    const QColor color = open ? bottomBarStyle().accent : kZoomLabelColor;
    _mainPanelBottomBar->zoomPercentageLabel()->setStyleSheet(
        QStringLiteral("color: %1;").arg(color.name()));
}

void EditorWindow::showHideSidePanelButtonPressed() {
    const bool shown = !_sidePanelContainerView->isHidden();
    _sidePanelContainerView->setVisible(!shown);
    _sidePanelContainerView->setFixedWidth(shown ? 0 : ToolPanel::kPanelWidth);
    _mainPanelBottomBar->showHideSidePanelButton()->setIcon(bundledIcon(
        shown ? QStringLiteral("menu_bar_side_open_normal") : bottomBarStyle().sidePanelClose));
    layOutNow();
    windowDidResize();
}

void EditorWindow::showHideBottomPanelButtonPressed() {
    if (_bottomPanelContainerView->isHidden())
        showBottomPanel();
    else
        hideBottomPanel();
}

void EditorWindow::showBottomPanel() {
    if (!_bottomPanelContainerView->isHidden())
        return;
    _bottomPanelContainerView->show();
    _bottomPanelContainerView->setFixedHeight(kBottomPanelHeight);
    QToolButton* toggle = _mainPanelBottomBar->filmstripToggleButton();
    toggle->setIcon(bundledIcon(bottomBarStyle().bottomPanelClose));
    _bottomPanel->currentURLCheck();
    toggle->setChecked(false);
    layOutNow();
    windowDidResize();
}

void EditorWindow::hideBottomPanel() {
    if (_bottomPanelContainerView->isHidden())
        return;
    _bottomPanelContainerView->hide();
    _bottomPanelContainerView->setFixedHeight(0);
    QToolButton* toggle = _mainPanelBottomBar->filmstripToggleButton();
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
    _imageTooltipView = new StepPreviewCard(_mainPanelContainerView);
    _imageTooltipView->hide();
    for (QToolButton* button :
         {_bottomPanel->previousImageButton(), _bottomPanel->nextImageButton()})
        button->installEventFilter(this);
    // Page keys, as no field or list of the window pages with them; each acts
    // as its button, so a disabled one does nothing.
    const struct {
        Qt::Key key;
        QToolButton* button;
    } keys[] = {{Qt::Key_PageDown, _bottomPanel->nextImageButton()},
                {Qt::Key_PageUp, _bottomPanel->previousImageButton()}};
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
    } buttons[] = {{_bottomPanel->previousImageButton(), "image_skip_folder"},
                   {_bottomPanel->nextImageButton(), "image_end_folder"},
                   {_bottomPanel->browseButton(), "Browse"}};
    for (const auto& [button, name] : buttons) {
        const QString image = QLatin1String(name);
        button->setIcon(buttonIcon(image + QStringLiteral("_normal"), alternateImageName(image),
                                   kImageButtonIconSize));
        button->setIconSize(kImageButtonIconSize);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void EditorWindow::showNextImageButtonPressed() {
    showSaveAlertForClickedButton(_bottomPanel->nextImageButton());
}

void EditorWindow::showPreviousImageButtonPressed() {
    showSaveAlertForClickedButton(_bottomPanel->previousImageButton());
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
    openImageForButton(_lastNavigationButton == _bottomPanel->nextImageButton()
                           ? _bottomPanel->nextImageButton()
                           : _bottomPanel->previousImageButton());
    _bottomPanel->refreshSelectedVisibleItems();
}

QList<QUrl> EditorWindow::folderImageURLs() const {
    QList<QUrl> urls;
    if (const FolderPhotos* collection = _bottomPanel->imageCollection()) {
        for (const FolderPhoto* file : collection->imageFiles())
            urls << file->url();
    }
    return urls;
}

void EditorWindow::openImageForButton(const QAbstractButton* button) {
    const QList<QUrl> urls = folderImageURLs();
    const qsizetype index = urls.indexOf(QUrl::fromLocalFile(_currentPath));
    const bool next = button == _bottomPanel->nextImageButton();
    const qsizetype step = next ? 1 : -1;
    const qsizetype target = index + step;
    if (urls.size() < 2 || index < 0 || target < 0 || target >= urls.size()) {
        hideImageTooltipView();
        return;
    }
    _bottomPanel->previousImageButton()->setEnabled(true);
    _bottomPanel->nextImageButton()->setEnabled(true);
    const QUrl url = urls[target];
    setCurrentURL(url);
    setCurrentPath(url.toLocalFile());
    // The card under the pointer now tells of the photo after that one.
    const qsizetype beyond = target + step;
    if (beyond < 0 || beyond >= urls.size()) {
        (next ? _bottomPanel->nextImageButton() : _bottomPanel->previousImageButton())
            ->setEnabled(false);
        hideImageTooltipView();
    } else if (_imageTooltipView->isVisible()) {
        _imageTooltipView->setupWithTitle(qtTrId(next ? QT_TRID_NOOP("Command_NextImageText")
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
    const bool enabled = folderImageURLs().size() >= 2 && _bottomPanel->didSelectImage();
    _bottomPanel->previousImageButton()->setEnabled(enabled);
    _bottomPanel->nextImageButton()->setEnabled(enabled);
}

void EditorWindow::showImageTooltipViewForButton(const QAbstractButton* button) {
    if (!_bottomPanel->didSelectImage())
        return;
    const QList<QUrl> urls = folderImageURLs();
    const qsizetype index = urls.indexOf(QUrl::fromLocalFile(_currentPath));
    const bool next = button == _bottomPanel->nextImageButton();
    const qsizetype target = index + (next ? 1 : -1);
    if (urls.size() < 2 || index < 0 || target < 0 || target >= urls.size()) {
        hideImageTooltipView();
        return;
    }
    _imageTooltipView->setupWithTitle(qtTrId(next ? QT_TRID_NOOP("Command_NextImageText")
                                                  : QT_TRID_NOOP("Command_PreviousImageText")),
                                      urls[target]);
    placeImageTooltipView(button);
    _imageTooltipView->show();
    _imageTooltipView->raise();
}

// Over the canvas's lower edge, above the button, inside the canvas's panel.
void EditorWindow::placeImageTooltipView(const QAbstractButton* button) {
    QWidget* panel = _mainPanelContainerView;
    const QSize size = _imageTooltipView->sizeHint();
    const QPoint buttonTop = button->mapTo(_view, QPoint(button->width() / 2, 0));
    const QPoint panelOrigin = panel->mapTo(_view, QPoint(0, 0));
    const int bottom = _scrollView->y() + _scrollView->height() - kActivityMargin;
    const int left =
        std::clamp(buttonTop.x() - panelOrigin.x() - size.width() / 2, kActivityMargin,
                   std::max(kActivityMargin, panel->width() - size.width() - kActivityMargin));
    _imageTooltipView->setGeometry(QRect(QPoint(left, bottom - size.height()), size));
}

void EditorWindow::hideImageTooltipView() {
    _imageTooltipView->hide();
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const auto* button = qobject_cast<const QAbstractButton*>(watched);
    if (button && event->type() == QEvent::Enter)
        showImageTooltipViewForButton(button);
    else if (button && event->type() == QEvent::Leave)
        hideImageTooltipView();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace tessivo

#pragma once

#include "CutoutRunner.h"
#include "EditingHost.h"
#include "EditorWindowDelegate.h"
#include "FilmstripDelegate.h"
#include "HistoryBarDelegate.h"
#include "ZoomBarDelegate.h"

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QAction;

namespace tessivo {

class BusyIndicator;
class Filmstrip;
class CanvasImageLayer;
class ZoomBar;
class NavigatorPanel;
class StepPreviewCard;
class HistoryBar;
class Canvas;
class ToolPanel;
class CutoutEngine;
class Document;

// The editing window and the driver of the editing workflow: turns every
// request for a cut-out into one cancellable run whose results go to the
// document, re-blurs or re-runs when the side panel's values change, opens
// photos and keeps undo and redo enabled as the history allows.
class EditorWindow : public QMainWindow,
                     public EditingHost,
                     public HistoryBarDelegate,
                     public ZoomBarDelegate,
                     public FilmstripDelegate {
    Q_OBJECT
public:
    static constexpr int kBottomPanelHeight = 250;

    // Edits `document`, cutting it out through `runner`; both outlive the window.
    EditorWindow(Document& document, CutoutRunner& runner, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Load-time set-up: builds the panels and connects the document and the
    // engine. Runs once; the constructor runs it unless a subclass defers it.
    void awakeFromNib();

    // EditingHost
    void hidePanZoomView() override;
    void setMapViewImageNeedsUpdate(bool needsUpdate) override {
        _mapViewImageNeedsUpdate = needsUpdate;
    }

    void cancelOperation();
    void hideActivity();
    // `label` says what is being done.
    void showBusy(bool blockInterface, const QString& label = {}) override;
    void showCutOutView();
    Canvas* scrollView() const { return _scrollView; }
    Document& document() const { return _document; }

    void startGrabcut();
    void startCutout();
    void centerActivity();
    bool isRunInProgress() const;
    // A run or its queued start is under way: the picture on display is not
    // yet the cut-out of the current strokes.
    bool isCutoutRunning() const;
    void openImage(const QImage& image);
    void edgeBlurValueChanged(double radius);
    void edgeColourCleaningChanged(bool clean);
    void qualityValueChanged(double quality);
    ToolPanel* toolPanel() const { return _sidePanel; }
    Filmstrip* filmstrip() const { return _bottomPanel; }
    CutoutEngine* tileManager() const;
    CutoutRunner* cutoutRunner() const { return &_runner; }
    BusyIndicator* activityIndicator() const;
    void setDelegate(EditorWindowDelegate* delegate) { _delegate = delegate; }
    EditorWindowDelegate* delegate() const { return _delegate; }
    QString currentPath() const { return _currentPath; }
    // Also names the window after the photo.
    void setCurrentPath(const QString& path);
    void windowDidResize();

    // Panels and zoom, from the bottom bar, the menus and their shortcuts.
    void zoomInButtonPressed() override;
    void zoomOutButtonPressed() override;
    void originalSizeButtonPressed() override;
    void zoomFitButtonPressed() override;
    void panZoomButtonPressed() override;
    void showHideSidePanelButtonPressed() override;
    void showHideBottomPanelButtonPressed() override;
    void showBottomPanel();
    void hideBottomPanel();
    void setPanZoomViewConstraintsForImage(const CanvasImageLayer& image);
    ZoomBar* mainPanelBottomBar() const { return _mainPanelBottomBar; }
    NavigatorPanel* panZoomView() const { return _panZoomView; }
    // Photo stepping through the filmstrip's folder.
    void showNextImageButtonPressed() override;
    void showPreviousImageButtonPressed() override;
    void browseButtonPressed() override { folderDidChange(); }
    void previousFolderButtonPressed() override { folderDidChange(); }
    void nextFolderButtonPressed() override { folderDidChange(); }
    void goUpFolderButtonPressed() override { folderDidChange(); }
    void pathControlPressed() override { folderDidChange(); }
    void openImageForButton(const QAbstractButton* button);
    void enableDisablePreviousAndNextButton();
    void showImageTooltipViewForButton(const QAbstractButton* button);
    void hideImageTooltipView();
    StepPreviewCard* imageTooltipView() const { return _imageTooltipView; }
    // The top bar's save.
    void saveButtonPressed() override;
    HistoryBar* historyBar() const { return _topBar; }

    QAction* undoMenuItem() const { return _undoAction; }
    QAction* redoMenuItem() const { return _redoAction; }

    // Regions of the window that later panels fill.
    QWidget* topPanelContainerView() const { return _topPanelContainerView; }
    QWidget* mainPanelContainerView() const { return _mainPanelContainerView; }
    QWidget* sidePanelContainerView() const { return _sidePanelContainerView; }
    QWidget* mainPanelTopBarContainer() const { return _mainPanelTopBarContainer; }
    QWidget* mainPanelBottomBarContainer() const { return _mainPanelBottomBarContainer; }
    QWidget* bottomPanelContainerView() const { return _bottomPanelContainerView; }
    QWidget* panZoomContainerView() const { return _panZoomContainerView; }

signals:
    // Nothing more is coming for the current strokes: their run finished, or
    // the run was stopped with none to follow.
    void cutoutDidFinish();
    // The filmstrip went to another folder.
    void shownFolderDidChange();

protected:
    struct DeferLoad {};
    EditorWindow(Document& document, CutoutRunner& runner, QWidget* parent, DeferLoad);
    // The styled window installs its own side panel here.
    virtual ToolPanel* makeSidePanel();
    // And its own filmstrip.
    virtual Filmstrip* makeBottomPanel();
    // And its own top bar.
    virtual HistoryBar* makeTopBar();
    // The image a bar or filmstrip button shows while pressed; the styled window has its own.
    virtual QString alternateImageName(const QString& name) const { return name; }
    void load();
    // The bottom bar's images and the accent of its zoom percentage: the
    // alternate images and the navigator's open image are the style's.
    struct BottomBarStyle {
        QColor accent;
        QString zoomIn, zoomOut, originalSize, zoomFit;
        QString panAndZoomOpen, sidePanelClose, bottomPanelClose;
    };
    virtual BottomBarStyle bottomBarStyle() const;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The pointer on the filmstrip's image buttons brings up the preview card.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refinishResult();
    void showRefiningProgress(int done, int total);
    // The runner's results.
    void followRunner();
    void cutoutRunDidProduceImage(const QImage& image);
    void cutoutRunDidStartSecondPass();
    void cutoutRunDidFinish(bool hadSecondPass, const QImage& finalImage);
    void cutoutRunDidReblur(const QImage& blurred);
    void cutoutRunDidFail(WorkFailure failure);

    void setupUi();
    void setupTopBar();
    void setupStepping();
    void setupImageButtons();
    void showSaveAlertForClickedButton(const QAbstractButton* button);
    void openImageWithLastSender();
    void folderDidChange();
    // The filmstrip's folder, in its order; empty while none is shown.
    QList<QUrl> folderImageURLs() const;
    void placeImageTooltipView(const QAbstractButton* button);
    void setupActions();
    void followDocument();
    void updateWindowTitle();
    void setupBottomBar();
    void setupBottomBarButtons();
    void setupPanelActions();
    void updatePanZoomButton();
    void placePanZoomView();
    // Zoom commands leave the navigator showing where the canvas went.
    void zoomCanvas(void (Canvas::*zoom)());
    // Lays the window out now rather than on the next turn, so that the
    // canvas has its new size when it is told.
    void layOutNow();
    // Announces cutoutDidFinish() on the next turn, unless a run is under way by then.
    void announceWhenSettled();

    EditorWindowDelegate* _delegate = nullptr;
    Document& _document;
    CutoutRunner& _runner;
    ToolPanel* _sidePanel = nullptr;
    Filmstrip* _bottomPanel = nullptr;
    Canvas* _scrollView = nullptr;
    QWidget* _view = nullptr;
    QWidget* _topPanelContainerView = nullptr;
    QWidget* _mainPanelContainerView = nullptr;
    QWidget* _sidePanelContainerView = nullptr;
    QWidget* _mainPanelTopBarContainer = nullptr;
    QWidget* _mainPanelBottomBarContainer = nullptr;
    QWidget* _bottomPanelContainerView = nullptr;
    QWidget* _panZoomContainerView = nullptr;
    NavigatorPanel* _panZoomView = nullptr;
    ZoomBar* _mainPanelBottomBar = nullptr;
    HistoryBar* _topBar = nullptr;
    StepPreviewCard* _imageTooltipView = nullptr;
    // The image button whose step waits behind the save question.
    const QAbstractButton* _lastNavigationButton = nullptr;
    QAction* _undoAction = nullptr;
    QAction* _redoAction = nullptr;
    QString _currentPath;
    // Created by activityIndicator() on first use.
    mutable QPointer<BusyIndicator> _activityIndicator;
    bool _mapViewImageNeedsUpdate = false;
    // Between a request for a run and its start on the next turn of the event loop.
    bool _runFailed = false;
    bool _grabcutQueued = false;
    bool _awake = false;
};

} // namespace tessivo

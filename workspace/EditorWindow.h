#pragma once

#include "CutoutRunner.h"

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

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
// photos and keeps undo and redo enabled as the history allows. What it
// cannot do itself (open, save, go home) it signals to the menu controller.
class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kFilmstripHeight = 250;
    // Asks about unsaved changes: runs `proceed` once they are saved or
    // discarded (at once when there are none), `cancelled` when the user
    // keeps them.
    using SaveQuestion = std::function<void(const std::function<void()>& proceed,
                                            const std::function<void()>& cancelled)>;

    // Edits `document`, cutting it out through `runner`; both outlive the window.
    EditorWindow(Document& document, CutoutRunner& runner, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Load-time set-up: builds the panels and connects the document and the
    // engine. Runs once; the constructor runs it unless a subclass defers it.
    void awakeFromNib();

    void hideNavigator();
    void cancel();
    void hideActivity();
    // `blockInterface` makes the busy box cover and block the window; `label`
    // says what is being done.
    void showBusy(bool blockInterface, const QString& label = {});
    void showCutOutView();
    Canvas* canvas() const { return _canvas; }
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
    ToolPanel* toolPanel() const { return _toolPanel; }
    Filmstrip* filmstrip() const { return _filmstrip; }
    CutoutEngine* engine() const;
    CutoutRunner* cutoutRunner() const { return &_runner; }
    BusyIndicator* busyIndicator() const;
    // Leaving the photo (stepping, choosing another in the filmstrip) asks
    // this first; without it the window just goes on.
    void setSaveQuestion(SaveQuestion question) { _saveQuestion = std::move(question); }
    void askToSaveChangesThen(const std::function<void()>& proceed,
                              const std::function<void()>& cancelled);
    // The photo being edited as the menu controller knows it, also a file that
    // failed to open: the filmstrip marks it, and opening an image names the
    // window after it. Stepping moves it on.
    QUrl currentURL() const { return _currentURL; }
    void setCurrentURL(const QUrl& url);
    QString currentPath() const { return _currentPath; }
    // Also names the window after the photo.
    void setCurrentPath(const QString& path);
    void windowDidResize();

    // Panels and zoom, from the bottom bar, the menus and their shortcuts.
    void zoomInButtonPressed();
    void zoomOutButtonPressed();
    void originalSizeButtonPressed();
    void zoomFitButtonPressed();
    void panZoomButtonPressed();
    void showHideToolPanelButtonPressed();
    void showHideFilmstripButtonPressed();
    void showFilmstrip();
    void hideFilmstrip();
    void setNavigatorConstraintsForImage(const CanvasImageLayer& image);
    ZoomBar* zoomBar() const { return _zoomBar; }
    NavigatorPanel* navigator() const { return _navigator; }
    // Photo stepping through the filmstrip's folder.
    void showNextImageButtonPressed();
    void showPreviousImageButtonPressed();
    void openImageForButton(const QAbstractButton* button);
    void enableDisablePreviousAndNextButton();
    void showStepPreviewCardForButton(const QAbstractButton* button);
    void hideStepPreviewCard();
    StepPreviewCard* stepPreviewCard() const { return _stepPreviewCard; }
    HistoryBar* historyBar() const { return _historyBar; }

    QAction* undoMenuItem() const { return _undoAction; }
    QAction* redoMenuItem() const { return _redoAction; }

    // Regions of the window that later panels fill.
    QWidget* topPanelContainerView() const { return _topPanelContainerView; }
    QWidget* mainPanelContainerView() const { return _mainPanelContainerView; }
    QWidget* toolPanelContainer() const { return _toolPanelContainer; }
    QWidget* historyBarContainer() const { return _historyBarContainer; }
    QWidget* zoomBarContainer() const { return _zoomBarContainer; }
    QWidget* filmstripContainer() const { return _filmstripContainer; }
    QWidget* panZoomContainerView() const { return _panZoomContainerView; }

signals:
    // Nothing more is coming for the current strokes: their run finished, or
    // the run was stopped with none to follow.
    void cutoutDidFinish();
    // The filmstrip went to another folder.
    void shownFolderDidChange();
    // Open this photo of the filmstrip's folder (unsaved changes are dealt with).
    void openRequested(const QUrl& url);
    // The filmstrip's Open button: the Open panel.
    void openPanelRequested();
    // A photo or folder dropped on the canvas: opens as a request from outside.
    void photoDropped(const QUrl& url);
    // The top bar's or the photomontage's Save.
    void saveRequested();
    // The user's close button: back to the home hub, after asking about
    // unsaved changes.
    void homeRequested();
    void currentURLChanged(const QUrl& url);

protected:
    struct DeferLoad {};
    EditorWindow(Document& document, CutoutRunner& runner, QWidget* parent, DeferLoad);
    // The styled window installs its own side panel here.
    virtual ToolPanel* makeToolPanel();
    // And its own filmstrip.
    virtual Filmstrip* makeFilmstrip();
    // And its own top bar.
    virtual HistoryBar* makeHistoryBar();
    // The image a bar or filmstrip button shows while pressed; the styled window has its own.
    virtual QString alternateImageName(const QString& name) const { return name; }
    void load();
    // The bottom bar's images and the accent of its zoom percentage: the
    // alternate images and the navigator's open image are the style's.
    struct BottomBarStyle {
        QColor accent;
        QString zoomIn, zoomOut, originalSize, zoomFit;
        QString panAndZoomOpen, toolPanelClose, filmstripClose;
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
    // The panels, the canvas and the window tell each other what happened.
    void connectPanels();
    void setupHistoryBar();
    void setupStepping();
    void setupImageButtons();
    void showSaveAlertForClickedButton(const QAbstractButton* button);
    void openImageWithLastSender();
    void folderDidChange();
    // The filmstrip's folder, in its order; empty while none is shown.
    QList<QUrl> folderImageURLs() const;
    void placeStepPreviewCard(const QAbstractButton* button);
    void setupActions();
    void followDocument();
    void updateWindowTitle();
    void setupBottomBar();
    void setupBottomBarButtons();
    void setupPanelActions();
    void updatePanZoomButton();
    void placeNavigator();
    // Zoom commands leave the navigator showing where the canvas went.
    void zoomCanvas(void (Canvas::*zoom)());
    // Lays the window out now rather than on the next turn, so that the
    // canvas has its new size when it is told.
    void layOutNow();
    // Announces cutoutDidFinish() on the next turn, unless a run is under way by then.
    void announceWhenSettled();

    SaveQuestion _saveQuestion;
    Document& _document;
    CutoutRunner& _runner;
    ToolPanel* _toolPanel = nullptr;
    Filmstrip* _filmstrip = nullptr;
    Canvas* _canvas = nullptr;
    QWidget* _view = nullptr;
    QWidget* _topPanelContainerView = nullptr;
    QWidget* _mainPanelContainerView = nullptr;
    QWidget* _toolPanelContainer = nullptr;
    QWidget* _historyBarContainer = nullptr;
    QWidget* _zoomBarContainer = nullptr;
    QWidget* _filmstripContainer = nullptr;
    QWidget* _panZoomContainerView = nullptr;
    NavigatorPanel* _navigator = nullptr;
    ZoomBar* _zoomBar = nullptr;
    HistoryBar* _historyBar = nullptr;
    StepPreviewCard* _stepPreviewCard = nullptr;
    // The image button whose step waits behind the save question.
    const QAbstractButton* _lastNavigationButton = nullptr;
    QAction* _undoAction = nullptr;
    QAction* _redoAction = nullptr;
    QUrl _currentURL;
    QString _currentPath;
    // Created by busyIndicator() on first use.
    mutable QPointer<BusyIndicator> _busyIndicator;
    // Between a request for a run and its start on the next turn of the event loop.
    bool _runFailed = false;
    bool _grabcutQueued = false;
    bool _awake = false;
};

} // namespace tessivo

#pragma once

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QAction;

namespace tessivo {

class BeforeAfter;
class BusyIndicator;
class Canvas;
class CanvasHint;
class CanvasImageLayer;
class CutoutRunner;
class Document;
class EditingController;
class Filmstrip;
class HistoryBar;
class NavigatorPanel;
class PhotoStepping;
class ToolPanel;
class ZoomBar;

// The editing window: lays out the canvas and its panels, owns their
// commands and shortcuts, and places what floats over the canvas (navigator,
// busy box). The cut-out itself is driven by its EditingController and photo
// stepping by its PhotoStepping; what it cannot do itself (open, save, go
// home) it signals to the application controller.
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

    Document& document() const { return _document; }
    Canvas* canvas() const { return _canvas; }
    CanvasHint* canvasHint() const { return _canvasHint; }
    EditingController* editing() const { return _editing; }
    PhotoStepping* stepping() const { return _stepping; }
    ToolPanel* toolPanel() const { return _toolPanel; }
    Filmstrip* filmstrip() const { return _filmstrip; }
    HistoryBar* historyBar() const { return _historyBar; }
    ZoomBar* zoomBar() const { return _zoomBar; }
    NavigatorPanel* navigator() const { return _navigator; }
    BeforeAfter* beforeAfter() const { return _beforeAfter; }
    QAction* undoAction() const { return _undoAction; }
    QAction* redoAction() const { return _redoAction; }

    // A new photo: its strokes and history start afresh, in the cut-out tool.
    void openImage(const QImage& image);

    // The busy box. `blockInterface` makes it cover and block the window;
    // `label` says what is being done.
    BusyIndicator* busyIndicator() const;
    void showBusy(bool blockInterface, const QString& label = {});
    void hideBusy();

    // Leaving the photo (stepping, choosing another in the filmstrip) asks
    // this first; without it the window just goes on.
    void setSaveQuestion(SaveQuestion question) { _saveQuestion = std::move(question); }
    void askToSaveChangesThen(const std::function<void()>& proceed,
                              const std::function<void()>& cancelled);
    // The photo on screen, and only once it shows: a file that fails to open
    // leaves it as it was. The filmstrip marks it, stepping starts from it,
    // Save proposes its name and the window is named after it.
    QUrl currentURL() const { return _currentURL; }
    void setCurrentURL(const QUrl& url);
    QString currentPath() const { return _currentURL.toLocalFile(); }
    // A photo asked for did not open: what points at it goes back to the
    // photo on screen.
    void photoDidNotOpen();

    // Panels and zoom, from the bottom bar, the menus and their shortcuts.
    void zoomIn();
    void zoomOut();
    void zoomToActualSize();
    void zoomToFit();
    void toggleNavigator();
    void hideNavigator();
    void toggleToolPanel();
    void toggleFilmstrip();
    void showFilmstrip();
    void hideFilmstrip();

    // Regions of the window that the panels fill.
    QWidget* mainRegion() const { return _mainRegion; }
    QWidget* toolPanelRegion() const { return _toolPanelRegion; }
    QWidget* filmstripRegion() const { return _filmstripRegion; }
    QWidget* navigatorRegion() const { return _navigatorRegion; }

signals:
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

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The settings a photo starts with, as chosen in Options.
    void startFromNewPhotoSettings();
    void setupRegions();
    void setupPanels();
    void setupActions();
    // Undo and Redo step the montage's arrangement in montage mode, the
    // document's history elsewhere; they are enabled as that history allows.
    void setupHistoryActions();
    void undo();
    void redo();
    void updateHistoryActions();
    // The bottom bar's commands, each from its button and on a key.
    void setupPanelActions();
    void setupFilmstripButtons();
    void setupCropKeys();
    // The panels, the canvas and the window tell each other what happened.
    void connectPanels();
    void followDocument();
    void followEditing();
    void updateWindowTitle();
    void setNavigatorConstraintsForImage(const CanvasImageLayer& image);
    void placeNavigator();
    // The zoom bar and the canvas follow the navigator's opening and closing.
    void navigatorShownChanged();
    // Zoom commands leave the navigator showing where the canvas went.
    void zoomCanvas(void (Canvas::*zoom)());
    void placeBusyIndicator();
    // The canvas and what floats over it follow the window's new size.
    void followResize();
    // Lays the window out now rather than on the next turn, so that the
    // canvas has its new size when it is told.
    void layOutNow();

    SaveQuestion _saveQuestion;
    Document& _document;
    EditingController* _editing = nullptr;
    PhotoStepping* _stepping = nullptr;
    ToolPanel* _toolPanel = nullptr;
    Filmstrip* _filmstrip = nullptr;
    Canvas* _canvas = nullptr;
    CanvasHint* _canvasHint = nullptr;
    QWidget* _view = nullptr;
    QWidget* _topRegion = nullptr;
    QWidget* _mainRegion = nullptr;
    QWidget* _toolPanelRegion = nullptr;
    QWidget* _historyBarRegion = nullptr;
    QWidget* _zoomBarRegion = nullptr;
    QWidget* _filmstripRegion = nullptr;
    QWidget* _navigatorRegion = nullptr;
    NavigatorPanel* _navigator = nullptr;
    ZoomBar* _zoomBar = nullptr;
    HistoryBar* _historyBar = nullptr;
    BeforeAfter* _beforeAfter = nullptr;
    QAction* _undoAction = nullptr;
    QAction* _redoAction = nullptr;
    QUrl _currentURL;
    // Created by busyIndicator() on first use.
    mutable QPointer<BusyIndicator> _busyIndicator;
    // The Options values the photos started from, by settings key.
    QHash<QString, QVariant> _appliedNewPhotoSettings;
};

} // namespace tessivo

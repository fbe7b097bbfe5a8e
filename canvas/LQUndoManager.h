#pragma once

#include "ASCSquiggle.h"
#include "LQUndoCropAction.h"

#include <QImage>
#include <QObject>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;

// The document: the photo as opened, the working image (the photo cut to the
// crops in effect), the image on display and one linear history of strokes
// and crops. Undo and redo re-derive everything from the history: no image is
// stored per step. It knows no view: views and the window follow its signals.
// Main thread only, except getOriginalImage() read by a segmentation job.
class LQUndoManager : public QObject {
    Q_OBJECT
public:
    explicit LQUndoManager(QObject* parent = nullptr);

    // Undo and Redo commands bound to this history: enabled as it allows.
    QAction* createUndoAction(QObject* parent);
    QAction* createRedoAction(QObject* parent);

    void setOriginalImage(const QImage& image);
    QImage getOriginalImage() const { return _originalImage; }
    void setCurrentImage(const QImage& image);
    QImage getCurrentImage() const { return _currentImage; }
    QImage originalCropImage() const { return _originalCropImage; }

    void newActionWithSquiggle(const std::shared_ptr<ASCSquiggle>& squiggle);
    void newActionWithCropRect(const QRectF& rect);
    void undoAction();
    void redoAction();
    bool canUndo() const;
    bool canRedo() const;
    bool shouldSave() const;
    // The picture as it stands was written to a file.
    void didSave();
    // Moves on with every change of the history, so that a save finishing in
    // the background can tell whether it still saved the state on screen.
    quint64 historyRevision() const { return _historyRevision; }
    // Stops any run; asks for a new one when an applied stroke needs it.
    void startGrabcut();
    // The strokes changed: the cut-out on display is no longer theirs.
    void requestGrabcut();
    void needsGrabcutUpdateCheck();
    bool getDidFinishGrabcut() const { return _didFinishGrabcut; }
    bool needsGrabcutUpdate() const { return _needsGrabcutUpdate; }
    // Marks the current result as the finished cut-out.
    void didFinishGrabcut();
    void reset();

    const std::vector<std::shared_ptr<ASCSquiggle>>& squiggles() const { return _squiggles; }
    int32_t squiggleIndex() const { return _squiggleIndex; }
    int32_t index() const { return _index; }
    int32_t cropIndex() const { return _cropIndex; }
    const std::vector<std::shared_ptr<LQUndoAction>>& undoActions() const { return _undoActions; }

    QRectF cropRectWithIndex(int32_t index) const;
    QRectF cropRectWithIndex(int32_t index, int32_t offset) const;
    std::shared_ptr<LQUndoCropAction> cropActionForSquiggle(const ASCSquiggle* squiggle) const;
    int32_t offsetForSquiggle(const ASCSquiggle* squiggle) const;
    void updateSquiggleTransforms();

signals:
    // The working image was re-cut from the photo (a crop, or a step across one).
    void workingImageChanged(const QImage& image);
    // The picture on display changed.
    void currentImageChanged(const QImage& image);
    // Strokes were added, moved, hidden or shown.
    void squigglesChanged();
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    // Whether there is unsaved work.
    void shouldSaveChanged(bool shouldSave);
    // Whatever runs on the old state must stop before the history moves.
    void operationShouldCancel();
    // A step back or forth in the history is about to be applied.
    void historyWillStep();
    // A crop is about to be applied.
    void cropWillApply();
    // The finished cut-out on display was cut to `rect` (pixels of the image
    // it was cut from, lower-left origin) instead of running again.
    void finishedResultCropped(const QRectF& rect);
    // The strokes in effect need a new cut-out.
    void grabcutNeeded();

private:
    struct HistoryState {
        bool canUndo = false;
        bool canRedo = false;
        bool shouldSave = false;
        bool operator==(const HistoryState&) const = default;
    };
    HistoryState historyState() const;
    // Tells the world what changed about the history since the last call.
    void historyDidChange();
    qsizetype positionInHistory(const LQUndoAction* action) const;
    void removeUndoActionsAfterIndex();
    void recutPhoto();
    void stepPrologue();
    void stepThrough(const LQUndoAction& action, int32_t direction);
    void stepEpilogue();

    QImage _originalImage;
    QImage _currentImage;
    std::vector<std::shared_ptr<LQUndoAction>> _undoActions;
    int32_t _index = -1;
    std::vector<std::shared_ptr<LQUndoCropAction>> _crops;
    int32_t _cropIndex = -1;
    QImage _originalCropImage;
    bool _willCrop = false;
    bool _didFinishGrabcut = false;
    bool _needsGrabcutUpdate = false;
    bool _shouldSave = false;
    int32_t _squiggleIndex = -1;
    HistoryState _announced;
    quint64 _historyRevision = 0;
    std::vector<std::shared_ptr<ASCSquiggle>> _squiggles;
};

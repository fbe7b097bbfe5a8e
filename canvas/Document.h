#pragma once

#include "CropStep.h"
#include "Stroke.h"

#include <QImage>
#include <QObject>
#include <QRectF>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;

namespace tessivo {

// The document: the photo as opened, the working image (the photo cut to the
// crops in effect), the image on display and one linear history of strokes
// and crops. Undo and redo re-derive everything from the history: no image is
// stored per step. It knows no view: views and the window follow its signals.
// Main thread only, except originalImage() read by a segmentation job.
class Document : public QObject {
    Q_OBJECT
public:
    explicit Document(QObject* parent = nullptr);

    // Undo and Redo commands bound to this history: enabled as it allows.
    QAction* createUndoAction(QObject* parent);
    QAction* createRedoAction(QObject* parent);

    void setOriginalImage(const QImage& image);
    QImage originalImage() const { return _originalImage; }
    void setCurrentImage(const QImage& image);
    QImage currentImage() const { return _currentImage; }
    QImage originalCropImage() const { return _originalCropImage; }

    // Records `stroke` as the newest step.
    void addStroke(const std::shared_ptr<Stroke>& stroke);
    // Crops the working image to `rect`, in its pixels, as the newest step.
    void addCrop(const QRectF& rect);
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
    bool hasFinishedCutout() const { return _didFinishGrabcut; }
    // Marks the current result as the finished cut-out.
    void didFinishGrabcut();
    void reset();

    const std::vector<std::shared_ptr<Stroke>>& strokes() const { return _strokes; }
    int32_t strokeIndex() const { return _strokeIndex; }
    int32_t index() const { return _index; }
    int32_t cropIndex() const { return _cropIndex; }
    const std::vector<std::shared_ptr<HistoryStep>>& undoActions() const { return _undoActions; }

    // Crop `index` in pixels of the photo, or of the image crop `offset` made.
    QRectF cropRect(int32_t index) const;
    QRectF cropRect(int32_t index, int32_t offset) const;
    std::shared_ptr<CropStep> cropActionForStroke(const Stroke* stroke) const;
    int32_t offsetForStroke(const Stroke* stroke) const;
    void updateStrokeTransforms();

signals:
    // The working image was re-cut from the photo (a crop, or a step across one).
    void workingImageChanged(const QImage& image);
    // The picture on display changed.
    void currentImageChanged(const QImage& image);
    // Strokes were added, moved, hidden or shown.
    void strokesChanged();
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
    qsizetype positionInHistory(const HistoryStep* action) const;
    void removeUndoActionsAfterIndex();
    // The photo as opened, cut by the crops in effect.
    QImage croppedPhoto() const;
    void recutPhoto();
    void stepPrologue();
    void stepThrough(const HistoryStep& action, int32_t direction);
    void stepEpilogue();

    QImage _originalImage;
    QImage _currentImage;
    std::vector<std::shared_ptr<HistoryStep>> _undoActions;
    int32_t _index = -1;
    std::vector<std::shared_ptr<CropStep>> _crops;
    int32_t _cropIndex = -1;
    QImage _originalCropImage;
    bool _willCrop = false;
    bool _didFinishGrabcut = false;
    bool _shouldSave = false;
    int32_t _strokeIndex = -1;
    HistoryState _announced;
    quint64 _historyRevision = 0;
    std::vector<std::shared_ptr<Stroke>> _strokes;
};

} // namespace tessivo

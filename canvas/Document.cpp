#include "Document.h"

#include "ImageOpenCV.h"

#include <QAction>

#include <algorithm>
#include <utility>

namespace tessivo {

namespace {

// Drops every element after `index`; all of them when `index` is -1.
template <typename T> void dropAfter(std::vector<T>& items, int32_t index) {
    const auto keep = std::clamp<qsizetype>(qsizetype(index) + 1, 0, qsizetype(items.size()));
    items.erase(items.begin() + keep, items.end());
}

} // namespace

Document::Document(QObject* parent) : QObject(parent) {
}

namespace {

QAction* historyAction(Document* document, QObject* parent, bool enabled, void (Document::*step)(),
                       void (Document::*changed)(bool)) {
    auto* action = new QAction(parent);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, document, step);
    QObject::connect(document, changed, action, &QAction::setEnabled);
    return action;
}

} // namespace

QAction* Document::createUndoAction(QObject* parent) {
    return historyAction(this, parent, canUndo(), &Document::undoAction, &Document::canUndoChanged);
}

QAction* Document::createRedoAction(QObject* parent) {
    return historyAction(this, parent, canRedo(), &Document::redoAction, &Document::canRedoChanged);
}

Document::HistoryState Document::historyState() const {
    return {canUndo(), canRedo(), shouldSave()};
}

void Document::historyDidChange() {
    ++_historyRevision;
    const HistoryState now = historyState();
    const HistoryState before = std::exchange(_announced, now);
    if (now.canUndo != before.canUndo)
        emit canUndoChanged(now.canUndo);
    if (now.canRedo != before.canRedo)
        emit canRedoChanged(now.canRedo);
    if (now.shouldSave != before.shouldSave)
        emit shouldSaveChanged(now.shouldSave);
}

void Document::setOriginalImage(const QImage& image) {
    if (_willCrop) {
        _willCrop = false;
        _currentImage = image;
        _originalImage = image;
        emit workingImageChanged(image);
        return;
    }
    reset();
    _originalCropImage = image;
    setCurrentImage(image);
    _originalImage = image;
}

void Document::setCurrentImage(const QImage& image) {
    _currentImage = image;
    emit currentImageChanged(image);
}

void Document::reset() {
    _undoActions.clear();
    _crops.clear();
    _strokes.clear();
    _originalImage = {};
    _originalCropImage = {};
    _index = _cropIndex = _strokeIndex = -1;
    emit strokesChanged();
    historyDidChange();
}

qsizetype Document::positionInHistory(const HistoryStep* action) const {
    const auto found = std::find_if(_undoActions.begin(), _undoActions.end(),
                                    [action](const auto& entry) { return entry.get() == action; });
    return found == _undoActions.end() ? -1 : found - _undoActions.begin();
}

void Document::removeUndoActionsAfterIndex() {
    _shouldSave = true;
    if (_undoActions.empty())
        return;
    dropAfter(_undoActions, _index);
    std::erase_if(_crops, [this](const auto& crop) { return positionInHistory(crop.get()) < 0; });
}

void Document::addStroke(const std::shared_ptr<Stroke>& stroke) {
    // Undone strokes are gone for good once something new is drawn.
    dropAfter(_strokes, _strokeIndex);
    removeUndoActionsAfterIndex();
    ++_index;
    ++_strokeIndex;
    _undoActions.push_back(stroke);
    _strokes.push_back(stroke);
    emit strokesChanged();
    historyDidChange();
}

void Document::addCrop(const QRectF& rect) {
    emit operationShouldCancel();
    emit cropWillApply();
    _willCrop = true;
    dropAfter(_crops, _cropIndex);
    removeUndoActionsAfterIndex();
    ++_index;
    ++_cropIndex;
    auto crop = std::make_shared<CropStep>(rect);
    _undoActions.push_back(crop);
    _crops.push_back(crop);
    const QImage photo = croppedPhoto();
    // The finished result shows cropped at once (a view, not a copy) over the
    // cropped photo, which shows tinted where the cut-out removes; the photo
    // is cut out again: a cut-out must not depend on whether the crop came
    // before or after the strokes.
    const QImage cutout = _didFinishGrabcut ? tileViewAt(_currentImage, rect.toRect()) : QImage();
    setOriginalImage(photo);
    if (!cutout.isNull())
        setCurrentImage(cutout);
    updateStrokeTransforms();
    startGrabcut();
    historyDidChange();
}

QImage Document::croppedPhoto() const {
    return tileAt(_originalCropImage, cropRect(_cropIndex).toRect());
}

void Document::recutPhoto() {
    _willCrop = true;
    setOriginalImage(croppedPhoto());
}

void Document::stepPrologue() {
    emit operationShouldCancel();
    emit historyWillStep();
}

// Moves the stroke or crop bound by one step in `direction` (+1 redo, -1 undo)
// and re-derives the working image and the strokes from the history.
void Document::stepThrough(const HistoryStep& action, int32_t direction) {
    if (dynamic_cast<const CropStep*>(&action)) {
        _cropIndex += direction;
        recutPhoto();
    } else {
        _strokeIndex += direction;
    }
    updateStrokeTransforms();
    startGrabcut();
}

void Document::stepEpilogue() {
    emit strokesChanged();
    historyDidChange();
}

void Document::undoAction() {
    if (_index < 0 || _index >= qsizetype(_undoActions.size()))
        return;
    stepPrologue();
    const auto action = _undoActions[_index];
    --_index;
    if (_index == -1) {
        // Back to the photo as opened; with nothing applied there is nothing to run.
        _willCrop = true;
        setOriginalImage(_originalCropImage);
        _cropIndex = _strokeIndex = -1;
    } else {
        stepThrough(*action, -1);
    }
    stepEpilogue();
}

void Document::redoAction() {
    if (_index + 1 >= qsizetype(_undoActions.size()))
        return;
    stepPrologue();
    ++_index;
    stepThrough(*_undoActions[_index], +1);
    stepEpilogue();
}

bool Document::canUndo() const {
    return !_undoActions.empty() && _index >= 0;
}

bool Document::canRedo() const {
    return !_undoActions.empty() && (_index == -1 || _index < qsizetype(_undoActions.size()) - 1);
}

bool Document::shouldSave() const {
    return _shouldSave && canUndo();
}

void Document::didSave() {
    _shouldSave = false;
    historyDidChange();
}

void Document::startGrabcut() {
    emit operationShouldCancel();
    // Strokes held for redo count too: only an empty history has nothing to mark.
    if (!_strokes.empty() && _index != -1)
        requestGrabcut();
}

void Document::requestGrabcut() {
    _didFinishGrabcut = false;
    emit grabcutNeeded();
}

void Document::didFinishGrabcut() {
    _didFinishGrabcut = true;
}

QRectF Document::cropRect(int32_t index) const {
    return cropRect(index, -1);
}

// Crops nest: each rectangle is relative to the image the crop before it made.
QRectF Document::cropRect(int32_t index, int32_t offset) const {
    QRectF rect(QPointF(0, 0), QSizeF(_originalCropImage.size()));
    if (index == -1)
        return rect;
    for (qsizetype k = 0; k < qsizetype(_crops.size()); ++k) {
        if (k > offset) {
            const QRectF crop = _crops[k]->rect();
            rect = QRectF(rect.x() + crop.x(), rect.y() + crop.y(), crop.width(), crop.height());
        }
        if (k >= index)
            break;
    }
    return rect;
}

std::shared_ptr<CropStep> Document::cropActionForStroke(const Stroke* stroke) const {
    const qsizetype drawnAt = positionInHistory(stroke);
    const auto found = std::find_if(_crops.rbegin(), _crops.rend(), [&](const auto& crop) {
        return positionInHistory(crop.get()) < drawnAt;
    });
    return found == _crops.rend() ? nullptr : *found;
}

int32_t Document::offsetForStroke(const Stroke* stroke) const {
    const auto crop = cropActionForStroke(stroke);
    if (!crop)
        return -1;
    return int32_t(std::find(_crops.begin(), _crops.end(), crop) - _crops.begin());
}

// Strokes keep the pixels of the image they were drawn on; this moves them
// onto the working image now in effect. Nothing is clipped or hidden.
void Document::updateStrokeTransforms() {
    for (const auto& stroke : _strokes)
        stroke->resetTransform();
    if (_cropIndex != -1) {
        for (const auto& action : _undoActions) {
            auto* stroke = dynamic_cast<Stroke*>(action.get());
            if (!stroke)
                continue;
            int32_t offset = offsetForStroke(stroke);
            if (offset == _cropIndex) // drawn on the image now in effect: stays put
                offset = int32_t(_crops.size());
            const QRectF origin = cropRect(_cropIndex, offset);
            stroke->translate(-origin.x(), -origin.y());
        }
    }
    emit strokesChanged();
}

} // namespace tessivo

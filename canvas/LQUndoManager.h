#pragma once

#include "ASCSquiggle.h"
#include "ASCSquiggleView.h"
#include "LQUndoCropAction.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ASCSquiggleView;
class LQEditingHost;
class LQScrollView;

// The document: the photo as opened, the working image (the photo cut to the
// crops in effect), the image on display and one linear history of strokes
// and crops. Undo and redo re-derive everything from the history: no image is
// stored per step. Main thread only, except getOriginalImage() read by a
// segmentation job.
class LQUndoManager : public QObject {
    Q_OBJECT
public:
    // Posted by the menu controller only when a save wrote a file.
    static inline const QString SaveImageDidFinishWithSaveNotification =
        QStringLiteral("LQMenuController_SaveImageDidFinishWithSaveNotification");

    static LQUndoManager& sharedManager();
    // Tests make their own documents; the application uses sharedManager().
    explicit LQUndoManager(QObject* parent = nullptr);

    void setMainWindowController(LQEditingHost* controller) { _mainWindowController = controller; }
    // Defaults to the host's canvas stroke overlay when unset.
    void setSquiggleView(ASCSquiggleView* view) { _squiggleView = view; }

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
    void startGrabcut();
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

private:
    LQEditingHost& host() const;
    LQScrollView* scrollView() const;
    ASCSquiggleView* squiggleView();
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
    QPointer<ASCSquiggleView> _squiggleView;
    QImage _originalCropImage;
    bool _willCrop = false;
    bool _didFinishGrabcut = false;
    bool _needsGrabcutUpdate = false;
    bool _shouldSave = false;
    int32_t _squiggleIndex = -1;
    LQEditingHost* _mainWindowController = nullptr;
    std::vector<std::shared_ptr<ASCSquiggle>> _squiggles;
};

#include "EditingController.h"

#include "Alert.h"
#include "Canvas.h"
#include "CutoutEngine.h"
#include "Document.h"
#include "StrokeLayer.h"
#include "Translations.h"
#include <QtGlobal>

#include <QTimer>
#include <QWidget>

#include <utility>

namespace tessivo {

EditingController::EditingController(Document& document, CutoutRunner& runner, Canvas& canvas,
                                     QWidget* window)
    : QObject(window), _document(document), _runner(runner), _canvas(canvas), _window(window) {
    followDocument();
    followRunner();
}

EditingController::~EditingController() {
    // The runner outlives the window: its results must not reach it any more.
    disconnect(&_runner, nullptr, this, nullptr);
    disconnect(engine(), nullptr, this, nullptr);
    _runner.cancel();
}

CutoutEngine* EditingController::engine() const {
    return _runner.engine();
}

void EditingController::followDocument() {
    connect(&_document, &Document::grabcutNeeded, this, &EditingController::requestCutout);
    connect(&_document, &Document::operationShouldCancel, this, [this] {
        cancel();
        emit busyEnded();
    });
    // The photo under the last result changes, or its strokes do.
    connect(&_document, &Document::historyWillStep, this, [this] { _runner.discardResult(); });
    connect(&_document, &Document::cropWillApply, this, [this] { _runner.discardResult(); });
}

void EditingController::followRunner() {
    connect(&_runner, &CutoutRunner::firstCutoutReady, this,
            [this](const QImage& image) { _document.setCurrentImage(image); });
    connect(&_runner, &CutoutRunner::secondPassStarted, this, [this] {
        emit busyProgress(qtTrId("Activity_RefiningEdges"), 0, engine()->lastEdgeTileCount());
    });
    connect(engine(), &CutoutEngine::secondPassProgress, this, [this](int done, int total) {
        emit busyProgress(qtTrId("Activity_RefiningEdges"), done, total);
    });
    connect(&_runner, &CutoutRunner::finished, this, &EditingController::runDidFinish);
    connect(&_runner, &CutoutRunner::failed, this, &EditingController::runDidFail);
    connect(&_runner, &CutoutRunner::reblurred, this, &EditingController::runDidReblur);
}

void EditingController::requestCutout() {
    _cutoutQueued = true;
    QTimer::singleShot(0, this, [this] { startCutout(); });
}

void EditingController::startCutout() {
    _cutoutQueued = false;
    // A request queued before the history was undone to nothing has nothing left to cut.
    if (_document.strokes().empty() || _document.index() == -1) {
        announceWhenSettled();
        return;
    }
    cancel();
    emit busyStarted(qtTrId("Activity_CuttingOut"));
    // The marks image is drawn whether or not the overlay shows, so the
    // overlay keeps the visibility the pointer gave it.
    _canvas.strokeFix();
    _runner.startRun(_document.originalImage(), _canvas.strokeLayer()->image());
}

void EditingController::runDidFinish(bool hadSecondPass, const QImage& finalImage) {
    if (hadSecondPass && !finalImage.isNull())
        _document.setCurrentImage(finalImage);
    emit busyEnded();
    // A failed run leaves the cut-out unfinished, so that showing the
    // cut-out section again retries it.
    if (!std::exchange(_runFailed, false))
        _document.didFinishGrabcut();
    announceWhenSettled();
}

// The strokes stay: with memory freed or a smaller photo the user can go on.
// Queued, so the run has wound up before the question holds the window.
void EditingController::runDidFail(WorkFailure failure) {
    _runFailed = true;
    const char* reason = failure == WorkFailure::OutOfMemory ? QT_TRID_NOOP("CutOutFailed_NoMemory")
                                                             : QT_TRID_NOOP("CutOutFailed");
    QTimer::singleShot(0, this, [this, reason] {
        Alert::runWarning(QT_TRID_NOOP("Warning"), reason, {QT_TRID_NOOP("OK")}, _window);
    });
}

void EditingController::cancel() {
    _runner.cancel();
    // Whoever waits for the cut-out must not wait forever for a run that is gone.
    announceWhenSettled();
}

bool EditingController::isRunInProgress() const {
    return _runner.isRunInProgress();
}

bool EditingController::isCutoutRunning() const {
    // A re-blur alone does not count: a cancel may drop its answer without a word.
    return _cutoutQueued || _runner.isRunInProgress();
}

void EditingController::announceWhenSettled() {
    // Queued: a cancel is often followed at once by the request for a new run.
    QTimer::singleShot(0, this, [this] {
        if (!isCutoutRunning())
            emit cutoutDidFinish();
    });
}

void EditingController::setEdgeBlurRadius(double radius) {
    engine()->setEdgeBlurRadius(radius);
    refinishResult();
}

void EditingController::setCleansEdgeColours(bool clean) {
    engine()->setCleansEdgeColours(clean);
    refinishResult();
}

// The last result is feathered again with the current edge settings.
void EditingController::refinishResult() {
    if (!_document.canUndo())
        return;
    // A running cut-out takes the settings up itself, under the busy box it shows.
    if (!isRunInProgress())
        emit busyStarted(qtTrId("Activity_SofteningEdge"));
    _runner.requestReblur();
}

void EditingController::runDidReblur(const QImage& blurred) {
    emit busyEnded();
    if (blurred.isNull())
        _document.requestGrabcut();
    else
        _document.setCurrentImage(blurred);
}

void EditingController::setQuality(double quality) {
    cancel();
    emit busyEnded();
    engine()->setFirstPassQuality(quality);
    rerunCutout();
}

void EditingController::setDetailedEdges(bool detailed) {
    cancel();
    emit busyEnded();
    engine()->setDetailedEdges(detailed);
    rerunCutout();
}

void EditingController::rerunCutout() {
    if (_document.canUndo())
        _document.startGrabcut();
}

} // namespace tessivo

#include "LQCutoutRunner.h"

#include "LQGrabcutOperation.h"
#include "LQTileManager.h"

#include "MainQueue.h"

#include <QCoreApplication>

#include <utility>

LQCutoutRunner::LQCutoutRunner(QObject* parent)
    : QObject(parent), _tileManager(new LQTileManager(this)) {
    _tileManager->setProcessingState(this);
    _tileManager->setEdgeBlurRadius(LQTileManager::kDefaultEdgeBlurRadius);
    _tileManager->setFirstPassQuality(LQTileManager::kDefaultFirstPassQuality);
    // Our own engine's result only: other runners in the process have theirs.
    connect(_tileManager, &LQTileManager::secondPassDidFinish, this,
            &LQCutoutRunner::secondPassDidFinish);
}

LQCutoutRunner::~LQCutoutRunner() {
    // Jobs use the lock and the engine: let them return first.
    qDeleteAll(findChildren<LQGrabcutOperation*>(Qt::FindDirectChildrenOnly));
    delete _tileManager;
}

void LQCutoutRunner::startRun(const QImage& workingImage, const QImage& marksImage) {
    cancelOperation();
    auto* run = new LQGrabcutOperation(this);
    _processing = true;
    _currentRun = run;
    run->addOperationWithBlock([this, run, workingImage, marksImage] {
        QImage result;
        {
            std::lock_guard lock(_lock);
            if (run->isCanceled())
                return;
            result = _tileManager->grabcutImage(workingImage, marksImage);
        }
        run->dispatchCompletion([this, result] { firstPassDidProduceImage(result); });
        {
            std::lock_guard lock(_lock);
            if (run->isCanceled())
                return;
            _tileManager->prepareSecondPass();
        }
        run->dispatchCompletion([this, run] { firstPassDidFinish(run); });
    });
}

void LQCutoutRunner::firstPassDidProduceImage(const QImage& result) {
    // A failed first pass has no picture: what was on display stays.
    if (_delegate && !result.isNull())
        _delegate->cutoutRunDidProduceImage(result);
}

void LQCutoutRunner::firstPassDidFinish(LQGrabcutOperation* run) {
    if (run->isCanceled())
        return;
    if (_tileManager->lastFailure() != WorkFailure::None) {
        finishRun(false, QImage());
        return;
    }
    if (_tileManager->needsTiling()) {
        _tileManager->startSecondPass();
        if (_delegate)
            _delegate->cutoutRunDidStartSecondPass();
        return;
    }
    finishRun(false, QImage());
    // Its cut-out is already on screen: a later radius comes as a re-blur.
    if (resultMissesLatestRadius())
        requestReblur();
}

void LQCutoutRunner::secondPassDidFinish(const QImage& finalImage) {
    // The radius moved after the assembly read it: the run ends with a re-blur.
    if (!finalImage.isNull() && resultMissesLatestRadius()) {
        scheduleReblur();
        return;
    }
    finishRun(true, finalImage);
}

void LQCutoutRunner::finishRun(bool hadSecondPass, const QImage& finalImage) {
    _processing = false;
    const WorkFailure failure = _tileManager->lastFailure() != WorkFailure::None
                                    ? _tileManager->lastFailure()
                                    : std::exchange(_reblurFailure, WorkFailure::None);
    if (_delegate && failure != WorkFailure::None)
        _delegate->cutoutRunDidFail(failure);
    if (_delegate)
        _delegate->cutoutRunDidFinish(hadSecondPass, finalImage);
}

bool LQCutoutRunner::resultMissesLatestRadius() const {
    return _tileManager->appliedEdgeBlurRadius() != _tileManager->edgeBlurRadius();
}

void LQCutoutRunner::cancelOperation() {
    if (_currentRun)
        _currentRun->retire();
    _tileManager->cancelOperation();
    _processing = false;
    ++_reblurGeneration;
    _reblurWanted = false;
}

void LQCutoutRunner::cropResult(const QRectF& rect) {
    // A re-blur under way feathers the old result: its answer is dropped.
    ++_reblurGeneration;
    _tileManager->cropResult(rect);
}

void LQCutoutRunner::discardResult() {
    ++_reblurGeneration;
    _tileManager->discardResult();
}

void LQCutoutRunner::requestReblur() {
    if (_processing)
        return;
    scheduleReblur();
}

void LQCutoutRunner::scheduleReblur() {
    ++_reblurGeneration;
    _reblurWanted = true;
    // One at a time: the one computing now is answered by a fresh start.
    if (!_reblurRunning)
        startReblur();
}

void LQCutoutRunner::startReblur() {
    _reblurWanted = false;
    _reblurRunning = true;
    const double radius = _tileManager->edgeBlurRadius();
    dispatchAsyncBackground([self = QPointer<LQCutoutRunner>(this), generation = _reblurGeneration,
                             radius, source = _tileManager->blurSource()] {
        std::atomic<WorkFailure> failure{WorkFailure::None};
        const QImage image =
            guardedWork([&] { return LQTileManager::blurredCutout(source, radius); }, failure);
        // Through the application object: the runner may be gone by now.
        dispatchAsyncMain(QCoreApplication::instance(),
                          [self, generation, radius, image, failed = failure.load()] {
                              if (self)
                                  self->reblurDidFinish(generation, radius, image, failed);
                          });
    });
}

void LQCutoutRunner::reblurDidFinish(int generation, double radius, const QImage& image,
                                     WorkFailure failure) {
    _reblurRunning = false;
    if (generation != _reblurGeneration) {
        if (_reblurWanted)
            startReblur();
        return;
    }
    // Moved on without a request (set directly, or during a run's final re-blur).
    if (radius != _tileManager->edgeBlurRadius()) {
        startReblur();
        return;
    }
    if (_processing) {
        _reblurFailure = failure;
        finishRun(true, image);
    } else if (_delegate) {
        _delegate->cutoutRunDidReblur(image);
    }
}

#include "LQCutoutRunner.h"

#include "LQGrabcutOperation.h"
#include "LQTileManager.h"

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
        run->dispatchCompletion([this, run, result] { firstPassDidFinish(run, result); });
    });
}

void LQCutoutRunner::firstPassDidFinish(LQGrabcutOperation* run, const QImage& result) {
    if (_delegate)
        _delegate->cutoutRunDidProduceImage(result);
    if (run->isCanceled())
        return;
    if (_tileManager->needsTiling()) {
        _tileManager->startSecondPass();
        if (_delegate)
            _delegate->cutoutRunDidStartSecondPass();
        return;
    }
    _processing = false;
    if (_delegate)
        _delegate->cutoutRunDidFinish(false, QImage());
}

void LQCutoutRunner::secondPassDidFinish(const QImage& finalImage) {
    _processing = false;
    if (_delegate)
        _delegate->cutoutRunDidFinish(true, finalImage);
}

void LQCutoutRunner::cancelOperation() {
    if (_currentRun)
        _currentRun->retire();
    _tileManager->cancelOperation();
    _processing = false;
}

#include "CutoutRunner.h"

#include "CutoutEngine.h"
#include "JobQueue.h"

#include "LatestJob.h"

#include <QMetaObject>

#include <utility>

namespace tessivo {

CutoutRunner::CutoutRunner(QObject* parent) : QObject(parent), _engine(new CutoutEngine(this)) {
    _engine->setRunWantedCheck([this] { return _processing.load(); });
    _engine->setEdgeBlurRadius(CutoutEngine::kDefaultEdgeBlurRadius);
    _engine->setFirstPassQuality(CutoutEngine::kDefaultFirstPassQuality);
    // Our own engine's result only: other runners in the process have theirs.
    connect(_engine, &CutoutEngine::secondPassFinished, this, &CutoutRunner::secondPassFinished);
}

CutoutRunner::~CutoutRunner() {
    // Jobs use the lock and the engine: let them return first.
    qDeleteAll(findChildren<JobQueue*>(Qt::FindDirectChildrenOnly));
    delete _engine;
}

void CutoutRunner::startRun(const QImage& workingImage, const QImage& marksImage) {
    cancel();
    auto* run = new JobQueue(this);
    _processing = true;
    _currentRun = run;
    const bool started = run->addJob([this, run, workingImage, marksImage] {
        QImage result;
        {
            std::lock_guard lock(_lock);
            if (run->isCancelled())
                return;
            result = _engine->runFirstPass(workingImage, marksImage);
        }
        run->runOnMainThread([this, result] { firstPassDidProduceImage(result); });
        {
            std::lock_guard lock(_lock);
            if (run->isCancelled())
                return;
            _engine->prepareSecondPass();
        }
        run->runOnMainThread([this, run] { firstPassDidFinish(run); });
    });
    if (!started)
        endWithoutThread(run);
}

void CutoutRunner::endWithoutThread(JobQueue* run) {
    QMetaObject::invokeMethod(
        this,
        [this, run = QPointer(run)] {
            if (run && run == _currentRun && !run->isCancelled())
                finishRun(false, QImage(), WorkFailure::NoThread);
        },
        Qt::QueuedConnection);
}

void CutoutRunner::firstPassDidProduceImage(const QImage& result) {
    // A failed first pass has no picture: what was on display stays.
    if (!result.isNull())
        emit firstCutoutReady(result);
}

void CutoutRunner::firstPassDidFinish(JobQueue* run) {
    if (run->isCancelled())
        return;
    if (_engine->lastFailure() != WorkFailure::None) {
        finishRun(false, QImage());
        return;
    }
    if (_engine->needsTiling()) {
        _engine->startSecondPass();
        emit secondPassStarted();
        return;
    }
    finishRun(false, QImage());
    // Its cut-out is already on screen: a later radius comes as a re-blur.
    if (resultMissesLatestRadius())
        requestReblur();
}

void CutoutRunner::secondPassFinished(const QImage& finalImage) {
    // The radius moved after the assembly read it: the run ends with a re-blur.
    if (!finalImage.isNull() && resultMissesLatestRadius()) {
        scheduleReblur();
        return;
    }
    finishRun(true, finalImage);
}

void CutoutRunner::finishRun(bool hadSecondPass, const QImage& finalImage, WorkFailure failure) {
    _processing = false;
    if (failure == WorkFailure::None)
        failure = _engine->lastFailure();
    if (failure != WorkFailure::None)
        emit failed(failure);
    emit finished(hadSecondPass, finalImage);
}

bool CutoutRunner::resultMissesLatestRadius() const {
    // A matted edge takes its softness from the photo, not from the radius.
    return !_engine->detailedEdges() &&
           _engine->appliedEdgeBlurRadius() != _engine->edgeBlurRadius();
}

void CutoutRunner::cancel() {
    if (_currentRun)
        _currentRun->retire();
    _engine->cancelSecondPass();
    _processing = false;
    ++_reblurGeneration;
    _reblurWanted = false;
}

void CutoutRunner::discardResult() {
    ++_reblurGeneration;
    _engine->discardResult();
}

void CutoutRunner::requestReblur() {
    if (_processing)
        return;
    scheduleReblur();
}

void CutoutRunner::scheduleReblur() {
    ++_reblurGeneration;
    _reblurWanted = true;
    // One at a time: the one computing now is answered by a fresh start.
    if (!_reblurRunning)
        startReblur();
}

void CutoutRunner::startReblur() {
    _reblurWanted = false;
    _reblurRunning = true;
    const double radius = _engine->edgeBlurRadius();
    struct Blurred {
        QImage image;
        WorkFailure failure = WorkFailure::None;
    };
    // Every re-blur is heard of, also one made stale, as it ends the one computing.
    runInBackground(
        this,
        [radius, source = _engine->blurSource()] {
            std::atomic<WorkFailure> failure{WorkFailure::None};
            QImage image =
                guardedWork([&] { return CutoutEngine::blurredCutout(source, radius); }, failure);
            return Blurred{std::move(image), failure.load()};
        },
        [this, generation = _reblurGeneration, radius](const Blurred& blurred) {
            reblurDidFinish(generation, radius, blurred.image, blurred.failure);
        });
}

void CutoutRunner::reblurDidFinish(int generation, double radius, const QImage& image,
                                   WorkFailure failure) {
    _reblurRunning = false;
    if (generation != _reblurGeneration) {
        if (_reblurWanted)
            startReblur();
        return;
    }
    // Moved on without a request (set directly, or during a run's final re-blur).
    if (radius != _engine->edgeBlurRadius()) {
        startReblur();
        return;
    }
    if (_processing) {
        finishRun(true, image, failure);
    } else {
        emit reblurred(image);
    }
}

} // namespace tessivo

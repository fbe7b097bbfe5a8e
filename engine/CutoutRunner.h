#pragma once

#include "JobQueue.h"
#include "WorkFailure.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <atomic>
#include <mutex>

namespace tessivo {

class JobQueue;
class CutoutEngine;

// Turns a request for a cut-out into one cancellable asynchronous run: the
// first pass on a worker (one at a time across all runs), its result on the
// main thread, then the engine's second pass when the image needs it.
// Edge-blur changes re-feather the last result on a worker; the latest radius
// always wins, a run's own result included. Results are signalled on the
// main thread. The editing window and the command line drive runs through it.
class CutoutRunner : public QObject {
    Q_OBJECT
public:
    explicit CutoutRunner(QObject* parent = nullptr);
    ~CutoutRunner() override;

    CutoutEngine* engine() const { return _engine; }

    // Cancels the previous run, then starts a new one on these images.
    void startRun(const QImage& workingImage, const QImage& marksImage);
    // Stops any run; its results are dropped, and so are re-blurs under way.
    void cancel();
    // Feathers the last result again at the engine's current edge-blur radius,
    // off the main thread, for reblurred(). Requests made while one
    // computes are answered once, at the latest radius; a running cut-out
    // takes the radius up in its own result instead.
    void requestReblur();
    // The photo changed under the last result: a re-blur answers null.
    void discardResult();
    // A re-blur is computing or waiting to.
    bool isReblurring() const { return _reblurRunning || _reblurWanted; }
    bool isRunInProgress() const { return _processing.load(); }
    JobQueue* currentRun() const { return _currentRun; }

signals:
    // The first cut-out of a run: final when no second pass follows.
    void firstCutoutReady(const QImage& image);
    void secondPassStarted();
    // The run is over. `finalImage` is the second pass's result, null when the
    // run had no second pass or its result could not be made.
    void finished(bool hadSecondPass, const QImage& finalImage);
    // The run stopped short (before finished(), with a null image): a step
    // ran out of memory, OpenCV refused it or no thread could run it.
    void failed(WorkFailure failure);
    // The answer to requestReblur(): the last result at the latest radius, or
    // null when there is no result to re-blur (a new run is needed).
    void reblurred(const QImage& image);

private:
    void firstPassDidProduceImage(const QImage& result);
    void firstPassDidFinish(JobQueue* run);
    void secondPassFinished(const QImage& finalImage);
    // `failure` is one found outside the engine's steps.
    void finishRun(bool hadSecondPass, const QImage& finalImage,
                   WorkFailure failure = WorkFailure::None);
    // The run's job never got a thread: the run ends, after startRun() returns.
    void endWithoutThread(JobQueue* run);
    bool resultMissesLatestRadius() const;
    void scheduleReblur();
    void startReblur();
    void reblurDidFinish(int generation, double radius, const QImage& image, WorkFailure failure);

    CutoutEngine* _engine = nullptr;
    QPointer<JobQueue> _currentRun;
    std::atomic<bool> _processing{false};
    // Re-blur state, main thread only. A result counts only if no request,
    // run or cancel came after it was started.
    int _reblurGeneration = 0;
    bool _reblurRunning = false;
    bool _reblurWanted = false;
    // Two first passes never overlap: a new run's job waits for an old one.
    std::mutex _lock;
};

} // namespace tessivo

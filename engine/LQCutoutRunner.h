#pragma once

#include "LQGrabcutOperation.h"
#include "LQProcessingState.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <mutex>

class LQGrabcutOperation;
class LQTileManager;

class LQCutoutRunnerDelegate {
public:
    virtual ~LQCutoutRunnerDelegate() = default;
    // The first cut-out of a run: final when no second pass follows.
    virtual void cutoutRunDidProduceImage(const QImage&) {}
    virtual void cutoutRunDidStartSecondPass() {}
    // The run is over. `finalImage` is the second pass's result, null when the
    // run had no second pass or its result could not be made.
    virtual void cutoutRunDidFinish(bool hadSecondPass, const QImage& finalImage) {
        Q_UNUSED(hadSecondPass);
        Q_UNUSED(finalImage);
    }
};

// Turns a request for a cut-out into one cancellable asynchronous run: the
// first pass on a worker (one at a time across all runs), its result on the
// main thread, then the engine's second pass when the image needs it.
// The editing window and the command line drive runs through it.
class LQCutoutRunner : public QObject, public LQProcessingState {
    Q_OBJECT
public:
    explicit LQCutoutRunner(QObject* parent = nullptr);
    ~LQCutoutRunner() override;

    LQTileManager* tileManager() const { return _tileManager; }
    void setDelegate(LQCutoutRunnerDelegate* delegate) { _delegate = delegate; }

    // Cancels the previous run, then starts a new one on these images.
    void startRun(const QImage& workingImage, const QImage& marksImage);
    // Stops any run; its results are dropped.
    void cancelOperation();
    bool getTileManagerIsProcessing() const override { return _processing.load(); }
    LQGrabcutOperation* currentRun() const { return _currentRun; }

private:
    void firstPassDidFinish(LQGrabcutOperation* run, const QImage& result);
    void secondPassDidFinish(const QImage& finalImage);

    LQTileManager* _tileManager = nullptr;
    LQCutoutRunnerDelegate* _delegate = nullptr;
    QPointer<LQGrabcutOperation> _currentRun;
    std::atomic<bool> _processing{false};
    // Two first passes never overlap: a new run's job waits for an old one.
    std::mutex _lock;
};

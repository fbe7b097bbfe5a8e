#pragma once

#include "CutoutRunner.h"

#include <QObject>
#include <QString>

class QWidget;

namespace tessivo {

class Canvas;
class CutoutEngine;
class Document;

// Drives the cut-out apart from the widgets that ask for it: every request
// becomes one cancellable run on the runner, whose results go to the
// document, and the side panel's edge settings re-blur or re-run the last
// result. It tells the window what to show through signals, so the window
// stays a layout and the workflow can be followed on its own.
class EditingController : public QObject {
    Q_OBJECT
public:
    // Cuts out `document` through `runner` (both outlive it) from the strokes
    // painted on `canvas`; failures are told over `window`, its parent.
    EditingController(Document& document, CutoutRunner& runner, Canvas& canvas, QWidget* window);
    ~EditingController() override;

    CutoutEngine* engine() const;
    CutoutRunner* runner() const { return &_runner; }
    // Starts a run on the next turn of the event loop, so that requests
    // made in one go cost one run.
    void requestCutout();
    void cancel();
    bool isRunInProgress() const;
    // A run or its queued start is under way: the picture on display is not
    // yet the cut-out of the current strokes.
    bool isCutoutRunning() const;
    // The side panel's settings.
    void setEdgeBlurRadius(double radius);
    void setCleansEdgeColours(bool clean);
    void setQuality(double quality);
    // Smooth or detailed edges: the cut-out is made again, as for the quality.
    void setDetailedEdges(bool detailed);

signals:
    // Nothing more is coming for the current strokes: their run finished, or
    // the run was stopped with none to follow.
    void cutoutDidFinish();
    // Work the user waits for without being blocked, with what is being done.
    void busyStarted(const QString& label);
    void busyProgress(const QString& label, int done, int total);
    void busyEnded();

private:
    void followDocument();
    void followRunner();
    void startCutout();
    void refinishResult();
    // The last run's strokes are cut out again from scratch.
    void rerunCutout();
    void runDidFinish(bool hadSecondPass, const QImage& finalImage);
    void runDidReblur(const QImage& blurred);
    void runDidFail(WorkFailure failure);
    // Announces cutoutDidFinish() on the next turn, unless a run is under way by then.
    void announceWhenSettled();

    Document& _document;
    CutoutRunner& _runner;
    Canvas& _canvas;
    QWidget* _window;
    // Between a request for a run and its start on the next turn of the event loop.
    bool _cutoutQueued = false;
    bool _runFailed = false;
};

} // namespace tessivo

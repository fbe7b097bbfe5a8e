#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <functional>

namespace tessivo {

// A job queue with a cancel flag, made for one cut-out run (or one pass).
// Jobs run on the queue's own worker threads and must not touch objects of the
// main thread; they hand results back with runOnMainThread().
class JobQueue : public QObject {
    Q_OBJECT
public:
    explicit JobQueue(QObject* parent = nullptr);
    // Waits for running jobs; retire() avoids that wait on the main thread.
    ~JobQueue() override;

    bool isCancelled() const { return _cancelled.load(); }
    // Drops the jobs that have not started and the completions not yet run;
    // running jobs finish.
    void cancel();

    void addJob(std::function<void()> job);
    // Cancels, then deletes the queue once its running jobs have returned.
    void retire();

    // From a job: runs `completion` on the main thread, unless the queue is
    // cancelled or gone by then.
    void runOnMainThread(std::function<void()> completion) const;

private:
    void jobReturned();

    QThreadPool _pool;
    std::atomic<bool> _cancelled{false};
    std::atomic<int> _running{0};
    bool _retired = false;
    // Created on the main thread; jobs only copy it, which is thread-safe.
    const QPointer<JobQueue> _self;
};

} // namespace tessivo

#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace tessivo {

// A job queue with a cancel flag, made for one cut-out run (or one pass).
// Jobs run on the queue's own worker threads and must not touch objects of the
// main thread; they hand results back with runOnMainThread().
//
// The queue starts its threads itself rather than through a QThreadPool: a
// pool whose thread cannot be created (too many processes, no address space
// left) keeps the job forever and its waits never end, where here the caller
// learns of it at once.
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

    // Main thread. False when no thread could be started to run `job`: it
    // never runs.
    [[nodiscard]] bool addJob(std::function<void()> job);
    // Cancels, then deletes the queue once its running jobs have returned.
    void retire();

    // From a job: runs `completion` on the main thread, unless the queue is
    // cancelled or gone by then.
    void runOnMainThread(std::function<void()> completion) const;

private:
    bool startWorker();
    // A worker's life: jobs until none is left.
    void work();
    void jobReturned();

    const int _maxWorkers;
    std::mutex _lock;
    std::deque<std::function<void()>> _jobs; // guarded by _lock
    int _workers = 0;                        // guarded by _lock
    std::vector<std::unique_ptr<QThread>> _threads;
    std::atomic<bool> _cancelled{false};
    std::atomic<int> _running{0};
    bool _retired = false;
    // Created on the main thread; jobs only copy it, which is thread-safe.
    const QPointer<JobQueue> _self;
};

} // namespace tessivo

#pragma once

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <functional>

namespace tessivo {

// A job queue with a cancel flag, made for one cut-out run (or one pass).
// Jobs run on the queue's own worker threads and must not touch objects of the
// main thread; they hand results back with dispatchCompletion().
class JobQueue : public QObject {
    Q_OBJECT
public:
    explicit JobQueue(QObject* parent = nullptr);
    // Waits for running jobs; retire() avoids that wait on the main thread.
    ~JobQueue() override;

    int32_t isCanceled() const { return _isCanceled.load(); }
    void setIsCanceled(int32_t value) { _isCanceled.store(value); }

    void addJob(std::function<void()> job);
    // Drops the jobs that have not started; running ones finish.
    void cancelPendingJobs();
    // Cancels, then deletes the queue once its running jobs have returned.
    void retire();

    // From a job: runs `completion` on the main thread, unless the queue is
    // cancelled or gone by then.
    void dispatchCompletion(std::function<void()> completion) const;

private:
    void jobDidReturn();

    QThreadPool _pool;
    std::atomic<int32_t> _isCanceled{0};
    std::atomic<int> _running{0};
    bool _retired = false;
    // Created on the main thread; jobs only copy it, which is thread-safe.
    const QPointer<JobQueue> _self;
};

} // namespace tessivo

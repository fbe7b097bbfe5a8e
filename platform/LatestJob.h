#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/qtconcurrenttask.h>

#include <type_traits>
#include <utility>

namespace tessivo {

// When jobs wait for a thread, those the user waits for go first.
enum class JobPriority { Speculative = 0, Awaited = 1 };

// The pool every background job runs on: not Qt's global one, over which Qt's
// painting and image conversion split their work and wait for it on the main
// thread, so that paints never queue behind a decode. (Lending the global
// pool a thread back with releaseThread() instead corrupts the queue of
// Qt 6.4 once jobs wait.) A child of the application, whose end waits for the
// work under way: static destructors after it would pull OpenCV and Qt from
// under a running job.
QThreadPool& backgroundPool();

// Runs `job` (values in, a value out) on `pool` and hands its result to
// `onResult` on the receiver's thread, unless the receiver is gone by then.
// Call from the receiver's thread.
template <typename Job, typename OnResult>
QFutureWatcherBase* runInBackground(QObject* receiver, Job&& job, OnResult&& onResult,
                                    JobPriority priority = JobPriority::Awaited,
                                    QThreadPool& pool = backgroundPool()) {
    using Result = std::invoke_result_t<std::decay_t<Job>>;
    auto* watcher = new QFutureWatcher<Result>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, onResult = std::forward<OnResult>(onResult)]() mutable {
                         watcher->deleteLater();
                         onResult(watcher->result());
                     });
    watcher->setFuture(QtConcurrent::task(std::forward<Job>(job))
                           .onThreadPool(pool)
                           .withPriority(static_cast<int>(priority))
                           .spawn());
    return watcher;
}

// Background work where only the latest request counts: each run() supersedes
// the one before, whose result is dropped (and whose job is skipped if it has
// not started). Keep it as a member of the object the results go to: when
// that object goes, no result comes. Main thread.
template <typename Result> class LatestJob {
public:
    explicit LatestJob(JobPriority priority = JobPriority::Awaited) : _priority(priority) {}
    LatestJob(const LatestJob&) = delete;
    LatestJob& operator=(const LatestJob&) = delete;
    ~LatestJob() { cancel(); }

    template <typename Job, typename OnResult> void run(Job&& job, OnResult&& onResult) {
        cancel();
        _latest = runInBackground(
            nullptr, std::forward<Job>(job),
            [this, onResult = std::forward<OnResult>(onResult)](const Result& result) mutable {
                _latest = nullptr;
                onResult(result);
            },
            _priority);
    }
    // The result of the request under way, if any, never comes.
    void cancel() {
        if (!_latest)
            return;
        _latest->disconnect();
        _latest->cancel();
        _latest->deleteLater();
        _latest = nullptr;
    }
    // A request is under way and its result has not come yet.
    bool isRunning() const { return _latest; }

private:
    JobPriority _priority;
    QPointer<QFutureWatcherBase> _latest;
};

} // namespace tessivo

#include "JobQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace tessivo {

JobQueue::JobQueue(QObject* parent)
    : QObject(parent), _maxWorkers(std::max(1, QThread::idealThreadCount())), _self(this) {
}

JobQueue::~JobQueue() {
    cancel();
    for (const std::unique_ptr<QThread>& thread : _threads)
        thread->wait();
}

bool JobQueue::addJob(std::function<void()> job) {
    {
        std::lock_guard lock(_lock);
        _jobs.push_back(std::move(job));
        if (_workers >= _maxWorkers)
            return true;
        ++_workers;
    }
    if (startWorker())
        return true;
    std::lock_guard lock(_lock);
    --_workers;
    // A worker still counted takes the job before it ends.
    if (_workers > 0)
        return true;
    _jobs.clear();
    return false;
}

bool JobQueue::startWorker() {
    // Threads of jobs that have returned are let go here, on the main thread.
    std::erase_if(_threads,
                  [](const std::unique_ptr<QThread>& thread) { return thread->isFinished(); });
    std::unique_ptr<QThread> thread(QThread::create([this] { work(); }));
    thread->setObjectName(QStringLiteral("Tessivo job"));
    thread->start();
    // QThread::start() only warns when the thread cannot be created; a thread
    // that was created is running, or already done.
    if (!thread->isRunning() && !thread->isFinished())
        return false;
    _threads.push_back(std::move(thread));
    return true;
}

void JobQueue::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(_lock);
            if (_jobs.empty()) {
                --_workers;
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        ++_running;
        if (!isCancelled())
            job();
        --_running;
        // Posted through the application object: the queue itself may be
        // on its way out, and a QPointer copy is safe from any thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = _self] {
                if (self)
                    self->jobReturned();
            },
            Qt::QueuedConnection);
    }
}

void JobQueue::cancel() {
    _cancelled.store(true);
    std::lock_guard lock(_lock);
    _jobs.clear();
}

void JobQueue::retire() {
    cancel();
    _retired = true;
    if (_running.load() == 0)
        deleteLater();
}

void JobQueue::jobReturned() {
    if (_retired && _running.load() == 0)
        deleteLater();
}

void JobQueue::runOnMainThread(std::function<void()> completion) const {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = _self, completion = std::move(completion)] {
            if (self && !self->isCancelled())
                completion();
        },
        Qt::QueuedConnection);
}

} // namespace tessivo

#include "JobQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tessivo {

JobQueue::JobQueue(QObject* parent) : QObject(parent), _self(this) {
    _pool.setMaxThreadCount(QThread::idealThreadCount());
}

JobQueue::~JobQueue() {
    setIsCanceled(1);
    _pool.clear();
    _pool.waitForDone();
}

void JobQueue::addJob(std::function<void()> job) {
    _pool.start([this, job = std::move(job)] {
        ++_running;
        if (!isCanceled())
            job();
        --_running;
        // Posted through the application object: the queue itself may be
        // on its way out, and a QPointer copy is safe from any thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = _self] {
                if (self)
                    self->jobDidReturn();
            },
            Qt::QueuedConnection);
    });
}

void JobQueue::cancelPendingJobs() {
    _pool.clear();
}

void JobQueue::retire() {
    setIsCanceled(1);
    cancelPendingJobs();
    _retired = true;
    if (_running.load() == 0)
        deleteLater();
}

void JobQueue::jobDidReturn() {
    if (_retired && _running.load() == 0)
        deleteLater();
}

void JobQueue::dispatchCompletion(std::function<void()> completion) const {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = _self, completion = std::move(completion)] {
            if (self && !self->isCanceled())
                completion();
        },
        Qt::QueuedConnection);
}

} // namespace tessivo

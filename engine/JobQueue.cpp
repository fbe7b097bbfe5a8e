#include "JobQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tessivo {

JobQueue::JobQueue(QObject* parent) : QObject(parent), _self(this) {
    _pool.setMaxThreadCount(QThread::idealThreadCount());
}

JobQueue::~JobQueue() {
    cancel();
    _pool.waitForDone();
}

void JobQueue::addJob(std::function<void()> job) {
    _pool.start([this, job = std::move(job)] {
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
    });
}

void JobQueue::cancel() {
    _cancelled.store(true);
    _pool.clear();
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

/*
 * Runs jobs on the object's own thread pool and reports each job's end through the application
 * object's event loop. Cancelling skips jobs not yet begun and drops pending completions. After
 * retire(), the object schedules its own deletion once the running count reads zero.
 */
#include "LQGrabcutOperation.h"

#include <QCoreApplication>
#include <QMetaObject>

LQGrabcutOperation::LQGrabcutOperation(QObject* parent) : QObject(parent), _self(this) {
    _pool.setMaxThreadCount(QThread::idealThreadCount());
}

LQGrabcutOperation::~LQGrabcutOperation() {
    setIsCanceled(1);
    _pool.clear();
    // Jobs capture this, so members must outlive the last one.
    _pool.waitForDone();
}

void LQGrabcutOperation::addOperationWithBlock(std::function<void()> job) {
    _pool.start([this, job = std::move(job)] {
        ++_running;
        if (!isCanceled())
            job();
        // Lowered before posting, so the last job's jobDidReturn() can read zero and delete a
        // retired object.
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

void LQGrabcutOperation::cancelAllOperations() {
    _pool.clear();
}

void LQGrabcutOperation::retire() {
    setIsCanceled(1);
    cancelAllOperations();
    _retired = true;
    // Cleared jobs never post a return, so an idle queue must schedule deletion here.
    if (_running.load() == 0)
        deleteLater();
}

void LQGrabcutOperation::jobDidReturn() {
    if (_retired && _running.load() == 0)
        deleteLater();
}

void LQGrabcutOperation::dispatchCompletion(std::function<void()> completion) const {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = _self, completion = std::move(completion)] {
            // Checked on delivery, so cancelling also stops a completion already queued.
            if (self && !self->isCanceled())
                completion();
        },
        Qt::QueuedConnection);
}

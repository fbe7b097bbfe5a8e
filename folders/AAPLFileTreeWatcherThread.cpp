/*
 * Turns directory change signals into calls of one handler, merging bursts. The first signal
 * starts a single-shot timer, whose timeout posts a block to the main queue, and that block calls
 * the handler. Detaching clears the handler under the shared lock, so a block posted earlier finds
 * nothing to call.
 */
#include "AAPLFileTreeWatcherThread.h"

#include "MainQueue.h"

#include <QMutexLocker>
#include <QPointer>

AAPLFileTreeWatcherThread::AAPLFileTreeWatcherThread(const QString& path,
                                                     std::function<void()> changeHandler,
                                                     QObject* parent)
    : QObject(parent), _path(path), _handler(std::move(changeHandler)) {
    _latency.setSingleShot(true);
    _latency.setInterval(kEventLatencyMilliseconds);
    connect(&_latency, &QTimer::timeout, this, &AAPLFileTreeWatcherThread::invokeChangeHandler);
}

AAPLFileTreeWatcherThread::~AAPLFileTreeWatcherThread() {
    detachChangeHandler();
}

void AAPLFileTreeWatcherThread::start() {
    if (_watcher)
        return;
    _watcher = new QFileSystemWatcher(this);
    // A folder that cannot be watched (gone, no permission) is simply not watched.
    _watcher->addPath(_path);
    connect(_watcher, &QFileSystemWatcher::directoryChanged, this,
            &AAPLFileTreeWatcherThread::folderDidChange);
}

void AAPLFileTreeWatcherThread::cancel() {
    _latency.stop();
    // Deleting the watcher also ends its connection, and the null pointer lets start() create a
    // new one.
    delete _watcher;
    _watcher = nullptr;
}

void AAPLFileTreeWatcherThread::folderDidChange() {
    // Not restarted by later events: a folder that keeps changing is still
    // rescanned every second rather than never.
    if (!_latency.isActive())
        _latency.start();
}

void AAPLFileTreeWatcherThread::invokeChangeHandler() {
    QMutexLocker locker(&_handlerLock);
    if (!_handler)
        return;
    dispatchAsyncMain(this, [self = QPointer<AAPLFileTreeWatcherThread>(this)] {
        if (!self)
            return;
        std::function<void()> handler;
        {
            QMutexLocker locker(&self->_handlerLock);
            // Runs from a copy outside the lock, so the handler may itself call
            // detachChangeHandler(), which takes this lock and clears the member.
            handler = self->_handler;
        }
        if (handler)
            handler();
    });
}

void AAPLFileTreeWatcherThread::detachChangeHandler() {
    QMutexLocker locker(&_handlerLock);
    _handler = nullptr;
}

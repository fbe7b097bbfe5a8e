#include "FolderWatcher.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

namespace tessivo {

FolderWatcher::FolderWatcher(const QString& path, std::function<void()> changeHandler,
                             QObject* parent)
    : QObject(parent), _path(path), _handler(std::move(changeHandler)) {
    _latency.setSingleShot(true);
    _latency.setInterval(kEventLatencyMilliseconds);
    connect(&_latency, &QTimer::timeout, this, &FolderWatcher::invokeChangeHandler);
}

FolderWatcher::~FolderWatcher() {
    detachChangeHandler();
}

void FolderWatcher::start() {
    if (_watcher)
        return;
    _watcher = new QFileSystemWatcher(this);
    connect(_watcher, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::folderDidChange);
    watchFolderOrParent();
}

// The system stops watching a folder that is deleted: its parent is watched
// instead until the folder is there again. A folder that cannot be watched
// (no permission) is simply not watched.
void FolderWatcher::watchFolderOrParent() {
    if (_path.isEmpty())
        return;
    const QFileInfo folder(_path);
    const QString parent = folder.absolutePath();
    const QStringList watched = _watcher->directories();
    if (folder.isDir()) {
        if (!watched.contains(_path))
            _watcher->addPath(_path);
        if (watched.contains(parent))
            _watcher->removePath(parent);
    } else if (!watched.contains(parent) && QFileInfo(parent).isDir()) {
        _watcher->addPath(parent);
    }
}

void FolderWatcher::cancel() {
    _latency.stop();
    delete _watcher;
    _watcher = nullptr;
}

void FolderWatcher::folderDidChange() {
    watchFolderOrParent();
    // Not restarted by later events: a folder that keeps changing is still
    // rescanned every second rather than never.
    if (!_latency.isActive())
        _latency.start();
}

void FolderWatcher::invokeChangeHandler() {
    QMutexLocker locker(&_handlerLock);
    if (!_handler)
        return;
    QTimer::singleShot(0, this, [self = QPointer<FolderWatcher>(this)] {
        if (!self)
            return;
        std::function<void()> handler;
        {
            QMutexLocker locker(&self->_handlerLock);
            handler = self->_handler;
        }
        if (handler)
            handler();
    });
}

void FolderWatcher::detachChangeHandler() {
    QMutexLocker locker(&_handlerLock);
    _handler = nullptr;
}

} // namespace tessivo

#pragma once

#include <QFileSystemWatcher>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace tessivo {

// Watches one folder and calls its handler on the main thread about a second
// after a burst of changes (files added, removed or renamed, the folder itself
// deleted, or made again): one call per burst, however many files a copy
// touches. The kernel reports through inotify; nothing polls.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kEventLatencyMilliseconds = 1000;

    FolderWatcher(const QString& path, std::function<void()> changeHandler,
                  QObject* parent = nullptr);
    ~FolderWatcher() override;

    void start();
    void cancel();
    // Runs the handler on the next turn of the main queue, if still attached.
    void invokeChangeHandler();
    // After this the handler is never called again, even for changes already seen.
    void detachChangeHandler();
    QString path() const { return _path; }

private:
    void folderDidChange();
    void watchFolderOrParent();

    QString _path;
    QMutex _handlerLock;
    std::function<void()> _handler;
    QFileSystemWatcher* _watcher = nullptr;
    QTimer _latency;
};

} // namespace tessivo

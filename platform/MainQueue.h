#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <utility>

// Runs `fn` later on the thread of `context` (the main thread for every
// controller), after the current event has finished. Dropped if `context`
// is destroyed first.
template <typename Fn> void dispatchAsyncMain(QObject* context, Fn&& fn) {
    QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}

// Runs `work` on the global background queue, behind work the user waits for.
// Qt's painting and image conversion split their work over the same pool and
// wait for it on the main thread: the pool gets a thread of its own back for
// as long as `work` holds this one, so paints never queue behind a decode.
inline void dispatchAsyncBackground(std::function<void()> work) {
    constexpr int kBackgroundPriority = -1;
    QThreadPool::globalInstance()->start(
        [work = std::move(work)] {
            QThreadPool::globalInstance()->releaseThread();
            work();
            QThreadPool::globalInstance()->reserveThread();
        },
        kBackgroundPriority);
}

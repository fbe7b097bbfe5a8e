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

// The pool of dispatchAsyncBackground: not Qt's global one, over which Qt's
// painting and image conversion split their work and wait for it on the
// main thread, so that paints never queue behind a decode. (Lending the
// global pool a thread back with releaseThread() instead corrupts the
// queue of Qt 6.4 once jobs wait.)
inline QThreadPool& backgroundPool() {
    static QThreadPool pool;
    return pool;
}

// Runs `work` on the background queue, behind work the user waits for.
inline void dispatchAsyncBackground(std::function<void()> work) {
    constexpr int kBackgroundPriority = -1;
    backgroundPool().start(std::move(work), kBackgroundPriority);
}

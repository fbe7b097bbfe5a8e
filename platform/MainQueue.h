#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <utility>

namespace tessivo {

// Runs `fn` later on the thread of `context` (the main thread for every
// controller), after the current event has finished. Dropped if `context`
// is destroyed first.
template <typename Fn> void dispatchAsyncMain(QObject* context, Fn&& fn) {
    // Null when the application is already gone: nobody is left to answer.
    if (context)
        QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}

// The pool of dispatchAsyncBackground: not Qt's global one, over which Qt's
// painting and image conversion split their work and wait for it on the
// main thread, so that paints never queue behind a decode. (Lending the
// global pool a thread back with releaseThread() instead corrupts the
// queue of Qt 6.4 once jobs wait.)
//
// A child of the application, whose end waits for the work under way as it
// does for the global pool: static destructors after it would pull OpenCV
// and Qt from under a running job.
inline QThreadPool& backgroundPool() {
    static QPointer<QThreadPool> pool;
    if (!pool)
        pool = new QThreadPool(QCoreApplication::instance());
    return *pool;
}

// Runs `work` on the background queue, behind work the user waits for.
inline void dispatchAsyncBackground(std::function<void()> work) {
    constexpr int kBackgroundPriority = -1;
    backgroundPool().start(std::move(work), kBackgroundPriority);
}

} // namespace tessivo

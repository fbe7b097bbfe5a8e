#pragma once

#include "LatestJob.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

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

// Runs `work` on the background queue, behind work the user waits for.
inline void dispatchAsyncBackground(std::function<void()> work) {
    constexpr int kBackgroundPriority = -1;
    backgroundPool().start(std::move(work), kBackgroundPriority);
}

} // namespace tessivo

#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

// Runs `fn` later on the thread of `context` (the main thread for every
// controller), after the current event has finished. Dropped if `context`
// is destroyed first.
template <typename Fn> void dispatchAsyncMain(QObject* context, Fn&& fn) {
    QMetaObject::invokeMethod(context, std::forward<Fn>(fn), Qt::QueuedConnection);
}

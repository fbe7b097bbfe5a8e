/*
 * Wraps a callback in a QTimer whose parent is the given context; the scheduled variant differs
 * only in starting it before it is returned.
 */
#include "LQBlockTimer.h"

#include <cmath>

QTimer* LQBlockTimer::timerWithTimeInterval(double seconds, std::function<void()> block,
                                            bool repeats, QObject* context) {
    auto* timer = new QTimer(context);
    timer->setInterval(int(std::lround(seconds * 1000.0)));
    timer->setSingleShot(!repeats);
    // The timer is also the receiver of its own signal, so deleting it, directly or through its
    // context, ends the callbacks.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, block = std::move(block), repeats] {
        if (block)
            block();
        if (!repeats)
            timer->deleteLater();
    });
    return timer;
}

QTimer* LQBlockTimer::scheduledTimerWithTimeInterval(double seconds, std::function<void()> block,
                                                     bool repeats, QObject* context) {
    QTimer* timer = timerWithTimeInterval(seconds, std::move(block), repeats, context);
    timer->start();
    return timer;
}

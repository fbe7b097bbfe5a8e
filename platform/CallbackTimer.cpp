/*
 * Builds a QTimer around a callback; start() is create() plus the start, so a timer from create()
 * stays idle until its caller starts it.
 */
#include "CallbackTimer.h"

#include <cmath>

namespace tessivo {

QTimer* CallbackTimer::create(double seconds, std::function<void()> block, bool repeats,
                              QObject* context) {
    auto* timer = new QTimer(context);
    timer->setInterval(int(std::lround(seconds * 1000.0)));
    timer->setSingleShot(!repeats);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, block = std::move(block), repeats] {
        if (block)
            block();
        // A one-shot timer deletes itself once it has fired, so callers must not keep its plain
        // pointer beyond that.
        if (!repeats)
            timer->deleteLater();
    });
    return timer;
}

QTimer* CallbackTimer::start(double seconds, std::function<void()> block, bool repeats,
                             QObject* context) {
    QTimer* timer = create(seconds, std::move(block), repeats, context);
    timer->start();
    return timer;
}

} // namespace tessivo

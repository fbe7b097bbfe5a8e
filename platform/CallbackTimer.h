#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace tessivo {

// A timer that runs a callback: deferred steps of the interface (0.1 s after
// opens and selections) and repeating ticks. The timer belongs to `context`
// and dies with it, so a callback never outlives its owner.
class CallbackTimer {
public:
    static QTimer* start(double seconds, std::function<void()> block, bool repeats,
                         QObject* context);
    static QTimer* create(double seconds, std::function<void()> block, bool repeats,
                          QObject* context);
};

} // namespace tessivo

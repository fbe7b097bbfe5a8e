#pragma once

// Small measuring helpers the benchmarks share.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

namespace tessivo {

// The longest gap between the ticks of a timer of `tickMs` on the event loop:
// how long the window could not answer. Start `clock`, then call tick() on
// every timeout.
struct StallMeter {
    StallMeter(int tick, double limit) : tickMs(tick), limitMs(limit) {}
    int tickMs;
    double limitMs;
    QElapsedTimer clock;
    double lastMs = 0;
    double worstMs = 0;
    // When the longest stall ended, from the start.
    double worstEndMs = 0;
    // Gaps over the limit.
    int stalls = 0;
    void tick() {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        const double gap = now - lastMs - tickMs;
        if (gap > worstMs) {
            worstMs = gap;
            worstEndMs = now;
        }
        stalls += gap > limitMs;
        lastMs = now;
    }
};

// The middle value: it resists the odd run slowed by other load.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The machine's 1, 5 and 15 minute load averages, as "0.41 1.16 1.58".
inline QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(' ', 0, 2);
}

// A "Key:   123 kB" line of /proc/self/status, in kB; 0 when absent.
inline qint64 ownStatusKB(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').constFirst().toLongLong();
    return 0;
}

// Lets VmHWM measure one phase on its own (Linux >= 4.0).
inline bool resetPeakMemory() {
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

} // namespace tessivo

#pragma once

// Small measuring helpers the benchmarks share.

#include <QFile>
#include <QString>

#include <algorithm>
#include <vector>

namespace tessivo {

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

} // namespace tessivo

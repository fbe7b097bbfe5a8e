/*
 * Makes the shared pool on first use, and again once an ended application has deleted it.
 */
#include "LatestJob.h"

#include <QCoreApplication>

namespace tessivo {

QThreadPool& backgroundPool() {
    static QPointer<QThreadPool> pool;
    if (!pool)
        pool = new QThreadPool(QCoreApplication::instance());
    return *pool;
}

} // namespace tessivo

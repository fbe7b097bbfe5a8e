/*
 * Scans the connected screens for the largest pixel ratio, never answering below 1.
 */
#include "DevicePixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tessivo {

double highestDevicePixelRatio() {
    double ratio = 1.0;
    // A plain QCoreApplication, or none at all, fails this cast and leaves 1.0.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QScreen* screen : QGuiApplication::screens())
            ratio = std::max(ratio, screen->devicePixelRatio());
    }
    return ratio;
}

} // namespace tessivo

#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

namespace tessivo {

// Images bundled with the application, looked up by resource name
// ("play_open", "AlphaPattern", "home_screen_background.png").
// SVG icons stay sharp at any device pixel ratio.
QIcon bundledIcon(const QString& name);
QImage bundledImage(const QString& name);
// The resource path of a name, or empty when no such image is bundled.
QString bundledImagePath(const QString& name);
// A button's images at `size`: `normalName` at rest, `alternateName` while
// the pointer is on it or it is pressed, and the normal one faded while
// disabled (Qt's own greying hardly shows on light grey icons).
QIcon buttonIcon(const QString& normalName, const QString& alternateName, const QSize& size);

} // namespace tessivo

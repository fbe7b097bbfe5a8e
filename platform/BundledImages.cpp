/*
 * Turns image names into icons and images from the application's resources. The loaders share
 * bundledImagePath(), and a name it cannot resolve gives bundledIcon() and bundledImage() a null
 * object to return.
 */
#include "BundledImages.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

namespace tessivo {

QString bundledImagePath(const QString& name) {
    const QString base = QStringLiteral(":/images/") + name;
    if (name.contains(QLatin1Char('.')))
        return QFile::exists(base) ? base : QString();
    // The order decides when a name is bundled in several formats: "play_open" gives its .svg
    // before its .png.
    for (const char* extension : {".svg", ".png", ".jpg"}) {
        const QString path = base + QLatin1String(extension);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

QIcon bundledIcon(const QString& name) {
    const QString path = bundledImagePath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QImage bundledImage(const QString& name) {
    const QString path = bundledImagePath(name);
    return path.isEmpty() ? QImage() : QImage(path);
}

namespace {

constexpr double kDisabledOpacity = 0.3;

QPixmap faded(const QPixmap& pixmap) {
    QPixmap result(pixmap.size());
    // size() counts device pixels, so the ratio must match before painting: a 40-pixel pixmap at
    // ratio 2 is then drawn 20 units wide and fills all 40 pixels.
    result.setDevicePixelRatio(pixmap.devicePixelRatio());
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setOpacity(kDisabledOpacity);
    painter.drawPixmap(0, 0, pixmap);
    return result;
}

} // namespace

QIcon buttonIcon(const QString& normalName, const QString& alternateName, const QSize& size) {
    const QString normal = bundledImagePath(normalName);
    const QString alternate = bundledImagePath(alternateName);
    QIcon icon;
    icon.addFile(normal, size, QIcon::Normal);
    icon.addFile(alternate, size, QIcon::Active);
    icon.addFile(alternate, size, QIcon::Selected);
    icon.addPixmap(faded(QIcon(normal).pixmap(size)), QIcon::Disabled);
    return icon;
}

} // namespace tessivo

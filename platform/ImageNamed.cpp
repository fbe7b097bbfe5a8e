/*
 * Resolves image names to resource paths under :/images/ and loads icons or bitmaps from them; an
 * unresolved name gives a null object.
 */
#include "ImageNamed.h"

#include <QFile>

QString LQImagePath(const QString& name) {
    const QString base = QStringLiteral(":/images/") + name;
    // A name with a dot counts as complete: "a.b" is never tried as "a.b.png".
    if (name.contains(QLatin1Char('.')))
        return QFile::exists(base) ? base : QString();
    for (const char* extension : {".svg", ".png", ".jpg"}) {
        const QString path = base + QLatin1String(extension);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

QIcon LQImageNamed(const QString& name) {
    const QString path = LQImagePath(name);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QImage LQBitmapNamed(const QString& name) {
    const QString path = LQImagePath(name);
    return path.isEmpty() ? QImage() : QImage(path);
}

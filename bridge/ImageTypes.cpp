#include "ImageTypes.h"

#include <QByteArrayList>
#include <QImageReader>

namespace tessivo {

namespace {

// The photo types Tessivo takes, whatever else Qt's plug-ins can read (icons,
// vector drawings and animations are not photos to cut out).
const QStringList kPhotoExtensions = {
    QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("tif"),
    QStringLiteral("tiff"), QStringLiteral("bmp"),  QStringLiteral("webp")};

QStringList computeReadableExtensions() {
    const QByteArrayList formats = QImageReader::supportedImageFormats();
    QStringList readable;
    for (const QString& extension : kPhotoExtensions) {
        if (formats.contains(extension.toLatin1()))
            readable << extension;
    }
    return readable;
}

} // namespace

QStringList readableImageExtensions() {
    // The plug-ins do not change while the process runs.
    static const QStringList readable = computeReadableExtensions();
    return readable;
}

bool isReadableImageFile(const QFileInfo& info) {
    return !info.isDir() && readableImageExtensions().contains(info.suffix().toLower());
}

} // namespace tessivo

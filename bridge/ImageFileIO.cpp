#include "ImageFileIO.h"

#include "ImageOpenCV.h"

#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

void installImageAllocationLimit() { QImageReader::setAllocationLimit(kImageAllocationLimitMB); }

LoadedImage loadPhoto(const QString& path) {
    installImageAllocationLimit();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {{}, reader.errorString()};
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    image.setColorSpace(QColorSpace());
    image.convertTo(QImage::Format_RGBA8888_Premultiplied);
    image = pixelSizeImage(image);
    if (image.isNull())
        return {{}, QStringLiteral("not enough memory to hold the decoded image")};
    return {image, {}};
}

bool writePNG(const QImage& image, const QString& path, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("no image to write"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    QImageWriter writer(&file, "png");
    // Straight alpha is what PNG stores; converting up front avoids a second pass in the writer.
    if (!writer.write(image.convertToFormat(QImage::Format_RGBA8888))) {
        file.cancelWriting();
        return fail(writer.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

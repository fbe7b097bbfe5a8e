#include "ImageFileIO.h"

#include "ImageOpenCV.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

void installImageAllocationLimit() {
    QImageReader::setAllocationLimit(kImageAllocationLimitMB);
}

QString notARegularFileReason(const QString& path) {
    std::error_code error;
    const auto status = std::filesystem::status(QFile::encodeName(path).toStdString(), error);
    if (std::filesystem::is_regular_file(status))
        return {};
    if (status.type() == std::filesystem::file_type::not_found)
        return QStringLiteral("no such file");
    if (error)
        return QString::fromStdString(error.message());
    if (std::filesystem::is_directory(status))
        return QStringLiteral("is a folder");
    return QStringLiteral("not a regular file");
}

LoadedImage loadPhoto(const QString& path) {
    if (QString reason = notARegularFileReason(path); !reason.isEmpty())
        return {{}, reason};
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

namespace {

// Drops every chunk of `type` from a PNG stream. Qt always writes a physical
// resolution; a cut-out has pixels, not a print size.
QByteArray withoutChunk(const QByteArray& png, const char* type) {
    constexpr qsizetype kSignature = 8, kFraming = 12; // length, type, CRC
    QByteArray out = png.left(kSignature);
    for (qsizetype at = kSignature; at + kFraming <= png.size();) {
        const auto* p = reinterpret_cast<const uchar*>(png.constData() + at);
        const qsizetype length = qsizetype(quint32(p[0]) << 24 | quint32(p[1]) << 16 |
                                           quint32(p[2]) << 8 | quint32(p[3]));
        const qsizetype chunk = kFraming + length;
        if (length < 0 || at + chunk > png.size())
            return png; // not a stream we understand: keep it whole
        if (png.mid(at + 4, 4) != type)
            out.append(png.mid(at, chunk));
        at += chunk;
    }
    return out;
}

} // namespace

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
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, "png");
    // Straight alpha is what PNG stores; converting up front avoids a second pass in the writer.
    if (!writer.write(image.convertToFormat(QImage::Format_RGBA8888))) {
        file.cancelWriting();
        return fail(writer.errorString());
    }
    const QByteArray png = withoutChunk(encoded.data(), "pHYs");
    if (file.write(png) != png.size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

#include "ImageRotated.h"

#include "ExifOrientation.h"
#include "ImageFileIO.h"
#include "ImageOpenCV.h"
#include "ImageReducedDecode.h"

#include <QCache>
#include <QDateTime>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

// Free turns get a square this much wider than the longer side, not the
// diagonal: the corners of a long picture may fall outside it.
constexpr int kFreeTurnMargin = 20;

// Bits per sample of the decoder's own pixel format; grey keeps its size in
// the first field too.
int bitsPerSample(QImage::Format format) {
    const int bits = QImage::toPixelFormat(format).redSize();
    return bits > 0 ? bits : 8;
}

// The longer side brought down to `maxPixelSize`, never enlarged.
QSize boundedSize(const QSize& stored, int maxPixelSize) {
    if (std::max(stored.width(), stored.height()) <= maxPixelSize)
        return stored;
    return stored.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Previews that had to be decoded in full are kept, so that showing the same
// folder again does not decode its photos in full again.
constexpr qsizetype kFullDecodeCacheBytes = 16 * 1024 * 1024;

QString fullDecodeCacheKey(const QString& path, int maxPixelSize) {
    const QFileInfo info(path);
    return QStringLiteral("%1|%2|%3|%4")
        .arg(path)
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch())
        .arg(maxPixelSize);
}

struct FullDecodeCache {
    QMutex lock;
    QCache<QString, QImage> previews{kFullDecodeCacheBytes};
};

FullDecodeCache& fullDecodeCache() {
    static FullDecodeCache cache;
    return cache;
}

QImage decodeInFull(QImageReader& reader, int maxPixelSize) {
    const QString key = fullDecodeCacheKey(reader.fileName(), maxPixelSize);
    FullDecodeCache& cache = fullDecodeCache();
    {
        const QMutexLocker locker(&cache.lock);
        if (const QImage* cached = cache.previews.object(key))
            return *cached;
    }
    const QImage preview = resizedToMaxLength(reader.read(), maxPixelSize);
    if (!preview.isNull()) {
        const QMutexLocker locker(&cache.lock);
        cache.previews.insert(key, new QImage(preview), preview.sizeInBytes());
    }
    return preview;
}

// The picture brought down to about maxPixelSize without holding it in full
// where that can be helped: JPEG and PNG decoders shrink as they go, TIFF and
// BMP are sampled row by row here, and what is left is decoded in full once.
QImage decodeBounded(QImageReader& reader, const QSize& known, int maxPixelSize) {
    if (!known.isValid())
        return reader.read();
    if (reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(boundedSize(known, maxPixelSize));
        return reader.read();
    }
    // Sampled at twice the size and shrunk smoothly by the caller: nearest
    // sampling alone would alias.
    const QImage reduced =
        readReducedImage(reader.fileName(), boundedSize(known, 2 * maxPixelSize));
    return reduced.isNull() ? decodeInFull(reader, maxPixelSize) : reduced;
}

bool isQuarterTurn(float turn) {
    const float size = std::fabs(turn);
    return size == 90.0f || size == 270.0f;
}

// Nearest neighbour on a transparent square, turned about the centres.
QImage turnedOnSquare(const QImage& source, float turn) {
    const int side = std::max(source.width(), source.height()) + kFreeTurnMargin;
    QImage out = filledImage(QSizeF(side, side), Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.translate(side / 2.0, side / 2.0);
    // Qt's y axis points down, so counter-clockwise on screen is negative here.
    painter.rotate(-turn);
    painter.drawImage(QPointF(-source.width() / 2.0, -source.height() / 2.0), source);
    return out;
}

} // namespace

QImage previewImageWithURL(const QUrl& url, int maxPixelSize, QVariantMap* imageProperties) {
    if (!url.isLocalFile() || maxPixelSize < 1 ||
        !notARegularFileReason(url.toLocalFile()).isEmpty())
        return {};
    QImageReader reader(url.toLocalFile());
    // Turning is ours, after the reduced decode.
    reader.setAutoTransform(false);
    const QSize known = reader.size();
    const QImage::Format nativeFormat = reader.imageFormat();
    const int orientation = fileOrientation(reader);
    const QImage decoded = decodeBounded(reader, known, maxPixelSize);
    if (decoded.isNull())
        return {};
    // Only a decoder that cannot tell its size up front gets shrunk afterwards.
    const QImage preview = inWorkingFormat(resizedToMaxLength(decoded, maxPixelSize));
    if (preview.isNull())
        return {};
    if (imageProperties) {
        const QSize stored = known.isValid() ? known : decoded.size();
        const QImage::Format format =
            nativeFormat == QImage::Format_Invalid ? decoded.format() : nativeFormat;
        *imageProperties = {
            {kImagePropertyPixelWidth, stored.width()},
            {kImagePropertyPixelHeight, stored.height()},
            {kImagePropertyOrientation, orientation},
            {kImagePropertyDepth, bitsPerSample(format)},
        };
    }
    return uprightImage(preview, orientation);
}

QImage uprightImage(const QImage& image, int orientation) {
    switch (orientation) {
    case 2:
        return mirroredImage(image, true);
    case 3:
        return rotatedImage(image, 180);
    case 4:
        return mirroredImage(image, false);
    case 5:
        return mirroredImage(rotatedImage(image, 90), false);
    case 6:
        return rotatedImage(image, -90);
    case 7:
        return mirroredImage(rotatedImage(image, 90), true);
    case 8:
        return rotatedImage(image, 90);
    default:
        return image;
    }
}

QImage rotatedImage(const QImage& image, float angle) {
    const float turn = std::fmod(angle, 360.0f);
    if (turn == 0.0f || image.isNull())
        return image;
    const QImage source = inWorkingFormat(image);
    if (std::fabs(turn) == 180.0f)
        return source.mirrored(true, true);
    // QTransform makes exact matrices for these angles, which Qt copies pixel for pixel.
    if (isQuarterTurn(turn))
        return source.transformed(QTransform().rotate(-turn));
    return turnedOnSquare(source, turn);
}

QImage mirroredImage(const QImage& image, bool horizontally) {
    if (image.isNull())
        return image;
    return inWorkingFormat(image).mirrored(horizontally, !horizontally);
}

} // namespace tessivo

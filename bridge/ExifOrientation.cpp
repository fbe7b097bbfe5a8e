#include "ExifOrientation.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>

#include <optional>

namespace tessivo {

namespace {

constexpr int kOrientationTagId = 0x0112;
constexpr int kShortType = 3;
// An EXIF chunk larger than this is not read: a few bytes of header may claim gigabytes.
constexpr qint64 kLargestExif = 1 << 20;

struct OrientationTag {
    int tag;
    QImageIOHandler::Transformation transformation;
};

// How Qt reports each EXIF orientation tag. Tag 1 reads like no tag at all.
constexpr OrientationTag kOrientationTags[] = {
    {2, QImageIOHandler::TransformationMirror},
    {3, QImageIOHandler::TransformationRotate180},
    {4, QImageIOHandler::TransformationFlip},
    {5, QImageIOHandler::TransformationFlipAndRotate90},
    {6, QImageIOHandler::TransformationRotate90},
    {7, QImageIOHandler::TransformationMirrorAndRotate90},
    {8, QImageIOHandler::TransformationRotate270},
};

int orientationTag(QImageIOHandler::Transformations transformations) {
    for (const OrientationTag& entry : kOrientationTags)
        if (transformations == entry.transformation)
            return entry.tag;
    return 0;
}

// Unsigned integers of `bytes` in either byte order, none past its end.
class Bytes {
public:
    Bytes(const QByteArray& bytes, bool bigEndian) : _bytes(bytes), _bigEndian(bigEndian) {}

    std::optional<quint32> read(qint64 at, int size) const {
        if (at < 0 || at + size > _bytes.size())
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < size; ++i) {
            const quint32 byte = uchar(_bytes[at + (_bigEndian ? i : size - 1 - i)]);
            value = value << 8 | byte;
        }
        return value;
    }

private:
    const QByteArray& _bytes;
    bool _bigEndian;
};

// How a file format frames its chunks, and the one holding its EXIF block.
struct ChunkFormat {
    QByteArray magic;  // the file's first bytes
    qint64 magicAt;    // where they start
    qint64 firstChunk; // where the chunks start
    bool lengthFirst;  // PNG: length, then type; RIFF: type, then length
    bool bigEndian;    // of the length
    qint64 trailer;    // bytes after each body (PNG's CRC)
    bool padded;       // bodies rounded up to even lengths (RIFF)
    QByteArray exifType;
};

const ChunkFormat kChunkFormats[] = {
    {QByteArray("\x89PNG\r\n\x1a\n", 8), 0, 8, true, true, 4, false, "eXIf"},
    {"WEBP", 8, 12, false, false, 0, true, "EXIF"},
};

// The body of the first chunk of `format.exifType` in `file`; empty when
// there is none or it is too large to be an EXIF block.
QByteArray exifChunk(QFile& file, const ChunkFormat& format) {
    constexpr int kHeader = 8;
    for (qint64 at = format.firstChunk; file.seek(at);) {
        const QByteArray header = file.read(kHeader);
        if (header.size() < kHeader)
            return {};
        const qint64 length = *Bytes(header, format.bigEndian).read(format.lengthFirst ? 0 : 4, 4);
        if (header.mid(format.lengthFirst ? 4 : 0, 4) == format.exifType)
            return length <= kLargestExif ? file.read(length) : QByteArray();
        at += kHeader + length + format.trailer + (format.padded ? length % 2 : 0);
    }
    return {};
}

// The orientation tag in the EXIF chunk of the file at `path`; 0 for a file
// of another format or without one.
int chunkOrientation(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray start = file.peek(16);
    for (const ChunkFormat& format : kChunkFormats)
        if (start.mid(format.magicAt, format.magic.size()) == format.magic)
            return exifOrientation(exifChunk(file, format));
    return 0;
}

} // namespace

int exifOrientation(const QByteArray& exif) {
    static const QByteArray kExifHeader("Exif\0\0", 6);
    const QByteArray tiff = exif.startsWith(kExifHeader) ? exif.mid(kExifHeader.size()) : exif;
    if (!tiff.startsWith("II") && !tiff.startsWith("MM"))
        return 0;
    const Bytes bytes(tiff, tiff.startsWith("MM"));
    if (bytes.read(2, 2) != 42u)
        return 0;
    const std::optional<quint32> directory = bytes.read(4, 4);
    const std::optional<quint32> entries = directory ? bytes.read(*directory, 2) : std::nullopt;
    if (!entries)
        return 0;
    for (quint32 i = 0; i < *entries; ++i) {
        const qint64 entry = qint64(*directory) + 2 + 12 * qint64(i);
        const std::optional<quint32> id = bytes.read(entry, 2);
        if (!id)
            return 0;
        if (*id != kOrientationTagId)
            continue;
        if (bytes.read(entry + 2, 2) != quint32(kShortType) || bytes.read(entry + 4, 4) < 1u)
            return 0;
        const std::optional<quint32> tag = bytes.read(entry + 8, 2);
        return tag && *tag >= 1 && *tag <= 8 ? int(*tag) : 0;
    }
    return 0;
}

int fileOrientation(QImageReader& reader) {
    if (const int reported = orientationTag(reader.transformation()))
        return reported;
    const int tag = reader.fileName().isEmpty() ? 0 : chunkOrientation(reader.fileName());
    return tag >= 2 ? tag : 0;
}

} // namespace tessivo

/*
 * Builds small EXIF blocks and places them in JPEG, PNG and WebP containers byte by byte. Qt
 * encodes the plain image, then the chunk with its length, padding or checksum is spliced in. The
 * byte order differs by container: big-endian for JPEG and PNG, little-endian for RIFF, and the
 * caller's choice inside the EXIF block.
 */
#include "ExifFiles.h"

#include <QBuffer>
#include <QImageWriter>

namespace tessivo::ExifFiles {

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(image.convertToFormat(QImage::Format_RGB32)) ? buffer.data() : QByteArray();
}

// The lowest `size` bytes of the value: 0x0112 in two bytes is 01 12 big-endian and 12 01
// little-endian.
QByteArray unsignedBytes(quint32 value, int size, bool bigEndian) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[bigEndian ? size - 1 - i : i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// The CRC of PNG chunks (ISO 3309).
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

// RIFF chunks start at even offsets: a 5-byte body gets one zero byte after it, while the size
// field still says 5.
QByteArray riffChunk(const QByteArray& type, const QByteArray& body) {
    QByteArray chunk = type + unsignedBytes(quint32(body.size()), 4, false) + body;
    return body.size() % 2 ? chunk + '\0' : chunk;
}

} // namespace

QByteArray orientationBlock(int tag, bool bigEndian) {
    auto bytes = [bigEndian](quint32 value, int size) {
        return unsignedBytes(value, size, bigEndian);
    };
    // The 8 is the offset of the directory, right behind the 8-byte header. A two-byte value sits
    // at the start of its four-byte field, so the two zero bytes follow it in either byte order.
    // The block is 26 bytes long.
    return QByteArray(bigEndian ? "MM" : "II") + bytes(42, 2) + bytes(8, 4) // header
           + bytes(1, 2)                                                    // one entry
           + bytes(0x0112, 2) + bytes(3, 2) + bytes(1, 4) + bytes(quint32(tag), 2) + bytes(0, 2) +
           bytes(0, 4); // no next directory
}

QByteArray jpegSegment(const QByteArray& exif) {
    const QByteArray payload = QByteArray("Exif\0\0", 6) + exif;
    // The length counts its own two bytes but not the marker: a 26-byte block makes a payload of
    // 32 and a length of 34.
    return QByteArray("\xff\xe1", 2) + unsignedBytes(quint32(payload.size() + 2), 2, true) +
           payload;
}

QByteArray pngWithExif(const QImage& image, const QByteArray& exif) {
    constexpr int kAfterHeader = 8 + 8 + 13 + 4; // signature, IHDR
    const QByteArray typed = "eXIf" + exif;
    QByteArray png = encoded(image, "png", -1);
    // The length covers the data alone, the CRC the type and the data.
    png.insert(kAfterHeader, unsignedBytes(quint32(exif.size()), 4, true) + typed +
                                 unsignedBytes(crc32(typed), 4, true));
    return png;
}

QByteArray webpWithExif(const QImage& image, const QByteArray& exif) {
    constexpr int kRiffHeader = 12;
    constexpr char kHasExif = 0x08;
    const QByteArray simple = encoded(image, "webp", 100); // 100: lossless, one VP8L chunk
    if (simple.size() <= kRiffHeader || !simple.startsWith("RIFF"))
        return {};
    // The canvas size is stored less one in three bytes: a width of 300 becomes 299, or 2B 01 00.
    const QByteArray extended = QByteArray(1, kHasExif) + QByteArray(3, '\0') +
                                unsignedBytes(quint32(image.width() - 1), 3, false) +
                                unsignedBytes(quint32(image.height() - 1), 3, false);
    const QByteArray chunks =
        riffChunk("VP8X", extended) + simple.mid(kRiffHeader) + riffChunk("EXIF", exif);
    // The RIFF size leaves out the first eight bytes but includes the four of "WEBP".
    return "RIFF" + unsignedBytes(quint32(4 + chunks.size()), 4, false) + "WEBP" + chunks;
}

} // namespace tessivo::ExifFiles

/*
 * Reads a BMP or TIFF file at a reduced size by picking the nearest stored pixel for each output
 * pixel, without averaging. The first four bytes choose the reader; each reader then opens the
 * file again, checks the header against the few layouts it handles, and samples rows through a
 * single row buffer. BMP rows are reached by seeking, while TIFF rows are read in order from the
 * top. Both use the same index mapping for rows and columns. A layout that is not handled or a
 * failed read gives a null image.
 */
#include "ImageReducedDecode.h"

#include <QFile>
#include <QtEndian>

#include <tiffio.h>

#include <array>
#include <memory>
#include <vector>

namespace tessivo {

namespace {

// Guards against headers claiming absurd sizes before anything is allocated.
constexpr qint64 kMaximumSide = 1 << 20;

// The stored index whose centre lies nearest to the centre of `index` of `count`.
int sourceIndex(int index, int count, int sourceCount) {
    // Integer form of (index + 0.5) * sourceCount / count. Taking 3 of 12 gives 2, 6 and 10. The
    // result stays below sourceCount while index is below count, and never falls as index grows,
    // which the TIFF row loop relies on. `count` must not be 0.
    return static_cast<int>((2 * qint64(index) + 1) * sourceCount / (2 * qint64(count)));
}

// Filled by readBmpLayout and usable only when that returns true. `stride` is the padded length of
// a stored row in bytes; `palette` stays empty for 24 and 32 bits.
struct BmpLayout {
    qint64 pixelOffset = 0;
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    qint64 stride = 0;
    std::vector<QRgb> palette;
};

template <typename T> T readLittle(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

bool isIndexed(int bitsPerPixel) {
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
}

// Uncompressed files of 1, 4, 8, 24 or 32 bits with a header of at least 40 bytes.
bool readBmpLayout(QFile& file, BmpLayout& layout) {
    // 54 bytes are the 14-byte file header and the 40-byte info header.
    const QByteArray header = file.read(54);
    if (header.size() < 54 || !header.startsWith("BM"))
        return false;
    const auto headerSize = readLittle<quint32>(header, 14);
    const auto height = readLittle<qint32>(header, 22);
    const auto compression = readLittle<quint32>(header, 30);
    layout.pixelOffset = readLittle<quint32>(header, 10);
    layout.width = readLittle<qint32>(header, 18);
    // A negative height marks rows stored from the top down. It is widened before negation because
    // the lowest 32-bit value has no positive counterpart; narrowed back to int, that one is
    // rejected by the check below.
    layout.height = height < 0 ? -qint64(height) : height;
    layout.topDown = height < 0;
    layout.bitsPerPixel = readLittle<quint16>(header, 28);
    if (headerSize < 40 || compression != 0 || layout.width <= 0 || layout.height <= 0 ||
        layout.width > kMaximumSide || layout.height > kMaximumSide)
        return false;
    if (!isIndexed(layout.bitsPerPixel) && layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32)
        return false;
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, so (240 + 31) / 32
    // * 4 = 32 bytes.
    layout.stride = (qint64(layout.width) * layout.bitsPerPixel + 31) / 32 * 4;
    // All rows must lie within the file, so a truncated file or an invented size is turned down
    // before the image and row buffer are allocated.
    if (layout.pixelOffset + layout.stride * layout.height > file.size())
        return false;
    if (isIndexed(layout.bitsPerPixel)) {
        const quint32 full = 1u << layout.bitsPerPixel;
        quint32 colours = readLittle<quint32>(header, 46);
        // A count of 0 stands for the full table. Larger counts are capped, which also bounds the
        // read below.
        colours = colours == 0 || colours > full ? full : colours;
        // The colour table follows the info header, which may be longer than 40 bytes. Its entries
        // are four bytes each: blue, green, red and one unused.
        if (!file.seek(14 + headerSize))
            return false;
        const QByteArray table = file.read(colours * 4);
        if (table.size() < int(colours * 4))
            return false;
        for (quint32 i = 0; i < colours; ++i)
            layout.palette.push_back(
                qRgb(uchar(table[i * 4 + 2]), uchar(table[i * 4 + 1]), uchar(table[i * 4])));
        // An index of up to 8 bits can then never reach past the table; one without a stored
        // colour comes out black.
        layout.palette.resize(256, qRgb(0, 0, 0));
    }
    return true;
}

QRgb bmpPixel(const BmpLayout& layout, const uchar* row, int x) {
    if (isIndexed(layout.bitsPerPixel)) {
        // Indexes are packed from the high bits of each byte.
        const int bits = layout.bitsPerPixel;
        const qint64 bit = qint64(x) * bits;
        // With 4 bits and x = 3, bit is 12, so the pixel sits in byte 1 with shift 0, the low
        // half. For x = 2 the shift is 4, the high half.
        const int shift = 8 - bits - int(bit % 8);
        return layout.palette[(row[bit / 8] >> shift) & ((1 << bits) - 1)];
    }
    // Stored as blue, green, red; a fourth byte, if there is one, is ignored and the pixel comes
    // out opaque.
    const uchar* pixel = row + qint64(x) * (layout.bitsPerPixel / 8);
    return qRgb(pixel[2], pixel[1], pixel[0]);
}

QImage readReducedBmp(const QString& path, const QSize& size) {
    QFile file(path);
    BmpLayout layout;
    if (!file.open(QIODevice::ReadOnly) || !readBmpLayout(file, layout))
        return {};
    QImage out(size, QImage::Format_RGB32);
    QByteArray row(layout.stride, Qt::Uninitialized);
    for (int y = 0; y < size.height(); ++y) {
        const int sy = sourceIndex(y, size.height(), layout.height);
        // Bottom-up files store the last picture row first: in a picture of 100 rows, row 0 is
        // stored row 99.
        const int stored = layout.topDown ? sy : layout.height - 1 - sy;
        if (!file.seek(layout.pixelOffset + stored * layout.stride) ||
            file.read(row.data(), layout.stride) != layout.stride)
            return {};
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* bytes = reinterpret_cast<const uchar*>(row.constData());
        for (int x = 0; x < size.width(); ++x)
            line[x] = bmpPixel(layout, bytes, sourceIndex(x, size.width(), layout.width));
    }
    return out;
}

// libtiff reports to stderr unless told otherwise; a file that does not read
// here is decoded by Qt, which has its own say.
int silentTiffHandler(TIFF*, void*, const char*, const char*, va_list) {
    // A non-zero result tells libtiff the message has been dealt with, so its global handler is
    // not called as well.
    return 1;
}

struct TiffCloser {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

std::unique_ptr<TIFF, TiffCloser> openTiff(const QString& path) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    // The handlers are set for this one file, which leaves the process-wide ones, and other
    // threads using libtiff, alone.
    TIFFOpenOptionsSetErrorHandlerExtR(options, silentTiffHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, silentTiffHandler, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFOpenExt(QFile::encodeName(path).constData(), "r", options));
    // The options are needed only during the open call and are freed whether or not it succeeded.
    TIFFOpenOptionsFree(options);
    return tiff;
}

struct TiffLayout {
    quint32 width = 0;
    quint32 height = 0;
    quint16 samples = 0;
};

// 8-bit grey, RGB and RGBA in strips, samples side by side.
bool readTiffLayout(TIFF* tiff, TiffLayout& layout) {
    // Fields absent from the file keep their starting values or get libtiff's defaults. A missing
    // width or height thus stays 0 and is rejected at the end.
    quint16 bits = 0, photometric = 0, planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    // Only grey with 0 as black qualifies; inverted grey and palette files are refused, as
    // tiffPixel does not translate their values.
    const bool grey = photometric == PHOTOMETRIC_MINISBLACK && layout.samples == 1;
    const bool colour =
        photometric == PHOTOMETRIC_RGB && (layout.samples == 3 || layout.samples == 4);
    return !TIFFIsTiled(tiff) && bits == 8 && planar == PLANARCONFIG_CONTIG && (grey || colour) &&
           layout.width > 0 && layout.height > 0 && layout.width <= kMaximumSide &&
           layout.height <= kMaximumSide;
}

QRgb tiffPixel(const TiffLayout& layout, const uchar* row, int x) {
    const uchar* pixel = row + qint64(x) * layout.samples;
    if (layout.samples == 1)
        return qRgb(pixel[0], pixel[0], pixel[0]);
    return qRgba(pixel[0], pixel[1], pixel[2], layout.samples == 4 ? pixel[3] : 255);
}

QImage readReducedTiff(const QString& path, const QSize& size) {
    const auto tiff = openTiff(path);
    TiffLayout layout;
    if (!tiff || !readTiffLayout(tiff.get(), layout))
        return {};
    QImage out(size, QImage::Format_ARGB32);
    std::vector<uchar> row(static_cast<size_t>(TIFFScanlineSize64(tiff.get())));
    // tiffPixel reads up to width * samples bytes without checking, so a shorter scanline must be
    // refused here.
    if (row.size() < size_t(layout.width) * layout.samples)
        return {};
    // Compressed strips are read in order, so every row passes through the
    // one buffer; only the sampled ones are kept.
    int y = 0;
    // Stops as soon as the last output row is filled: for 3 rows out of 12, stored row 11 is never
    // read.
    for (quint32 stored = 0; stored < layout.height && y < size.height(); ++stored) {
        if (TIFFReadScanline(tiff.get(), row.data(), stored, 0) < 0)
            return {};
        // A loop rather than a test, since an output taller than the source uses one stored row
        // several times: 4 rows from 2 take rows 0, 0, 1, 1.
        while (y < size.height() &&
               quint32(sourceIndex(y, size.height(), layout.height)) == stored) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                line[x] = tiffPixel(layout, row.data(), sourceIndex(x, size.width(), layout.width));
            ++y;
        }
    }
    return y == size.height() ? out : QImage();
}

} // namespace

QImage readReducedImage(const QString& path, const QSize& size) {
    // Also keeps sourceIndex from dividing by zero.
    if (size.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray magic = file.read(4);
    if (magic.startsWith("BM"))
        return readReducedBmp(path, size);
    // The length is given because both signatures contain a zero byte, which would otherwise end
    // the string early. II marks little-endian files and MM big-endian ones.
    if (magic == QByteArray("II*\0", 4) || magic == QByteArray("MM\0*", 4))
        return readReducedTiff(path, size);
    return {};
}

} // namespace tessivo

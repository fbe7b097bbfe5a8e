#pragma once

#include <QImage>
#include <QString>

#include <shared_mutex>

class QImageReader;

namespace tessivo {

// Opening photos for editing and writing results.

struct LoadedImage {
    QImage image; // null on failure
    QString error;
    // The failure was memory running out, not the file.
    bool outOfMemory = false;
};

// Why an image of `size` failed to decode or convert: the memory it needs.
LoadedImage outOfMemoryFor(const QSize& size);

// Largest photo we agree to decode, in megabytes of decoded pixels. Generous
// enough for 100-megapixel photos; bounds what a hostile file can make us allocate.
inline constexpr int kImageAllocationLimitMB = 1024;

// Why `path` cannot be read as an image file, found without opening it; empty
// for a regular file. A FIFO or a device would block the reader forever.
QString notARegularFileReason(const QString& path);

// Decodes the file `reader` names, or returns null and why: the file is not
// regular, claims more pixels than the allocation limit allows, or the decoder
// reports it cut short or corrupt (it would fill the rest with grey), or
// memory runs out (told apart from a damaged file). The
// decoder's messages go into that reason instead of onto stderr.
LoadedImage readImageFile(QImageReader& reader);

// Raises Qt's decode limit for the whole process (Qt refuses ~32 MP by default).
void installImageAllocationLimit();

// Decodes a photo upright (EXIF orientation applied), in sRGB, in the standard
// rendering, with its size equal to its pixel size.
LoadedImage loadPhoto(const QString& path);

// Writes a PNG with alpha atomically: on failure an existing file is untouched.
bool writePNG(const QImage& image, const QString& path, QString* error = nullptr);
// The same for any format QImageWriter knows ("png", "webp", "jpeg"), at
// `quality` (-1: the writer's default). JPEG gets the image over black.
bool writeImageFile(const QImage& image, const QString& path, const QByteArray& format, int quality,
                    QString* error = nullptr);

// Whole-file writes hold this shared while their temporary file exists. A
// process ending on a signal takes it for good, so that it leaves neither a
// temporary file nor a half-written one behind.
std::shared_mutex& fileWriteLock();

} // namespace tessivo

#include "ImageFileIO.h"

#include "ExifOrientation.h"
#include "ImageOpenCV.h"
#include "ImageRotated.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace tessivo {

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

namespace {

// Where decoder messages of the current thread go while a read collects them.
thread_local QStringList* tDecoderMessages = nullptr;
std::atomic<QtMessageHandler> gNextHandler{nullptr};
std::mutex gHandlerLock;

void collectingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (tDecoderMessages) {
        tDecoderMessages->append(text);
        return;
    }
    if (const QtMessageHandler next = gNextHandler.load())
        next(type, context, text);
}

// Collects the messages Qt's decoders send on this thread. The handler stays
// installed: restoring the previous one would race with reads on other
// threads. Messages of other threads pass through to the handler before it.
class DecoderMessages {
public:
    DecoderMessages() {
        {
            std::lock_guard lock(gHandlerLock);
            const QtMessageHandler previous = qInstallMessageHandler(collectingHandler);
            if (previous != collectingHandler)
                gNextHandler.store(previous);
        }
        tDecoderMessages = &_messages;
    }
    ~DecoderMessages() { tDecoderMessages = nullptr; }
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // libjpeg's words for data that ran out or made no sense; it still
    // returns an image, grey where the data was missing.
    QString damage() const {
        for (const QString& text : _messages)
            if (text.contains(QLatin1String("Premature end")) ||
                text.contains(QLatin1String("Corrupt")))
                return text.trimmed();
        return {};
    }

private:
    QStringList _messages;
};

bool exceedsAllocationLimit(const QSize& size) {
    constexpr qint64 kBytesPerPixel = 4;
    return size.isValid() && QImageReader::allocationLimit() > 0 &&
           qint64(size.width()) * size.height() * kBytesPerPixel >
               qint64(QImageReader::allocationLimit()) * 1024 * 1024;
}

// Decoders report a failed allocation of their image as a read error.
bool lacksMemoryFor(const QSize& size, QImage::Format format) {
    return size.isValid() &&
           QImage(size, format == QImage::Format_Invalid ? QImage::Format_ARGB32 : format).isNull();
}

} // namespace

LoadedImage outOfMemoryFor(const QSize& size) {
    return {
        {},
        QStringLiteral("out of memory for its %1 x %2 pixels").arg(size.width()).arg(size.height()),
        true};
}

LoadedImage readImageFile(QImageReader& reader) {
    if (QString reason = notARegularFileReason(reader.fileName()); !reason.isEmpty())
        return {{}, reason};
    installImageAllocationLimit();
    DecoderMessages messages;
    // Refused before decoding: a few bytes may claim gigapixels.
    const QSize claimed = reader.size();
    if (exceedsAllocationLimit(claimed))
        return {{},
                QStringLiteral("claims %1 x %2 pixels, more than Tessivo opens")
                    .arg(claimed.width())
                    .arg(claimed.height())};
    const QImage::Format format = reader.imageFormat();
    QImage image = reader.read();
    if (image.isNull() && lacksMemoryFor(claimed, format))
        return outOfMemoryFor(claimed);
    if (image.isNull())
        return {{}, reader.errorString()};
    if (const QString damage = messages.damage(); !damage.isEmpty())
        return {{}, damage};
    return {image, {}};
}

LoadedImage loadPhoto(const QString& path) {
    QImageReader reader(path);
    // Turned by us, as previews are: Qt's decoders leave the orientation of
    // PNG and WebP files unread.
    reader.setAutoTransform(false);
    LoadedImage loaded = readImageFile(reader);
    if (loaded.image.isNull())
        return loaded;
    const QSize size = loaded.image.size();
    const QImage image = uprightImage(pixelSizeImage(inStandardRendering(std::move(loaded.image))),
                                      fileOrientation(reader));
    if (image.isNull())
        return outOfMemoryFor(size);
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

// Why saving failed, from errno where there is one: Qt loses the reason of a
// failed flush, and cancelWriting() puts its own words in its place.
QString saveFailure(const QSaveFile& file, int error) {
    if (error == ENOSPC)
        return QStringLiteral("no space left on device");
    if (error != 0)
        return QString::fromStdString(std::generic_category().message(error));
    return file.errorString();
}

} // namespace

std::shared_mutex& fileWriteLock() {
    static std::shared_mutex lock;
    return lock;
}

namespace {

// What each writer takes without converting again itself, converted on this
// thread: PNG stores straight alpha, Qt's WebP writer wants ARGB32, JPEG has
// no alpha at all.
QImage inWriterFormat(const QImage& image, const QByteArray& format) {
    if (format == "jpeg")
        return convertedOnThisThread(image, QImage::Format_RGB888);
    if (format == "webp")
        return convertedOnThisThread(image, QImage::Format_ARGB32);
    // An opaque picture needs no alpha channel.
    return convertedOnThisThread(image, image.hasAlphaChannel() ? QImage::Format_RGBA8888
                                                                : QImage::Format_RGB888);
}

} // namespace

bool writePNG(const QImage& image, const QString& path, QString* error) {
    return writeImageFile(image, path, "png", -1, error);
}

bool writeImageFile(const QImage& image, const QString& path, const QByteArray& format, int quality,
                    QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (image.isNull())
        return fail(QStringLiteral("no image to write"));
    // Encoded before the file is opened: the temporary file then lives for
    // the writing of the bytes alone, which a signal waits for.
    QBuffer encoded;
    encoded.open(QIODevice::WriteOnly);
    QImageWriter writer(&encoded, format);
    writer.setQuality(quality);
    if (!writer.write(inWriterFormat(image, format)))
        return fail(writer.errorString());
    const QByteArray bytes =
        format == "png" ? withoutChunk(encoded.data(), "pHYs") : encoded.data();
    encoded.close();

    std::shared_lock writing(fileWriteLock());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    errno = 0;
    // commit() flushes on close without checking that every byte got written.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = saveFailure(file, errno);
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(saveFailure(file, errno));
    return true;
}

} // namespace tessivo

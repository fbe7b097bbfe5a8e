#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace tessivo {

// One image file of a folder, with a small preview loaded on request.
// Main thread only; the decoding itself runs on the background pool.
class FolderPhoto : public QObject {
    Q_OBJECT
public:
    static constexpr int kPreviewMaxPixelSize = 160;
    // Decodes at once on the preview pool, which all files share; the rest
    // wait in line, newest first.
    static constexpr int kPreviewLoadsAtOnce = 2;

    // What the file system says of a file; read off the main thread by a scan.
    struct ResourceValues {
        QString fileType;
        quint64 fileSize = 0;
        QDateTime dateLastUpdated;
        bool operator==(const ResourceValues&) const = default;
    };
    // Each value only if it can be read. Any thread.
    static ResourceValues readResourceValues(const QFileInfo& info);

    // Reads the file's type, size and date, each only if it can be read.
    explicit FolderPhoto(const QUrl& url, QObject* parent = nullptr);
    FolderPhoto(const QUrl& url, const ResourceValues& values, QObject* parent = nullptr);

    QUrl url() const { return _url; }
    QString filename() const;
    QString fileType() const { return _values.fileType; }
    quint64 fileSize() const { return _values.fileSize; }
    QDateTime dateLastUpdated() const { return _values.dateLastUpdated; }
    QImage previewImage() const { return _previewImage; }
    // The file was read for its preview and did not decode.
    bool previewFailed() const { return _previewFailed; }
    bool isRemoved() const { return _isRemoved; }
    void setRemoved() { _isRemoved = true; }

    // What the file system says of the file now. A file that changed (a copy
    // that was still being written, say) is read again for its preview.
    void setResourceValues(const ResourceValues& values);
    // Starts loading the preview unless it is there or already on its way.
    void requestPreviewImage();
    // The stored size, orientation and depth; empty until the preview has loaded.
    QVariantMap imageProperties() const { return _imageProperties; }

    // Previews waiting or decoding, over all files (the benchmark waits for none).
    static int pendingPreviewLoads();

signals:
    // The preview is set, turned out unreadable, or is to be made again; never
    // sent for a file already removed from its folder.
    void previewDidLoad(FolderPhoto* file);

private:
    friend class FolderPhotoPreviewQueue;
    void loadPreview();
    void previewDidArrive(const QImage& preview, const QVariantMap& properties);

    QUrl _url;
    ResourceValues _values;
    QImage _previewImage;
    QVariantMap _imageProperties;
    bool _isRemoved = false;
    bool _previewRequested = false;
    bool _previewFailed = false;
};

} // namespace tessivo

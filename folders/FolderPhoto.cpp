#include "FolderPhoto.h"

#include "DevicePixels.h"

#include "ImageRotated.h"
#include "LatestJob.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <deque>

namespace tessivo {

// The one preview queue all files share (main thread only). Requests wait
// here and at most kPreviewLoadsAtOnce decode at a time, so a folder of
// thousands of photos never floods the pool, and the newest request goes
// first: the thumbnails on screen now, not those scrolled past.
class FolderPhotoPreviewQueue {
public:
    static FolderPhotoPreviewQueue& shared() {
        static FolderPhotoPreviewQueue queue;
        return queue;
    }
    void add(FolderPhoto* file) {
        _waiting.emplace_back(file);
        pump();
    }
    void loadDidEnd() {
        --_running;
        pump();
    }
    int pending() const { return _running + static_cast<int>(_waiting.size()); }

    // A small low-priority pool of its own: hundreds of previews never queue
    // ahead of the photo being opened or re-blurred on the background pool,
    // nor hold its threads, which priorities cannot take back once a decode
    // has started (a dual-core machine has but two).
    static QThreadPool& pool() {
        static QThreadPool* threads = [] {
            auto* created = new QThreadPool(QCoreApplication::instance());
            created->setObjectName(QStringLiteral("FolderPhoto Preview Loading Queue"));
            created->setMaxThreadCount(FolderPhoto::kPreviewLoadsAtOnce);
            created->setThreadPriority(QThread::LowPriority);
            return created;
        }();
        return *threads;
    }

private:
    void pump() {
        while (_running < FolderPhoto::kPreviewLoadsAtOnce && !_waiting.empty()) {
            const QPointer<FolderPhoto> file = _waiting.back();
            _waiting.pop_back();
            if (!file || file->isRemoved())
                continue;
            ++_running;
            file->loadPreview();
        }
    }
    std::deque<QPointer<FolderPhoto>> _waiting;
    int _running = 0;
};

FolderPhoto::ResourceValues FolderPhoto::readResourceValues(const QFileInfo& info) {
    if (!info.exists())
        return {};
    return {QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name(),
            static_cast<quint64>(info.size()), info.lastModified()};
}

FolderPhoto::FolderPhoto(const QUrl& url, QObject* parent)
    : FolderPhoto(url, readResourceValues(QFileInfo(url.toLocalFile())), parent) {
}

FolderPhoto::FolderPhoto(const QUrl& url, const ResourceValues& values, QObject* parent)
    : QObject(parent), _url(url), _values(values) {
}

QString FolderPhoto::filename() const {
    return _url.fileName();
}

int FolderPhoto::pendingPreviewLoads() {
    return FolderPhotoPreviewQueue::shared().pending();
}

void FolderPhoto::setResourceValues(const ResourceValues& values) {
    if (values == _values)
        return;
    _values = values;
    if (_previewImage.isNull() && !_previewFailed)
        return;
    _previewImage = QImage();
    _imageProperties.clear();
    _previewFailed = _previewRequested = false;
    if (!_isRemoved)
        emit previewDidLoad(this);
}

void FolderPhoto::requestPreviewImage() {
    if (!_previewImage.isNull() || _previewRequested)
        return;
    _previewRequested = true;
    FolderPhotoPreviewQueue::shared().add(this);
}

void FolderPhoto::loadPreview() {
    struct Loaded {
        QImage preview;
        QVariantMap properties;
    };
    // The application object outlives every file: the queue hears of the end
    // even when the file has gone meanwhile.
    const int pixelSize = int(std::ceil(kPreviewMaxPixelSize * highestDevicePixelRatio()));
    runInBackground(
        QCoreApplication::instance(),
        [url = _url, pixelSize] {
            Loaded loaded;
            loaded.preview = previewImageWithURL(url, pixelSize, &loaded.properties);
            return loaded;
        },
        [self = QPointer<FolderPhoto>(this)](const Loaded& loaded) {
            FolderPhotoPreviewQueue::shared().loadDidEnd();
            if (self)
                self->previewDidArrive(loaded.preview, loaded.properties);
        },
        JobPriority::Awaited, FolderPhotoPreviewQueue::pool());
}

void FolderPhoto::previewDidArrive(const QImage& preview, const QVariantMap& properties) {
    // A file that does not decode is not asked again; the strip says it cannot be read.
    _previewFailed = preview.isNull();
    _previewImage = preview;
    _imageProperties = properties;
    if (!_isRemoved)
        emit previewDidLoad(this);
}

} // namespace tessivo

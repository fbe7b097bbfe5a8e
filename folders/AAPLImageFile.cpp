#include "AAPLImageFile.h"

#include "ImageRotated.h"
#include "MainQueue.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <deque>

// The one preview queue all files share (main thread only). Requests wait
// here and at most kPreviewLoadsAtOnce decode at a time, so a folder of
// thousands of photos never floods the pool, and the newest request goes
// first: the thumbnails on screen now, not those scrolled past.
class AAPLImageFilePreviewQueue {
public:
    static AAPLImageFilePreviewQueue& shared() {
        static AAPLImageFilePreviewQueue queue;
        return queue;
    }
    void add(AAPLImageFile* file) {
        _waiting.emplace_back(file);
        pump();
    }
    void loadDidEnd() {
        --_running;
        pump();
    }
    int pending() const { return _running + static_cast<int>(_waiting.size()); }

    // A small low-priority pool of its own: hundreds of previews never queue
    // ahead of the photo being opened or re-blurred on the background pool.
    static QThreadPool& pool() {
        static QThreadPool* threads = [] {
            auto* created = new QThreadPool(QCoreApplication::instance());
            created->setObjectName(QStringLiteral("AAPLImageFile Preview Loading Queue"));
            created->setMaxThreadCount(AAPLImageFile::kPreviewLoadsAtOnce);
            created->setThreadPriority(QThread::LowPriority);
            return created;
        }();
        return *threads;
    }

private:
    void pump() {
        while (_running < AAPLImageFile::kPreviewLoadsAtOnce && !_waiting.empty()) {
            const QPointer<AAPLImageFile> file = _waiting.back();
            _waiting.pop_back();
            if (!file || file->isRemoved())
                continue;
            ++_running;
            file->loadPreview();
        }
    }
    std::deque<QPointer<AAPLImageFile>> _waiting;
    int _running = 0;
};

AAPLImageFile::ResourceValues AAPLImageFile::readResourceValues(const QFileInfo& info) {
    if (!info.exists())
        return {};
    return {QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name(),
            static_cast<quint64>(info.size()), info.lastModified()};
}

AAPLImageFile::AAPLImageFile(const QUrl& url, QObject* parent)
    : AAPLImageFile(url, readResourceValues(QFileInfo(url.toLocalFile())), parent) {
}

AAPLImageFile::AAPLImageFile(const QUrl& url, const ResourceValues& values, QObject* parent)
    : QObject(parent), _url(url), _values(values) {
}

QString AAPLImageFile::filename() const {
    return _url.fileName();
}

int AAPLImageFile::pendingPreviewLoads() {
    return AAPLImageFilePreviewQueue::shared().pending();
}

void AAPLImageFile::requestPreviewImage() {
    if (!_previewImage.isNull() || _previewRequested)
        return;
    _previewRequested = true;
    AAPLImageFilePreviewQueue::shared().add(this);
}

void AAPLImageFile::loadPreview() {
    AAPLImageFilePreviewQueue::pool().start([url = _url, self = QPointer<AAPLImageFile>(this)] {
        QVariantMap properties;
        QImage preview = previewImageWithURL(url, kPreviewMaxPixelSize, &properties);
        // The application object outlives every file: the queue hears of the end
        // even when the file has gone meanwhile.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        dispatchAsyncMain(application, [self, preview = std::move(preview), properties] {
            AAPLImageFilePreviewQueue::shared().loadDidEnd();
            if (self)
                self->previewDidArrive(preview, properties);
        });
    });
}

void AAPLImageFile::previewDidArrive(const QImage& preview, const QVariantMap& properties) {
    // A file that does not decode stays without a preview and is not asked again.
    if (preview.isNull())
        return;
    _previewImage = preview;
    _imageProperties = properties;
    if (!_isRemoved)
        emit previewDidLoad(this);
}

#include "FolderPhotos.h"

#include "FolderPhoto.h"
#include "FolderWatcher.h"
#include "ImageTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tessivo {

FolderPhotos::FolderPhotos(const QUrl& rootURL, QObject* parent)
    : QObject(parent), _rootURL(rootURL) {
    // Observers may queue or record the preview report.
    qRegisterMetaType<FolderPhoto*>();
    startWatching();
}

FolderPhotos::~FolderPhotos() {
    stopFileTreeScan();
    stopWatchingFolder();
}

void FolderPhotos::changeRootURL(const QUrl& rootURL) {
    _rootURL = rootURL;
    stopWatchingFolder();
    startWatching();
}

void FolderPhotos::startWatching() {
    _fileTreeWatcherThread = new FolderWatcher(
        _rootURL.toLocalFile(), [this] { startOrRestartFileTreeScan(); }, this);
    _fileTreeWatcherThread->start();
}

void FolderPhotos::stopWatchingFolder() {
    if (!_fileTreeWatcherThread)
        return;
    _fileTreeWatcherThread->detachChangeHandler();
    _fileTreeWatcherThread->cancel();
    delete _fileTreeWatcherThread;
}

void FolderPhotos::startOrRestartFileTreeScan() {
    _scan.run([folder = _rootURL.toLocalFile()] { return scanFolder(folder); },
              [this](const ScanResult& result) { applyScan(result); });
}

void FolderPhotos::stopFileTreeScan() {
    _scan.cancel();
}

FolderPhotos::ScanResult FolderPhotos::scanFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return {FolderState::Missing, {}, {}};
    const QDir dir(folder);
    if (!info.isReadable() || !info.isExecutable())
        return {FolderState::Unreadable, {}, {}};
    ScanResult result;
    // No QDir::System: FIFOs, sockets and devices are never listed, let alone opened.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.isFile() && isReadableImageFile(entry)) {
            result.paths << entry.absoluteFilePath();
            result.values << FolderPhoto::readResourceValues(entry);
        }
    }
    return result;
}

void FolderPhotos::applyScan(const ScanResult& result) {
    _folderState = result.state;
    const QSet<QString> present(result.paths.begin(), result.paths.end());
    for (int index = static_cast<int>(_imageFiles.size()) - 1; index >= 0; --index) {
        if (!present.contains(_imageFiles.at(index)->url().toLocalFile()))
            removeImageFileAtIndex(index);
    }
    QList<FolderPhoto*> added;
    for (qsizetype i = 0; i < result.paths.size(); ++i) {
        const QUrl url = QUrl::fromLocalFile(result.paths.at(i));
        if (!_imageFilesByURL.contains(url))
            added << new FolderPhoto(url, result.values.at(i), this);
    }
    if (!added.isEmpty()) {
        // One report for the whole batch: a folder of thousands arrives in one step.
        const int first = static_cast<int>(_imageFiles.size());
        const int last = first + static_cast<int>(added.size()) - 1;
        emit imageFilesWillInsert(first, last);
        for (FolderPhoto* file : added)
            adopt(file, static_cast<int>(_imageFiles.size()));
        emit imageFilesInserted(first, last);
    }
    emit fileTreeScanDidFinish();
}

FolderPhoto* FolderPhotos::imageFileForURL(const QUrl& url) const {
    return _imageFilesByURL.value(url);
}

void FolderPhotos::addImageFile(FolderPhoto* file) {
    insertImageFile(file, static_cast<int>(_imageFiles.size()));
}

void FolderPhotos::insertImageFile(FolderPhoto* file, int index) {
    emit imageFilesWillInsert(index, index);
    adopt(file, index);
    emit imageFilesInserted(index, index);
}

void FolderPhotos::adopt(FolderPhoto* file, int index) {
    file->setParent(this);
    _imageFiles.insert(index, file);
    _imageFilesByURL.insert(file->url(), file);
    connect(file, &FolderPhoto::previewDidLoad, this, &FolderPhotos::imageFilePreviewDidLoad);
}

void FolderPhotos::removeImageFile(FolderPhoto* file) {
    const int index = static_cast<int>(_imageFiles.indexOf(file));
    if (index < 0)
        return;
    file->setRemoved();
    emit imageFileWillRemove(index);
    _imageFiles.removeAt(index);
    _imageFilesByURL.remove(file->url());
    emit imageFileRemoved(index);
    // Observers may still hold it until this turn ends.
    file->deleteLater();
}

void FolderPhotos::removeImageFileAtIndex(int index) {
    removeImageFile(_imageFiles.at(index));
}

void FolderPhotos::removeAllImageFiles() {
    for (int index = static_cast<int>(_imageFiles.size()) - 1; index >= 0; --index)
        removeImageFileAtIndex(index);
}

} // namespace tessivo

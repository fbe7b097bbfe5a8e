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
    // A scan of the folder before is no longer wanted.
    ++_scanGeneration;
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

// One scan at a time: a slow (network) folder that keeps changing would
// otherwise pile scans up on the pool. Requests while one runs make one more
// scan once it is done.
void FolderPhotos::startOrRestartFileTreeScan() {
    _scanWanted = true;
    if (!_scanRunning)
        startScan();
}

void FolderPhotos::startScan() {
    _scanWanted = false;
    _scanRunning = true;
    runInBackground(
        this, [folder = _rootURL.toLocalFile()] { return scanFolder(folder); },
        [this, generation = _scanGeneration](const ScanResult& result) {
            _scanRunning = false;
            if (generation == _scanGeneration)
                applyScan(result);
            if (_scanWanted)
                startScan();
        });
}

void FolderPhotos::stopFileTreeScan() {
    ++_scanGeneration;
    _scanWanted = false;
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

// New files go where the listing puts them, by name, among the files already
// shown, which keep their order; each run of new neighbours is reported in one
// go, so a folder of thousands arrives in one step.
void FolderPhotos::applyScan(const ScanResult& result) {
    _folderState = result.state;
    const QSet<QString> present(result.paths.begin(), result.paths.end());
    for (int index = static_cast<int>(_imageFiles.size()) - 1; index >= 0; --index) {
        if (!present.contains(_imageFiles.at(index)->url().toLocalFile()))
            removeImageFileAtIndex(index);
    }
    QList<FolderPhoto*> run;
    int row = 0;
    const auto insertRun = [&] {
        if (run.isEmpty())
            return;
        const int first = row - static_cast<int>(run.size());
        emit imageFilesWillInsert(first, row - 1);
        for (qsizetype k = 0; k < run.size(); ++k)
            adopt(run.at(k), first + static_cast<int>(k));
        emit imageFilesInserted(first, row - 1);
        run.clear();
    };
    for (qsizetype i = 0; i < result.paths.size(); ++i) {
        const QUrl url = QUrl::fromLocalFile(result.paths.at(i));
        if (FolderPhoto* known = _imageFilesByURL.value(url)) {
            known->setResourceValues(result.values.at(i));
            insertRun();
            row = _imageFiles.value(row) == known
                      ? row + 1
                      : static_cast<int>(_imageFiles.indexOf(known)) + 1;
        } else {
            run << new FolderPhoto(url, result.values.at(i), this);
            ++row;
        }
    }
    insertRun();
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

#pragma once

#include "FolderPhoto.h"
#include "LatestJob.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

namespace tessivo {

class FolderWatcher;

// The live list of the image files directly inside one folder: scanned on the
// background pool, rescanned when the folder changes on disk, and reported to
// observers one insertion or removal at a time, with indexes. The files are in
// the order of their names; new ones are inserted in their places. Main thread only.
class FolderPhotos : public QObject {
    Q_OBJECT
public:
    enum class FolderState { Listed, Missing, Unreadable };
    // What one scan found: the image files in the order they were listed,
    // with what the file system says of each.
    struct ScanResult {
        FolderState state = FolderState::Listed;
        QStringList paths;
        QList<FolderPhoto::ResourceValues> values;
    };

    // Watches the folder at once; the owner starts the first scan.
    explicit FolderPhotos(const QUrl& rootURL, QObject* parent = nullptr);
    ~FolderPhotos() override;

    // Watches the new folder instead; neither empties the list nor scans.
    void changeRootURL(const QUrl& rootURL);
    void startOrRestartFileTreeScan();
    // The result of a scan under way is dropped, and no further scan asked for is made.
    void stopFileTreeScan();
    void stopWatchingFolder();

    FolderPhoto* imageFileForURL(const QUrl& url) const;
    void addImageFile(FolderPhoto* file);
    void insertImageFile(FolderPhoto* file, int index);
    void removeImageFile(FolderPhoto* file);
    void removeImageFileAtIndex(int index);
    void removeAllImageFiles();

    const QList<FolderPhoto*>& imageFiles() const { return _imageFiles; }
    QUrl rootURL() const { return _rootURL; }
    // How the last scan found the folder.
    FolderState folderState() const { return _folderState; }

    // The regular image files directly inside `folder`, by name; hidden ones
    // too. Never opens a file, so a FIFO cannot block it. Any thread.
    static ScanResult scanFolder(const QString& folder);

signals:
    void imageFilesWillInsert(int first, int last);
    void imageFilesInserted(int first, int last);
    void imageFileWillRemove(int index);
    void imageFileRemoved(int index);
    void imageFilePreviewDidLoad(FolderPhoto* file);
    // After the list has taken in a scan's result.
    void fileTreeScanDidFinish();

private:
    void startWatching();
    void startScan();
    void applyScan(const ScanResult& result);
    // Into the list and the lookup, without reporting.
    void adopt(FolderPhoto* file, int index);

    QUrl _rootURL;
    QList<FolderPhoto*> _imageFiles;
    QHash<QUrl, FolderPhoto*> _imageFilesByURL;
    QPointer<FolderWatcher> _fileTreeWatcherThread;
    bool _scanRunning = false;
    // A scan was asked for while one ran.
    bool _scanWanted = false;
    // Moves on when a scan's result is no longer wanted.
    quint64 _scanGeneration = 0;
    FolderState _folderState = FolderState::Listed;
};

} // namespace tessivo

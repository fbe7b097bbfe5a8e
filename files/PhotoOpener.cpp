/*
 * Resolves what the user or the system named to one photo and decodes it. photoFor() turns a file
 * or folder into a photo URL, and decode() first asks the neighbour cache, then falls back to a
 * background job. Both routes end in the same decoded() signal, so listeners cannot tell them
 * apart.
 */
#include "PhotoOpener.h"

#include "Alert.h"
#include "FilePanels.h"
#include "FolderLookup.h"
#include "ImageFileIO.h"
#include "ImageTypes.h"
#include "NeighbourPhotoCache.h"
#include "SavedFolders.h"
#include "Translations.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace tessivo {

PhotoOpener::PhotoOpener(QObject* parent)
    : QObject(parent), _neighbours(new NeighbourPhotoCache(this)) {
}

QUrl PhotoOpener::askForPhoto(QWidget* parent, const QString& folder) {
    const FilePanels::OpenRequest request{fileTypes(), true, folder};
    const QUrl url = FilePanels::runOpenPanel(request, parent);
    if (!url.isEmpty())
        SavedFolders::remember(SettingsKeys::LastOpenFolder, url);
    return url;
}

QUrl PhotoOpener::photoFor(const QUrl& url, QWidget* parent) {
    const QFileInfo info(url.toLocalFile());
    if (!url.isLocalFile() || !info.exists()) {
        reportFailure(url, notARegularFileReason(url.toLocalFile()), parent);
        return {};
    }
    // A file is passed on as it is, whatever its type; one that cannot be read shows up only when
    // it is decoded.
    const QUrl photo = info.isDir() ? FolderLookup::firstPhotoUrl(url) : url;
    // failed() goes out at once and the warning follows after kDeferralDelay. The parent may be
    // destroyed in between, so the QPointer then yields null instead of a dangling pointer.
    if (photo.isEmpty()) {
        emit failed(url);
        QTimer::singleShot(kDeferralDelay, this, [parent = QPointer<QWidget>(parent)] {
            Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("Empty_Image_Folder_Warning"),
                              {QT_TRID_NOOP("OK")}, parent);
        });
    }
    return photo;
}

void PhotoOpener::decode(const QUrl& url) {
    // Only the latest request shows: a decode of an earlier one is dropped, and
    // so is an earlier delivery of the neighbours (taking a photo replaces it).
    _decodeJob.cancel();
    auto deliver = [this, url](const LoadedImage& photo) { emit decoded(url, photo); };
    // True means the cache has taken over the delivery, so no job is started.
    if (_neighbours->takePhoto(url, deliver))
        return;
    // A large photo takes seconds to decode: the worker sees only the path.
    _decodeJob.run([url] { return loadPhoto(url.toLocalFile()); }, deliver);
}

void PhotoOpener::cancel() {
    // The photo awaited may come from the job or from the cache, so both are stopped.
    _decodeJob.cancel();
    _neighbours->dropDelivery();
}

void PhotoOpener::reportFailure(const QUrl& url, const QString& reason, QWidget* parent) {
    Alert::runWarning(QT_TRID_NOOP("Warning"), QT_TRID_NOOP("CannotOpenImage"),
                      {QT_TRID_NOOP("OK")}, parent,
                      {QFileInfo(url.toLocalFile()).fileName(), reason});
    emit failed(url);
}

QStringList PhotoOpener::fileTypes() {
    const QStringList extensions = readableImageExtensions();
    // A second list grows while the first is walked, since appending to the list under iteration
    // could invalidate the loop. "jpg, png" becomes "jpg, png, JPG, PNG".
    QStringList types = extensions;
    for (const QString& extension : extensions)
        types << extension.toUpper();
    return types;
}

} // namespace tessivo

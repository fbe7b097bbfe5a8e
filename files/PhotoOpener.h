#pragma once

#include "LatestJob.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>

class QWidget;

namespace tessivo {

struct LoadedImage;
class NeighbourPhotoCache;

// Finds and decodes the photo to open: the Open panel, files and folders
// named from outside, and a decode off the main thread of which only the
// latest request is delivered. A neighbour decoded ahead shows at once.
class PhotoOpener : public QObject {
    Q_OBJECT
public:
    // Warnings wait this long, so that the window the request came from has settled.
    static constexpr std::chrono::milliseconds kDeferralDelay{100};

    explicit PhotoOpener(QObject* parent = nullptr);

    // The Open panel in `folder`; the chosen photo, or empty when cancelled.
    QUrl askForPhoto(QWidget* parent, const QString& folder);
    // The photo a file or a folder (its first photo) stands for; empty after
    // telling the user why not.
    QUrl photoFor(const QUrl& url, QWidget* parent);
    // decoded() follows, unless a newer request or cancel() comes first.
    void decode(const QUrl& url);
    void cancel();
    void reportFailure(const QUrl& url, const QString& reason, QWidget* parent);
    NeighbourPhotoCache& neighbours() const { return *_neighbours; }
    // Each readable extension in lower and upper case.
    static QStringList fileTypes();

signals:
    // A photo that could not be decoded arrives with a null image and a reason.
    void decoded(const QUrl& url, const LoadedImage& photo);
    void failed(const QUrl& url);

private:
    LatestJob<LoadedImage> _decodeJob;
    NeighbourPhotoCache* _neighbours;
};

} // namespace tessivo

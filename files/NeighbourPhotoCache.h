#pragma once

#include "ImageFileIO.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace tessivo {

// The photos next to the one being edited, decoded ahead on the background
// queue so that a step to one of them shows at once. One decode at a time,
// so that a photo the user asks for meanwhile never queues behind two of
// them; at most kCapacity photos held. A photo whose file changed on disk
// after it was read is never handed out. Main thread.
class NeighbourPhotoCache : public QObject {
    Q_OBJECT
public:
    static constexpr int kCapacity = 2;
    using Delivery = std::function<void(const LoadedImage& photo)>;

    explicit NeighbourPhotoCache(QObject* parent = nullptr);

    // Decodes these (at most kCapacity, first first) and lets go of every other photo.
    void decodeAhead(const QList<QUrl>& urls);
    // The photo on screen: kept, at no cost while the document shares it, so
    // that a step back to it needs no decode.
    void setShownPhoto(const QUrl& url, const LoadedImage& photo);
    // Hands the decoded photo of `url` to `delivery` on a later turn: the one
    // held, or the one being decoded when that ends. False when there is
    // neither; `delivery` is then dropped. Replaces any earlier delivery.
    bool takePhoto(const QUrl& url, Delivery delivery);
    // The delivery of takePhoto() never comes.
    void dropDelivery();
    // Lets go of every photo held or wanted; a delivery under way still comes.
    void clear();
    // Nothing decoding: every wanted photo is held or failed.
    bool isIdle() const { return _decoding.isEmpty(); }
    bool holds(const QUrl& url) const;

signals:
    void becameIdle();

private:
    // What the file system says of a file, to tell a changed file.
    struct Stamp {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const Stamp& other) const = default;
    };
    struct Entry {
        QUrl url;
        Stamp stamp;
        LoadedImage photo;
    };
    static Stamp stampOf(const QUrl& url);
    void decodeNext();
    void startDecode(const QUrl& url);
    void decodeDidFinish(const QUrl& url, const Stamp& stamp, const LoadedImage& photo);
    void deliver(const LoadedImage& photo);

    QList<QUrl> _wanted;
    std::vector<Entry> _entries;
    std::optional<Entry> _shown;
    QUrl _decoding;
    QUrl _deliveryURL;
    Delivery _delivery;
};

} // namespace tessivo

#include "NeighbourPhotoCache.h"

#include "LatestJob.h"

#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tessivo {

NeighbourPhotoCache::NeighbourPhotoCache(QObject* parent) : QObject(parent) {
}

NeighbourPhotoCache::Stamp NeighbourPhotoCache::stampOf(const QUrl& url) {
    const QFileInfo info(url.toLocalFile());
    if (!info.exists())
        return {};
    return {info.lastModified(), info.size()};
}

bool NeighbourPhotoCache::holds(const QUrl& url) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& entry) { return entry.url == url; });
}

void NeighbourPhotoCache::decodeAhead(const QList<QUrl>& urls) {
    _wanted = urls.mid(0, kCapacity);
    std::erase_if(_entries, [this](const Entry& entry) { return !_wanted.contains(entry.url); });
    if (_shown && _wanted.contains(_shown->url) && !holds(_shown->url))
        _entries.push_back(*_shown);
    decodeNext();
}

void NeighbourPhotoCache::setShownPhoto(const QUrl& url, const LoadedImage& photo) {
    _shown = Entry{url, stampOf(url), photo};
}

void NeighbourPhotoCache::decodeNext() {
    if (!_decoding.isEmpty())
        return;
    const auto next = std::find_if(_wanted.begin(), _wanted.end(),
                                   [this](const QUrl& url) { return !holds(url); });
    if (next == _wanted.end()) {
        emit becameIdle();
        return;
    }
    startDecode(*next);
}

void NeighbourPhotoCache::startDecode(const QUrl& url) {
    _decoding = url;
    // Behind the open the user waits for.
    runInBackground(
        this,
        [url] {
            // Read before the pixels: a change during the decode shows as a new stamp.
            const Stamp stamp = stampOf(url);
            return Entry{url, stamp, loadPhoto(url.toLocalFile())};
        },
        [this](const Entry& decoded) {
            decodeDidFinish(decoded.url, decoded.stamp, decoded.photo);
        },
        JobPriority::Speculative);
}

void NeighbourPhotoCache::decodeDidFinish(const QUrl& url, const Stamp& stamp,
                                          const LoadedImage& photo) {
    _decoding.clear();
    if (url == _deliveryURL && stamp != stampOf(url)) {
        // Changed on disk meanwhile: the user gets the file as it is now.
        startDecode(url);
        return;
    }
    if (url == _deliveryURL) {
        // The user asked for it while it decoded: it goes to the screen, not here.
        deliver(photo);
    } else if (_wanted.contains(url) && !photo.image.isNull() && !holds(url)) {
        _entries.push_back({url, stamp, photo});
    } else if (_wanted.contains(url)) {
        // A file that does not decode is not tried again for this photo.
        _wanted.removeAll(url);
    }
    decodeNext();
}

bool NeighbourPhotoCache::takePhoto(const QUrl& url, Delivery delivery) {
    dropDelivery();
    const auto held = std::find_if(_entries.begin(), _entries.end(),
                                   [&](const Entry& entry) { return entry.url == url; });
    if (held != _entries.end()) {
        Entry entry = std::move(*held);
        _entries.erase(held);
        if (entry.stamp != stampOf(url))
            return takePhoto(url, std::move(delivery));
        _deliveryURL = url;
        _delivery = std::move(delivery);
        // Later, as a decode would answer: callers expect no answer within the request.
        QTimer::singleShot(0, this, [this, url, photo = std::move(entry.photo)] {
            if (_deliveryURL == url)
                deliver(photo);
        });
        return true;
    }
    if (_decoding != url)
        return false;
    _deliveryURL = url;
    _delivery = std::move(delivery);
    return true;
}

void NeighbourPhotoCache::dropDelivery() {
    _deliveryURL.clear();
    _delivery = {};
}

void NeighbourPhotoCache::deliver(const LoadedImage& photo) {
    const Delivery delivery = std::exchange(_delivery, {});
    _deliveryURL.clear();
    if (delivery)
        delivery(photo);
}

// A photo the user waits for is still delivered: only what was decoded ahead goes.
void NeighbourPhotoCache::clear() {
    _wanted.clear();
    _entries.clear();
    _shown.reset();
}

} // namespace tessivo

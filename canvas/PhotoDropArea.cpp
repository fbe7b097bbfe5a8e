/*
 * Offers the first URL of a drag for opening if it is a folder or a readable image file. The same
 * test runs when the drag enters and when it drops, and an accepted URL leaves through
 * photoDropped.
 */
#include "PhotoDropArea.h"

#include "ImageTypes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QStringList>

namespace tessivo {

namespace {

bool isOpenable(const QUrl& url) {
    // Only a local URL has a path that QFileInfo can examine.
    if (!url.isLocalFile())
        return false;
    const QFileInfo info(url.toLocalFile());
    return info.isDir() || isReadableImageFile(info);
}

} // namespace

PhotoDropArea::PhotoDropArea(QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
}

QUrl PhotoDropArea::acceptedUrl(const QList<QUrl>& urls) {
    // The first item is the one that opens, so it alone decides.
    if (urls.isEmpty() || !isOpenable(urls.first()))
        return {};
    return urls.first();
}

void PhotoDropArea::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptedUrl(event->mimeData()->urls()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void PhotoDropArea::dropEvent(QDropEvent* event) {
    const QUrl url = acceptedUrl(event->mimeData()->urls());
    // An empty URL is acceptedUrl()'s refusal; a drag that began in this widget is refused
    // whatever it carries.
    if (url.isEmpty() || event->source() == this) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit photoDropped(url);
}

} // namespace tessivo

#pragma once

#include "LatestJob.h"

#include <QUrl>
#include <QWidget>

class QLabel;

namespace tessivo {

// The card that floats over the canvas while the pointer rests on the
// filmstrip's previous-image or next-image button: what the button would
// open, as a title, a thumbnail and the file's name. The thumbnail is a
// size-bounded preview decoded off the main thread, never the full photo.
class StepPreviewCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbnailMaxPixelSize = 180;

    explicit StepPreviewCard(QWidget* parent = nullptr);

    // Shows `title` and the name of `url` at once, its thumbnail when decoded.
    void setupWithTitle(const QString& title, const QUrl& url);
    QUrl url() const { return _url; }
    QString title() const;
    // Null until the thumbnail of the current file has arrived.
    bool hasThumbnail() const;

signals:
    void thumbnailDidLoad();

private:
    QLabel* _titleLabel = nullptr;
    QLabel* _imageLabel = nullptr;
    QLabel* _nameLabel = nullptr;
    QUrl _url;
    LatestJob<QImage> _thumbnailJob;
};

} // namespace tessivo

/*
 * Builds the floating card once, then refills it on each setupWithTitle call. Title and name
 * change at once, while the picture is decoded by a job whose answer fills the image label and
 * emits thumbnailDidLoad. The remembered URL decides whether a new decode is needed.
 */
#include "StepPreviewCard.h"

#include "ImageRotated.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <cmath>

namespace tessivo {

namespace {

constexpr int kMargin = 8;

} // namespace

StepPreviewCard::StepPreviewCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stepPreviewCard"));
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // The pointer stays on the button below: the card must never take it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("#stepPreviewCard { background: rgba(30, 30, 30, 235);"
                                 " border: 1px solid #808080; border-radius: 6px; }"
                                 "QLabel { color: #e0e0e0; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    _titleLabel = new QLabel(this);
    _imageLabel = new QLabel(this);
    // The fixed square keeps the card's size steady while the picture is empty or changes.
    _imageLabel->setFixedSize(kThumbnailMaxPixelSize, kThumbnailMaxPixelSize);
    _imageLabel->setAlignment(Qt::AlignCenter);
    _nameLabel = new QLabel(this);
    _nameLabel->setMaximumWidth(kThumbnailMaxPixelSize);
    for (QLabel* label : {_titleLabel, _imageLabel, _nameLabel})
        column->addWidget(label, 0, Qt::AlignHCenter);
}

// A repeated call for the same file refreshes the texts but keeps the thumbnail already loaded or
// on its way.
void StepPreviewCard::setupWithTitle(const QString& title, const QUrl& url) {
    _titleLabel->setText(title);
    _nameLabel->setText(_nameLabel->fontMetrics().elidedText(url.fileName(), Qt::ElideMiddle,
                                                             kThumbnailMaxPixelSize));
    if (url == _url)
        return;
    _url = url;
    _imageLabel->clear();
    // Only the answer for the file still shown is taken.
    const double ratio = devicePixelRatioF();
    // The job captures copies, so it touches no widget while decoding. At ratio 1.5 it asks for
    // 180 * 1.5 = 270 pixels, and the ratio set on the result makes those draw as 180.
    _thumbnailJob.run(
        [url, ratio] {
            QImage thumbnail =
                previewImageWithURL(url, int(std::ceil(kThumbnailMaxPixelSize * ratio)));
            thumbnail.setDevicePixelRatio(ratio);
            return thumbnail;
        },
        [this](const QImage& thumbnail) {
            // A null image gives a null pixmap: hasThumbnail stays false, yet the signal still
            // goes out.
            _imageLabel->setPixmap(QPixmap::fromImage(thumbnail));
            emit thumbnailDidLoad();
        });
}

QString StepPreviewCard::title() const {
    return _titleLabel->text();
}

bool StepPreviewCard::hasThumbnail() const {
    return !_imageLabel->pixmap().isNull();
}

} // namespace tessivo

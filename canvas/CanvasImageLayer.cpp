#include "CanvasImageLayer.h"

#include "ImageOpenCV.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace tessivo {

namespace {

// Far below any fitting scale; also ends the search for a level.
constexpr double kSmallestLevel = 1.0 / 4096.0;

// Below this length a further half saves nothing worth its memory.
constexpr int kSmallestReducedSide = 256;

// The raster painter's fast paths take this format; the halves are drawn
// on every paint below 100 %, so they are kept in it.
constexpr QImage::Format kDisplayFormat = QImage::Format_ARGB32_Premultiplied;

std::vector<QImage> halves(const QImage& image) {
    std::vector<QImage> out;
    QImage source = image;
    while (std::max(source.width(), source.height()) > kSmallestReducedSide &&
           std::min(source.width(), source.height()) >= 2) {
        // Area averaging: an exact 2 x 2 box, alias-free.
        const QSizeF half(source.width() / 2, source.height() / 2);
        source = resizeImageToSize(source, half, ImageInterpolationHigh);
        out.push_back(convertedOnThisThread(source, kDisplayFormat));
    }
    return out;
}

} // namespace

void CanvasImageLayer::setImage(const QImage& image) {
    // The document and the canvas both hand over a newly opened photo.
    if (!image.isNull() && image.cacheKey() == _image.cacheKey())
        return;
    // A new cut-out of the same photo keeps showing the old reduced copies
    // for the moment it takes to make its own: same geometry, similar pixels.
    if (image.size() != _image.size())
        _reduced.clear();
    _image = image;
    _halving.cancel();
    QObject::disconnect(_shareConnection);
    emit imageChanged();
    if (image.isNull())
        return;
    // Halving a large image takes longer than a frame: not on the main thread.
    _halving.run([image] { return halves(image); },
                 [this](const std::vector<QImage>& reduced) { setReducedImages(reduced); });
}

void CanvasImageLayer::setImage(const CanvasImageLayer& other) {
    _image = other._image;
    _reduced = other._reduced;
    _halving.cancel();
    QObject::disconnect(_shareConnection);
    // Copies still being made for `other` are shared once they are ready.
    _shareConnection =
        connect(&other, &CanvasImageLayer::reducedImagesChanged, this, [this, &other] {
            if (other._image.cacheKey() == _image.cacheKey())
                setReducedImages(other._reduced);
        });
    emit imageChanged();
}

void CanvasImageLayer::setReducedImages(std::vector<QImage> reduced) {
    _reduced = std::move(reduced);
    emit reducedImagesChanged();
}

QImage CanvasImageLayer::imageForScale(double scale) const {
    const auto halvings = size_t(std::lround(-std::log2(levelForScale(scale))));
    if (halvings == 0 || _reduced.empty())
        return _image;
    return _reduced[std::min(halvings, _reduced.size()) - 1];
}

double CanvasImageLayer::levelForScale(double scale) {
    double level = 1.0;
    while (level / 2.0 >= scale && level > kSmallestLevel)
        level /= 2.0;
    return level;
}

} // namespace tessivo

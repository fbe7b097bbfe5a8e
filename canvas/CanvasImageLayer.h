#pragma once

#include "LatestJob.h"

#include <QImage>
#include <QObject>

#include <vector>

namespace tessivo {

// The image on display in the canvas. Keeps reduced copies so that painting
// below 100 % never scales the full photo.
class CanvasImageLayer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setImage(const QImage& image);
    // Shows the image of `other` and shares its reduced copies.
    void setImage(const CanvasImageLayer& other);
    const QImage& image() const { return _image; }
    // The smallest kept copy whose scale is still at least `scale` of the image.
    QImage imageForScale(double scale) const;
    // The reduction (1, 1/2, 1/4 ...) of the smallest such copy, were all kept.
    static double levelForScale(double scale);

signals:
    void imageChanged();
    // The reduced copies of the current image are ready (made off the main thread).
    void reducedImagesChanged();

private:
    void setReducedImages(std::vector<QImage> reduced);

    QImage _image;
    std::vector<QImage> _reduced; // halves: 1/2, 1/4, ...
    LatestJob<std::vector<QImage>> _halving;
    QMetaObject::Connection _shareConnection;
};

} // namespace tessivo

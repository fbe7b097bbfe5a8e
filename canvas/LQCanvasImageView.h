#pragma once

#include <QImage>
#include <QObject>

// The image on display in the canvas. Keeps reduced copies so that painting
// below 100 % never scales the full photo.
class LQCanvasImageView : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setImage(const QImage& image);
    const QImage& image() const { return _image; }
    // The smallest kept copy whose scale is still at least `scale` of the image.
    QImage imageForScale(double scale) const;

signals:
    void imageChanged();

private:
    QImage _image;
    std::vector<QImage> _reduced; // halves: 1/2, 1/4, ...
};

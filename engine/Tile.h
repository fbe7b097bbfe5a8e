#pragma once

#include <QImage>

namespace tessivo {

// One tile of the second pass. A background tile is pure background; an edge
// tile carries a mask to refine; a foreground tile carries neither.
class Tile {
public:
    bool isBackground() const { return _background; }
    void setBackground(bool background) { _background = background; }
    const QImage& image() const { return _image; }
    void setImage(const QImage& image) { _image = image; }
    const QImage& maskImage() const { return _maskImage; }
    void setMaskImage(const QImage& maskImage) { _maskImage = maskImage; }

private:
    bool _background = false;
    QImage _image;
    QImage _maskImage;
};

} // namespace tessivo

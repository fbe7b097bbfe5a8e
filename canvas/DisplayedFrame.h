#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

namespace tessivo {

// A rectangle over the displayed image (the crop frame, the montage layer),
// in displayed units from the image's top-left corner. It stays on the same
// image pixels as the display zooms: the frame last kept is scaled to the
// image as it is shown now.
class DisplayedFrame {
public:
    // The frame shows while its tool is active; entering the tool sets the
    // frame up afresh.
    void setActive(bool active) {
        _unlocked = _unlocked || (active && !_active);
        _active = active;
    }
    bool isActive() const { return _active; }
    // Until restarted, the frame is to be set up afresh.
    void unlock() { _unlocked = true; }
    bool isUnlocked() const { return _unlocked; }

    // The displayed image, in the canvas's document plane.
    QRectF image() const { return _image; }
    QRectF rect() const { return _rect; }
    void setRect(const QRectF& rect) { _rect = rect; }
    // The frame in the document plane.
    QRectF planeRect() const { return _rect.translated(_image.topLeft()); }

    // Shows the frame on `image`, which later zooms are measured against.
    void restart(const QRectF& image) {
        _image = _measuredOn = image;
        _ratio = QPointF(1.0, 1.0);
        _unlocked = false;
    }
    // Shows the frame on `image`: the frame kept last, scaled to it. Nothing
    // before the first restart.
    std::optional<QRectF> scaledTo(const QRectF& image) {
        _image = image;
        if (_measuredOn.width() <= 0 || _measuredOn.height() <= 0)
            return std::nullopt;
        _ratio =
            QPointF(image.width() / _measuredOn.width(), image.height() / _measuredOn.height());
        return QRectF(_kept.x() * _ratio.x(), _kept.y() * _ratio.y(), _kept.width() * _ratio.x(),
                      _kept.height() * _ratio.y());
    }
    // Keeps the frame as it is now, for the zooms to come.
    void keep() {
        _kept = QRectF(_rect.x() / _ratio.x(), _rect.y() / _ratio.y(), _rect.width() / _ratio.x(),
                       _rect.height() / _ratio.y());
    }
    // The largest frame of `aspect` (height to width) on the image, centred.
    QRectF centred(double aspect) const {
        QRectF c(QPointF(0, 0), _image.size());
        if (c.height() >= aspect * c.width())
            c.setHeight(aspect * c.width());
        else
            c.setWidth(c.height() / aspect);
        c.moveTo((_image.width() - c.width()) / 2.0, (_image.height() - c.height()) / 2.0);
        return c;
    }

private:
    bool _active = false;
    // Locked until the canvas's first image.
    bool _unlocked = false;
    QRectF _image;
    QRectF _rect;
    QRectF _measuredOn;
    QPointF _ratio{1.0, 1.0};
    QRectF _kept;
};

} // namespace tessivo

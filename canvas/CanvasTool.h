#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

namespace tessivo {

// What edits the image under the pointer in one mode of the canvas (brush,
// crop, montage). The canvas keeps the zoom, pans and paints the image; it
// hands the pointer to the active tool, which may draw over the image.
// Every operation is optional.
class CanvasTool {
public:
    // Where the pointer is: in image pixels, in the viewport and in the
    // canvas's document plane.
    struct Pointer {
        QPointF imagePoint;
        QPointF viewportPoint;
        QPointF documentPoint;
    };

    virtual ~CanvasTool() = default;

    // The mode switch selected (or left) the tool's mode; the tool shows or
    // hides what it lays over the image.
    virtual void setActive(bool active) { (void)active; }
    // The left button went down over an image.
    virtual void press(const Pointer& pointer) { (void)pointer; }
    // The pointer moved over the canvas, or the image moved under it.
    // `dragging` while the left button is held over an image.
    virtual void move(const Pointer& pointer, bool dragging) {
        (void)pointer;
        (void)dragging;
    }
    // The left button went up.
    virtual void release(const Pointer& pointer) { (void)pointer; }
    // The left button was pressed twice quickly over an image (after press()).
    virtual void doubleClick(const Pointer& pointer) { (void)pointer; }
    virtual void enter(const Pointer& pointer) { (void)pointer; }
    virtual void leave() {}
    // Zoom, anchor or image changed: an overlay tied to the image follows it.
    virtual void geometryChanged() {}
    // Paints over the image; `area` is the image's part being painted, in
    // viewport coordinates.
    virtual void paintOverlay(QPainter& painter, const QRectF& area) {
        (void)painter;
        (void)area;
    }
};

} // namespace tessivo

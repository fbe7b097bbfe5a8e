#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <algorithm>

namespace tessivo {

// Where the image lies in the canvas: its size, the viewport's, the zoom and
// the anchor point about which it zooms and pans. A plain value: the canvas
// keeps one, tests make their own.
// Image pixels, the document plane and the viewport all have their origin at
// the top left, y down. The document plane holds the scaled image (the
// transform rect) and the viewport (the visible rect). The anchor is a
// relative position in the image (0 to 1 on each axis) that lies at the same
// relative position of the viewport.
class CanvasGeometry {
public:
    static constexpr double kMaximumScale = 4.0;

    QSizeF imageSize() const { return _imageSize; }
    void setImageSize(const QSizeF& size) { _imageSize = size; }
    QSizeF viewportSize() const { return _viewportSize; }
    void setViewportSize(const QSizeF& size) { _viewportSize = size; }
    bool hasImage() const { return _imageSize.width() > 0 && _imageSize.height() > 0; }

    double scale() const { return _scale; }
    // Kept between minimumScale() and kMaximumScale.
    void setScale(double scale);
    double fitScale() const { return _fitScale; }
    // The fit, or 100 % for a photo that fits at a larger scale: 100 % is
    // always reachable.
    double minimumScale() const { return std::min(_fitScale, 1.0); }
    // Fits the image to the viewport as it is now; kept as it was without an image.
    void updateFitScale();
    // The scale at which the image's longer side takes a margin less than
    // the viewport's shorter one.
    static double fittingScale(const QSizeF& imageSize, const QSizeF& viewportSize);
    QPointF anchorPoint() const { return _anchorPoint; }
    // Kept inside the image.
    void setAnchorPoint(const QPointF& anchor);
    // Inside the image, a hair short of its right and top edges.
    static QPointF validatedAnchorPoint(const QPointF& anchor);

    // `anchor`, centred on each axis where the image does not fill the viewport.
    QPointF centerAnchorPoint(const QPointF& anchor) const;
    // The anchor that lies at `documentPoint`, clamped to the image.
    QPointF anchorPointAt(const QPointF& documentPoint) const;
    // The anchor after the image moved by `step` (image fractions, x right,
    // y down). A move towards the image's right or top edge stops there.
    QPointF pannedAnchorPoint(const QPointF& step) const;
    // The anchor after the image was dragged by `viewportDelta` (pixels): the
    // point under the pointer stays under it where the image overflows the
    // viewport.
    QPointF draggedAnchorPoint(const QPointF& viewportDelta) const;
    // The anchor moved towards `target` for a zoom about the pointer.
    QPointF driftedAnchorPoint(const QPointF& target) const;
    // How far the viewport reaches past the image's right and top edges
    // (negative while the image overflows there), with the viewport taken at
    // the document plane's lower-left corner: where pans and zoom drifts stop.
    QPointF farEdgeGaps() const;

    // Centres an image smaller than the viewport.
    QPointF contentOffset() const;
    // The scaled image in the document plane.
    QRectF transformRect() const;
    // The viewport in the document plane.
    QRectF visibleRect() const;
    QPointF documentPoint(const QPointF& viewportPoint) const;

    // Image pixels to viewport coordinates.
    QTransform imageTransform() const;
    QPointF imagePoint(const QPointF& viewportPoint) const;
    QRectF viewportImageRect() const;
    // Whole viewport pixels covering `imageRect`, antialiased fringe included.
    QRect viewportRectOfImageRect(const QRectF& imageRect) const;

    // The source pixels a smoothly scaled drawing of `rect` reads.
    static QRect withFilterReach(const QRectF& rect);

private:
    QSizeF _imageSize{0.0, 0.0};
    QSizeF _viewportSize{0.0, 0.0};
    double _scale = 1.0;
    double _fitScale = 1.0;
    QPointF _anchorPoint{0.5, 0.5};
};

} // namespace tessivo

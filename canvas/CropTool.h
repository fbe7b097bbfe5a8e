#pragma once

#include "CanvasTool.h"

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <array>
#include <cstdint>

namespace tessivo {

class Canvas;

// The crop frame over the displayed image: dims what a crop cuts away, shows
// the thirds, eight handles and the frame's size in image pixels, and lets the
// frame be moved and resized, freely or locked to an aspect ratio.
// The frame c lives in displayed units relative to the displayed image's
// lower-left corner; pointer positions are in the canvas's document plane
// (y up), where the displayed image lies at the transform rect tr.
// Works without a canvas too: then nothing is repainted.
class CropTool : public CanvasTool {
public:
    enum ClipLocation : int32_t {
        Inside = 0,
        LowerLeft = 1,
        LowerRight = 2,
        UpperLeft = 3,
        UpperRight = 4,
        TopEdge = 5,
        BottomEdge = 6,
        LeftEdge = 7,
        RightEdge = 8,
        Outside = 9,
    };
    // The two sides of a ratio entry, smaller first; none for the free and
    // the image's own entries.
    struct Ratio {
        double smaller = 0.0;
        double larger = 0.0;
    };
    static constexpr int32_t kRatioCount = 8;
    static constexpr int32_t kCustomRatioIndex = 0;
    static constexpr int32_t kOriginalRatioIndex = 1;
    static const std::array<Ratio, kRatioCount> ratios;
    // How far outside the frame a press still grabs a handle or an edge.
    static constexpr double kHandleReach = 10.0;
    // Below this pixel size on either side the label leaves the frame.
    static constexpr int32_t kLabelInsideMinimum = 100;

    explicit CropTool(Canvas* canvas = nullptr);

    void setImageWidth(double width) { _imageWidth = width; }
    void setImageHeight(double height) { _imageHeight = height; }
    // The next setTransformRect() sets the frame up afresh.
    void unlockFrame() { _frameUnlocked = true; }
    bool frameUnlocked() const { return _frameUnlocked; }
    virtual void setTransformRect(const QRectF& transformRect);
    QRectF transformRect() const { return _transformRect; }

    void setCurrentRatioIndex(int32_t index);
    int32_t currentRatioIndex() const { return _currentRatioIndex; }
    void setShouldUseCustomRatio(bool custom) { _shouldUseCustomRatio = custom; }
    bool shouldUseCustomRatio() const { return _shouldUseCustomRatio; }
    void setShouldRotateRatio(bool rotate) { _shouldRotateRatio = rotate; }
    bool shouldRotateRatio() const { return _shouldRotateRatio; }

    QRectF clippingRect() const { return _clippingRect; }
    // Stores `rect` clamped into the displayed image.
    virtual void setClippingRect(const QRectF& rect);
    void setClippingRatioWithWidth(double width, double height);
    double xRatio() const { return _xRatio; }
    double yRatio() const { return _yRatio; }
    int32_t clipActualWidth() const { return _clipActualWidth; }
    int32_t clipActualHeight() const { return _clipActualHeight; }
    int32_t clipLocation() const { return _clipLocation; }
    bool shouldDrag() const { return _shouldDrag; }
    // The size label's lower-left corner in the document plane.
    QPointF labelOrigin() const;

    // Pointer input, in document-plane points.
    virtual void mouseDown(const QPointF& point);
    virtual void mouseDragged(const QPointF& point);
    virtual void mouseUp(const QPointF& point);
    void mouseMoved(const QPointF& point);
    void scrollWheel() { _shouldDrag = false; }
    virtual int32_t updateClipLocation(const QPointF& point);
    static bool hitTestLocation(const QPointF& point, const QPointF& origin, double xThickness,
                                double yThickness);
    bool clippingRectIsValid(const QRectF& rect) const;

    // Paints the frame; `visibleRect` is the viewport's place in the document plane.
    void draw(QPainter& painter, const QRectF& visibleRect) const;

    // CanvasTool
    void setActive(bool active) override;
    void press(const Pointer& pointer) override;
    void move(const Pointer& pointer, bool dragging) override;
    void release(const Pointer& pointer) override;
    void geometryChanged() override;
    void paintOverlay(QPainter& painter, const QRectF& area) override;

    // The montage layer keeps its rectangle with the same bookkeeping.
protected:
    struct Handles {
        QPointF center, downLeft, downRight, upLeft, upRight, left, right, up, down;
    };

    virtual void setUpFrame();
    virtual void updateClippingRectWithLocation(const QPointF& point);
    QRectF proposedRect(double dx, double dy) const;
    void updateOffset();
    virtual void updateClippingPoints();
    virtual void updateCursor();
    // The frame in the document plane.
    QRectF frameRect() const;
    // What a repaint of the frame covers, in viewport pixels.
    QRect paintedBounds() const;
    void drawHandles(QPainter& painter, const QRectF& visibleRect) const;
    void drawThirds(QPainter& painter, const QRectF& frame) const;
    void drawLabel(QPainter& painter, const QRectF& visibleRect) const;
    QPointF documentPoint(const QPointF& viewportPoint) const;

    Canvas* _canvas = nullptr;
    bool _active = false;
    double _xRatio = 1.0;
    double _yRatio = 1.0;
    QRectF _originalTransformRect;
    QRectF _transformRect;
    QRectF _clippingRect;
    QPointF _clippingRectMinOffset;
    QSizeF _clippingRectSize;
    double _clippingRatio = 1.0;
    double _clippingRatioRotated = 1.0;
    Handles _handles;
    bool _shouldDrag = false;
    int32_t _clipLocation = Outside;
    int32_t _clipActualWidth = 0;
    int32_t _clipActualHeight = 0;
    // Locked until the canvas's first image.
    bool _frameUnlocked = false;
    QPointF _lastLocation;
    bool _shouldRotateRatio = false;
    bool _shouldUseCustomRatio = false;
    int32_t _currentRatioIndex = kOriginalRatioIndex;
    double _imageWidth = 0.0;
    double _imageHeight = 0.0;
    QRect _lastPaintedBounds;
};

} // namespace tessivo

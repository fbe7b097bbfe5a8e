#pragma once

#include "CanvasTool.h"
#include "DisplayedFrame.h"
#include "FrameHandles.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstdint>

namespace tessivo {

class Canvas;

// The crop frame over the displayed image: dims what a crop cuts away, shows
// the thirds, eight handles and the frame's size in image pixels, and lets the
// frame be moved and resized, freely or locked to an aspect ratio.
// The frame lives in displayed units from the displayed image's top-left
// corner; pointer positions are in the canvas's document plane, where the
// displayed image lies at the transform rect.
// Works without a canvas too: then nothing is repainted.
class CropTool : public CanvasTool {
public:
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
    // Below this pixel size on either side the label leaves the frame.
    static constexpr int32_t kLabelInsideMinimum = 100;

    explicit CropTool(Canvas* canvas = nullptr);

    // The size in pixels of the image the frame lies on, for the label.
    void setImageSize(const QSizeF& size) { _imageSize = size; }
    // The next setTransformRect() sets the frame up afresh.
    void unlockFrame() { _frame.unlock(); }
    bool frameUnlocked() const { return _frame.isUnlocked(); }
    void setTransformRect(const QRectF& transformRect);
    QRectF transformRect() const { return _frame.image(); }

    void setCurrentRatioIndex(int32_t index);
    int32_t currentRatioIndex() const { return _currentRatioIndex; }
    void setShouldUseCustomRatio(bool custom) { _shouldUseCustomRatio = custom; }
    bool shouldUseCustomRatio() const { return _shouldUseCustomRatio; }
    void setShouldRotateRatio(bool rotate) { _shouldRotateRatio = rotate; }
    bool shouldRotateRatio() const { return _shouldRotateRatio; }

    QRectF clippingRect() const { return _frame.rect(); }
    // Stores `rect` clamped into the displayed image.
    void setClippingRect(const QRectF& rect);
    int32_t clipActualWidth() const { return _clipActualWidth; }
    int32_t clipActualHeight() const { return _clipActualHeight; }
    // Where the last pointer event was, as a FrameHandles::Location.
    int32_t clipLocation() const { return _clipLocation; }
    bool shouldDrag() const { return _shouldDrag; }
    // The size label's lower-left corner in the document plane.
    QPointF labelOrigin() const;

    // CanvasTool
    void setActive(bool active) override;
    void press(const Pointer& pointer) override;
    void move(const Pointer& pointer, bool dragging) override;
    void release(const Pointer& pointer) override;
    // Inside the frame, crops as the Crop button does.
    void doubleClick(const Pointer& pointer) override;
    void geometryChanged() override;
    void paintOverlay(QPainter& painter, const QRectF& area) override;

private:
    void setUpFrame();
    void setFrameRatio(double width, double height);
    // Keeps the frame for later zooms and measures it in image pixels.
    void keepFrame();
    int32_t locate(const QPointF& point);
    void updateCursor();
    void dragTo(const QPointF& point);
    QRectF proposedRect(double dx, double dy) const;
    bool clippingRectIsValid(const QRectF& rect) const;
    // The frame moved: its handles follow, and it is repainted.
    void frameChanged();
    // What a repaint of the frame covers, in viewport pixels.
    QRect paintedBounds() const;
    // Paints the frame; `visibleRect` is the viewport's place in the document plane.
    void draw(QPainter& painter, const QRectF& visibleRect) const;
    void drawThirds(QPainter& painter, const QRectF& frame) const;
    void drawLabel(QPainter& painter, const QRectF& visibleRect) const;

    Canvas* _canvas = nullptr;
    DisplayedFrame _frame;
    FrameHandles _handles;
    double _clippingRatio = 1.0;
    double _clippingRatioRotated = 1.0;
    bool _shouldDrag = false;
    int32_t _clipLocation = FrameHandles::Outside;
    int32_t _clipActualWidth = 0;
    int32_t _clipActualHeight = 0;
    QPointF _lastLocation;
    bool _shouldRotateRatio = false;
    bool _shouldUseCustomRatio = false;
    int32_t _currentRatioIndex = kOriginalRatioIndex;
    QSizeF _imageSize{0.0, 0.0};
    QRect _lastPaintedBounds;
};

} // namespace tessivo

#pragma once

#include "CanvasGeometry.h"
#include "CanvasTool.h"
#include "HandPan.h"
#include "StrokeLayerCache.h"
#include "ZoomGesture.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace tessivo {

class StrokeLayer;
class BrushCursor;
class CanvasImageLayer;
class CropTool;
class CanvasOverlay;
class MontageTool;
class ScrollIndicators;
class Document;

// The editing canvas: the image on display over a checkerboard, zoom and pan
// about an anchor point, and the editing overlays stacked on the image.
// Geometry: see CanvasGeometry.
class Canvas : public QWidget {
    Q_OBJECT
public:
    enum Mode : int32_t { BrushMode = 0, CropMode = 1, MontageMode = 2 };
    static constexpr double kMaximumScale = CanvasGeometry::kMaximumScale;
    // An arrow key moves the view by this share of its width or height.
    static constexpr double kArrowPanShare = 0.1;
    // Laid over the image last given to setImage where it shows under the one on display.
    inline static const QColor kWorkingImageTint = QColor::fromRgbF(0.2f, 0.2f, 1.0f, 0.6f);

    // Shows `document` and follows its changes.
    explicit Canvas(Document& document, QWidget* parent = nullptr);
    ~Canvas() override;

    Document& document() const { return _document; }

    void setImage(const QImage& image);
    // A new photo comes: the montage layer forgets how the user arranged it.
    void reset();
    void setMode(int32_t mode);
    int32_t mode() const { return _mode; }

    void zoomIn();
    void zoomOut();
    void zoomToActualSize();
    void zoomToFit();
    void setScale(double scale);
    double scale() const { return _geometry.scale(); }
    double fitScale() const { return _geometry.fitScale(); }
    double minimumScale() const { return _geometry.minimumScale(); }
    void setAnchorPoint(const QPointF& anchor);
    QPointF anchorPoint() const { return _geometry.anchorPoint(); }
    void scrollToAnchorPoint();
    QPointF centerAnchorPoint(const QPointF& anchor) const {
        return geometry().centerAnchorPoint(anchor);
    }
    QPointF anchorPointAt(const QPointF& documentPoint) const {
        return geometry().anchorPointAt(documentPoint);
    }
    QRectF transformRect() const { return geometry().transformRect(); }
    QRectF visibleRect() const { return geometry().visibleRect(); }
    QPointF contentOffset() const { return geometry().contentOffset(); }
    QPointF farEdgeGaps() const { return geometry().farEdgeGaps(); }

    void strokeFix();
    // Keeps the anchor through a burst of viewport resizes.
    void viewportResized();
    // Turns the crop frame into a crop of the document. Right after a zoom
    // event the frame may still be moving: the window waits, blocked, first.
    void crop();
    void updateCropFrame();
    QPointF imagePointAt(const QPointF& viewportPoint) const {
        return geometry().imagePoint(viewportPoint);
    }
    bool scrollEnabled() const { return _scrollEnabled; }
    // Whether the wheel pans rather than zooms.
    void setScrollEnabled(bool enabled);
    void enableScroll();
    void disableScroll();

    CanvasImageLayer* imageView() const { return _imageView; }
    StrokeLayer* strokeLayer() const { return _strokeLayer; }
    BrushCursor* brushView() const { return _brushView; }
    CanvasOverlay* eventView() const { return _eventView; }
    CropTool* cropTool() const { return _cropTool; }
    MontageTool* montageTool() const { return _montageTool; }

    // While the navigator floats over the canvas, a press on the canvas only
    // closes it: no stroke, no pan, no frame moved.
    void setNavigatorShown(bool shown) { _navigatorShown = shown; }

    // Shows the image last given to setImage, tinted, under the image on
    // display (while the user paints).
    void setWorkingImageShown(bool shown);
    // Before and after: the photo as it was (cropped as in effect) in place
    // of the cut-out and the strokes, plainly.
    void setOriginalShown(bool shown);
    bool originalShown() const { return _originalShown; }

signals:
    // A crop from the frame was applied and the frame set up on the cropped image.
    void cropApplied();
    void modeChanged(int32_t mode);
    void scrollEnabledChanged(bool enabled);
    // The zoom, in percent, after every change of scale or anchor.
    void zoomPercentageChanged(int percentage);
    // The canvas is being used: the navigator over it should close.
    void hideNavigatorRequested();
    // The busy box should show; `blockInterface` makes it cover and block the window.
    void busyRequested(bool blockInterface);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;

    void followDocument();
    void setStrokeLayer(StrokeLayer* view);
    bool hasImage() const { return geometry().hasImage(); }
    // Qt resizes a hidden widget without a resize event: the viewport size
    // is taken from the widget whenever the geometry is read.
    CanvasGeometry& geometry() const;
    void hideNavigator();
    void updateContentViews();
    // Null for a mode without a tool: the canvas ignores its pointer input.
    CanvasTool* toolForMode(int32_t mode) const;
    // The active tool's overlay follows the geometry.
    void updateModeOverlay();
    CanvasTool::Pointer pointerAt(const QPointF& viewportPoint) const;

    void zoomAboutAnchor(double scale);
    void panWithDelta(const QPointF& delta);
    void panByDrag(const QPointF& viewportDelta);
    // Whether `event` was an arrow key, which pans.
    bool arrowKeyPan(const QKeyEvent& event);
    void updateCursor();
    void spaceKeyEvent(QKeyEvent* event, bool down);
    void zoomAt(double scale, const QPointF& position, bool gestureBegins);
    void magnifyAt(double magnification, const QPointF& position);
    void applyCrop();

    Document& _document;
    int32_t _mode = BrushMode;
    mutable CanvasGeometry _geometry;
    bool _scrollEnabled = false;
    CanvasImageLayer* _imageView = nullptr;
    StrokeLayer* _strokeLayer = nullptr;
    BrushCursor* _brushView = nullptr;
    CanvasOverlay* _eventView = nullptr;

    // The image last given to setImage, shown tinted under the image on
    // display while the user paints.
    CanvasImageLayer* _workingImageView = nullptr;
    bool _workingImageShown = false;
    bool _originalShown = false;
    ZoomGesture _zoomGesture;
    // Of the last wheel or pinch zoom: a crop waits for the frame to settle.
    std::optional<Clock::time_point> _lastZoomEventDate;
    HandPan _handPan;
    std::optional<Clock::time_point> _lastResizeDate;
    QPointF _resizeAnchorPoint{0.0, 0.0};
    ScrollIndicators* _scrollIndicators = nullptr;
    StrokeLayerCache _strokeLayers;
    // Indexed by mode.
    std::array<std::unique_ptr<CanvasTool>, 3> _tools;
    CropTool* _cropTool = nullptr;
    MontageTool* _montageTool = nullptr;
    CanvasTool* _tool = nullptr;
    bool _navigatorShown = false;
    // The press closed the navigator: its drag and release are no edit either.
    bool _pressClosedNavigator = false;
};

} // namespace tessivo

#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class ASCSquiggleView;
class LQBrushView;
class LQCanvasImageView;
class LQEditingHost;
class LQEventView;
class LQUndoManager;
class QTimer;

// The editing canvas: the image on display over a checkerboard, zoom and pan
// about an anchor point, and the editing overlays stacked on the image.
// Geometry: image pixels have a lower-left origin; the document plane too;
// the viewport (this widget) a top-left one.
class LQScrollView : public QWidget {
    Q_OBJECT
public:
    static inline const QString ZoomPercentageChangeNotification =
        QStringLiteral("ZoomPercentageChangeNotification");
    static inline const QString ToggleScrollNotification =
        QStringLiteral("ToggleScrollNotification");
    enum Mode : int32_t { BrushMode = 0, CropMode = 1, MontageMode = 2 };
    static constexpr double kMaximumScale = 4.0;

    // Shows `document` and follows its changes.
    explicit LQScrollView(LQUndoManager& document, QWidget* parent = nullptr);
    ~LQScrollView() override;

    void setHost(LQEditingHost* host) { _host = host; }
    LQUndoManager& document() const { return _document; }

    void setImage(const QImage& image);
    void reset();
    void setMode(int32_t mode);
    int32_t getMode() const { return _mode; }

    void zoomIn();
    void zoomOut();
    void zoomToActualSize();
    void zoomToFit();
    void setScale(double scale);
    double scale() const { return _scale; }
    double fitScale() const { return _fitScale; }
    void setAnchorPoint(const QPointF& anchor);
    QPointF anchorPoint() const { return _anchorPoint; }
    void scrollToAnchorPoint();
    QPointF centerAnchorPoint(const QPointF& anchor) const;
    QPointF anchorPointWithLocation(const QPointF& documentPoint) const;
    QRectF getTransformRect() const;
    QRectF getVisibleRect() const;
    QPointF getContentOffset() const;

    void squiggleFix();
    void windowDidResize();
    QPointF translatedSquiggleFromPoint(const QPointF& viewportPoint) const;
    bool scrollEnabled() const { return _scrollEnabled; }
    void setScrollEnabled(bool enabled) { _scrollEnabled = enabled; }
    void enableScroll();
    void disableScroll();

    LQCanvasImageView* imageView() const { return _imageView; }
    ASCSquiggleView* squiggleView() const { return _squiggleView; }
    LQBrushView* brushView() const { return _brushView; }
    LQEventView* eventView() const { return _eventView; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    using Clock = std::chrono::steady_clock;
    struct ScrollIndicator {
        QRectF frame;
        bool shown = false;
    };

    void followDocument();
    void setSquiggleView(ASCSquiggleView* view);
    bool hasImage() const { return _initialWidth > 0 && _initialHeight > 0; }
    void hidePanZoomView();
    void updateContentViews();
    void setFitScale();
    // Where the crop and montage overlays will follow the geometry.
    void updateModeOverlay() {}

    // Image coordinates (y up) to viewport coordinates.
    QTransform imageTransform() const;
    // QImage pixels (row 0 at the top) to viewport coordinates.
    QTransform pixelTransform() const;
    QRectF viewportImageRect() const;
    QRect viewportRectOfImageRect(const QRectF& imageRect) const;

    void panWithDelta(const QPointF& delta);
    void zoomWithEvent(double scale, const QPointF& position, bool gestureBegins);
    void magnifyWithEvent(double magnification, const QPointF& position);
    void mouseMoved(const QPointF& position);
    void placeBrushView(const QPointF& position);
    void setPointerInside(bool inside);
    void updateScrollBar();
    void setScrollIndicator(ScrollIndicator& indicator, const QRectF& frame);
    void startScrollTimer();
    void hideScrollBarsWhenIdle();

    // Changes the overlay in a way the stroke layers follow by themselves.
    void keepingStrokeLayers(const std::function<void()>& change);
    void invalidateStrokeLayers(const QRectF& imageRect);
    QTransform imageToStrokeLayer(double level) const;
    const QImage& strokeLayer(double level, const QRectF& imageArea);
    void drawStrokeSegment(const QPointF& from, const QPointF& to);
    void startStroke(const QPointF& point);
    void extendStroke(const QPointF& point);

    // `copy` is the image, or a copy of it whose pixels cover `copyPixel`
    // image pixels each.
    void drawLayer(QPainter& painter, const QImage& copy, const QSizeF& copyPixel,
                   const QRectF& area) const;
    void drawImageLayer(QPainter& painter, const LQCanvasImageView& view, const QRectF& area) const;
    void drawAlphaPattern(QPainter& painter, const QRectF& area) const;
    void drawStrokeOverlay(QPainter& painter, const QRectF& area);
    void drawScrollIndicators(QPainter& painter) const;

    LQEditingHost* _host = nullptr;
    LQUndoManager& _document;
    int32_t _mode = BrushMode;
    double _scale = 1.0;
    double _fitScale = 1.0;
    QPointF _anchorPoint{0.5, 0.5};
    bool _scrollEnabled = false;
    LQCanvasImageView* _imageView = nullptr;
    ASCSquiggleView* _squiggleView = nullptr;
    LQBrushView* _brushView = nullptr;
    LQEventView* _eventView = nullptr;

    // The image last given to setImage, shown tinted under the image on
    // display while the user paints.
    LQCanvasImageView* _workingImageView = nullptr;
    bool _workingImageShown = false;
    double _initialWidth = 0.0;
    double _initialHeight = 0.0;
    QPointF _targetAnchorPoint;
    std::optional<Clock::time_point> _lastZoomDate;
    bool _zoomGesture = false;
    bool _magnifyBegins = false;
    std::optional<Clock::time_point> _lastResizeDate;
    QPointF _resizeAnchorPoint{0.0, 0.0};
    ScrollIndicator _horizontalBar;
    ScrollIndicator _verticalBar;
    Clock::time_point _scrollBarDate;
    QTimer* _scrollTimer = nullptr;
    // The strokes drawn at reductions of the image, like the photo's copies:
    // zooming and panning reuse them, and only what changed is drawn again.
    // They also keep the eraser, which clears pixels, from punching through
    // the photo.
    struct StrokeLayer {
        QImage image;
        QRegion valid;
    };
    std::map<double, StrokeLayer> _strokeLayers;
    bool _keepStrokeLayers = false;
};

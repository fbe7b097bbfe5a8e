#pragma once

#include "CanvasTool.h"
#include "DisplayedFrame.h"
#include "FrameHandles.h"
#include "LatestJob.h"
#include "MontageArrangement.h"
#include "MontageHistory.h"

#include <QImage>
#include <QPolygonF>
#include <QString>
#include <QTimer>
#include <QTransform>

#include <chrono>
#include <cstdint>

namespace tessivo {

class Canvas;

// The photomontage layer: the current cut-out over the backdrop on display,
// moved, scaled about its centre (proportions kept), rotated and mirrored.
// Its unrotated rectangle is kept in displayed units from the displayed
// backdrop's top-left corner; pointer positions, handles and buttons are in
// the canvas's document plane.
class MontageTool : public CanvasTool {
public:
    // What a press may grab besides the layer's handles (FrameHandles::Location).
    enum Button : int32_t {
        RotateButton = 10,
        FlipHorizontalButton = 11,
        FlipVerticalButton = 12,
    };
    // How long the display stays still before the full-resolution cut-out is drawn.
    static constexpr std::chrono::milliseconds kSettleDelay{100};

    // Everything a montage is made of, as values: it can be composed on any thread.
    struct Composition {
        QImage backdrop;
        QImage cutout;
        // In backdrop pixels.
        QRectF layerRect;
        // Counter-clockwise, as seen.
        double rotationDegrees = 0.0;
        bool flipHorizontally = false;
        bool flipVertically = false;
    };
    // The backdrop at its pixel size with the cut-out drawn into the layer
    // rectangle, turned and mirrored about that rectangle's centre; null
    // without a backdrop.
    static QImage composeMontage(const Composition& composition);

    explicit MontageTool(Canvas* canvas);

    // What montage composes, taken from the canvas now.
    Composition montageComposition() const;
    QImage montage() const;

    // The next setTransformRect() places the layer afresh.
    void unlockFrame() { _frame.unlock(); }
    void setTransformRect(const QRectF& transformRect);
    // The layer's unrotated rectangle.
    QRectF clippingRect() const { return _frame.rect(); }
    double rotationDegrees() const { return _rotationDegrees; }
    bool shouldFlipHorizontally() const { return _shouldFlipHorizontally; }
    bool shouldFlipVertically() const { return _shouldFlipVertically; }
    bool shouldFocus() const { return _shouldFocus; }
    bool shouldInterpolate() const { return _shouldInterpolate; }
    // Button centres in the document plane.
    QPointF rotateImagePoint() const { return _rotateImagePointX; }
    QPointF fliphImagePoint() const { return _fliphImagePointX; }
    QPointF flipvImagePoint() const { return _flipvImagePointX; }
    // What the pointer over `location` (a handle, a button, inside) may do.
    static QString toolTip(int32_t location);
    // The layer's corner points in the document plane (rotated).
    QPolygonF layerOutline() const { return _xpath; }

    // The document's cut-out changed: the layer keeps the user's arrangement,
    // fitted to the new cut-out's proportions.
    void cutoutChanged();

    // The user's arrangement of the layer, step by step; it holds across
    // backdrops, cut-outs of the photo and visits to other modes.
    MontageHistory* history() { return &_history; }
    // The layer as it is now, in terms of the backdrop on display.
    MontageArrangement arrangement() const;
    // Steps the arrangement back or forth, and shows it.
    void undo();
    void redo();
    // A new photo: the next layer is placed by default, with no steps to undo.
    void forgetArrangement() { _history.clear(); }
    // Whether the drawing while handled uses the smooth copy yet (made in the
    // background) rather than the quick one.
    bool previewIsSmooth() const { return _previewIsSmooth; }
    // The full-quality copy of the cut-out is drawn (it is made in the background).
    bool settledIsShown() const { return _shouldInterpolate && !_settledImage.isNull(); }

    // CanvasTool
    void setActive(bool active) override;
    void press(const Pointer& pointer) override;
    void move(const Pointer& pointer, bool dragging) override;
    void release(const Pointer& pointer) override;
    void geometryChanged() override;
    void paintOverlay(QPainter& painter, const QRectF& area) override;

private:
    using Clock = std::chrono::steady_clock;

    void setUpFrame();
    void placeByDefault(const QImage& cutout);
    void place(const MontageArrangement& arrangement);
    // Sets the layer up again from the arrangement in effect.
    void placeAfresh();
    // A finished gesture that changed the layer is a step of the history.
    void recordArrangement();
    void makePreview();
    void startTimer();
    void settleTick();
    void redraw();
    int32_t locate(const QPointF& point);
    void updateCursor();
    void rotateTowards(const QPointF& point);
    void dragTo(const QPointF& point);
    // The layer moved, turned or flipped: its handles and buttons follow.
    void layerChanged();
    QPointF layerCenter() const;
    QImage cutout() const;
    QImage settledImage();
    void drawFrame(QPainter& painter) const;
    void drawButton(QPainter& painter, const QImage& image, const QPointF& center) const;

    Canvas* _canvas = nullptr;
    DisplayedFrame _frame;
    FrameHandles _handles;
    // The cut-out's width to its height.
    double _aspect = 1.0;
    bool _shouldDrag = false;
    int32_t _clipLocation = FrameHandles::Outside;
    QPointF _lastLocation;
    QImage _currentImage;
    QSize _layerCutoutSize;
    // The smooth copy; dropped if a newer one was asked for.
    LatestJob<QImage> _previewJob;
    bool _previewIsSmooth = false;
    // The full-quality drawing's copy of the cut-out, and what it was made from.
    QImage _settledImage;
    qint64 _settledSource = 0;
    LatestJob<QImage> _settledJob;
    QSizeF _settledSize;
    QTimer _scrollTimer;
    Clock::time_point _lastZoomDate;
    bool _shouldInterpolate = false;
    // The layer's own space (origin at its centre) to the document plane.
    QTransform _xform;
    QPolygonF _xpath;
    QRectF _xImageRect;
    double _rotationDegrees = 0.0;
    double _buttonSize = 0.0;
    double _buttonHalfSize = 0.0;
    QImage _fliphImage;
    QImage _flipvImage;
    QImage _rotateImage;
    bool _shouldFocus = false;
    bool _shouldFlipHorizontally = false;
    bool _shouldFlipVertically = false;
    QPointF _rotateImagePoint;
    QPointF _fliphImagePoint;
    QPointF _flipvImagePoint;
    QPointF _rotateImagePointX;
    QPointF _fliphImagePointX;
    QPointF _flipvImagePointX;
    bool _shouldRotate = false;
    QPointF _clippingRectCenter;
    QPointF _dragPoint;
    // The grabbed handle from the layer's centre, and the layer, as the press found them.
    QPointF _grabbedHandle;
    QRectF _rectAtPress;
    MontageHistory _history;
    MontageArrangement _arrangementAtPress;
};

} // namespace tessivo

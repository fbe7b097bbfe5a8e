#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <cstdint>

class ASCSquiggleView;
class LQBrushView;
class LQCanvasImageView;
class LQEditingHost;
class LQEventView;
class LQUndoManager;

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
    static inline const QString StartGrabcutNotification =
        QStringLiteral("StartGrabcutNotification");
    enum Mode : int32_t { BrushMode = 0, CropMode = 1, MontageMode = 2 };
    static constexpr double kMaximumScale = 4.0;

    explicit LQScrollView(QWidget* parent = nullptr);
    ~LQScrollView() override;

    void setHost(LQEditingHost* host) { _host = host; }
    // Defaults to LQUndoManager::sharedManager().
    void setDocument(LQUndoManager* document);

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

    // The canvas implementation adds its own members below.
private:
    LQEditingHost* _host = nullptr;
    int32_t _mode = BrushMode;
    double _scale = 1.0;
    double _fitScale = 1.0;
    QPointF _anchorPoint{0.5, 0.5};
    bool _scrollEnabled = false;
    LQCanvasImageView* _imageView = nullptr;
    ASCSquiggleView* _squiggleView = nullptr;
    LQBrushView* _brushView = nullptr;
    LQEventView* _eventView = nullptr;
};

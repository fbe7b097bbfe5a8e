#pragma once

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;

namespace tessivo {

class Stroke;
class Document;

// The stroke overlay laid over the working image. It keeps no strokes of its
// own: it draws the document's visible strokes. Its rendering at the working
// image's size is the marks image that segmentation reads. Not a widget: the
// canvas paints it under its own zoom transform.
class StrokeLayer : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultThickness = 10.0;
    // Opacity of the overlay on screen; not part of the marks image.
    static constexpr double kScreenOpacity = 0.8;

    // Draws the strokes of `document` and redraws whenever they change.
    explicit StrokeLayer(Document& document, QObject* parent = nullptr);

    int32_t brushType() const { return _brushType; }
    void setBrushType(int32_t brushType) { _brushType = brushType; }
    double thickness() const { return _thickness; }
    void setThickness(double thickness) { _thickness = thickness; }

    // Bounds (0, 0, working-image width, height), in image pixels.
    QSizeF size() const { return _size; }
    void setSize(const QSizeF& size);
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);

    // A stroke starting at `point` with the current brush, not yet recorded.
    std::shared_ptr<Stroke> newStroke(const QPointF& point) const;
    // Records `stroke` in the document as its newest stroke.
    void addStroke(const std::shared_ptr<Stroke>& stroke);
    // Records a stroke starting at `point`; extendStroke() draws it on.
    void startStroke(const QPointF& point);
    void extendStroke(const QPointF& point);
    bool canGrabcut() const;
    void updateCanErase();

    // Paints the visible strokes; `painter` maps image pixels.
    // `imageRect` limits the work to strokes that touch it. It is cleared
    // first and erase strokes clear pixels, so `painter` must target a
    // transparent layer of its own, never the photo underneath.
    void drawRect(QPainter& painter, const QRectF& imageRect) const;
    // The marks image: RGBA premultiplied, transparent where nothing is marked.
    QImage image() const;
    // Forces a full redraw now (needsDisplay with the whole bounds).
    void display();

signals:
    // Part of the overlay (image pixels) must be repainted.
    void needsDisplay(const QRectF& imageRect);
    // The working image took another size (a new photo, a crop, a backdrop).
    void sizeChanged(const QSizeF& size);
    // Whether a visible stroke is left to erase; sent after every change of the strokes.
    void canEraseChanged(bool canErase);

private:
    Document& document() const { return _document; }
    // Strokes 0 .. strokeIndex of the document.
    qsizetype visibleStrokeCount() const;

    Document& _document;
    int32_t _brushType = 0;
    double _thickness = kDefaultThickness;
    QSizeF _size;
    bool _hidden = false;
};

} // namespace tessivo

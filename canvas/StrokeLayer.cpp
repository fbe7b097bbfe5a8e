/*
 * Records brush strokes in the document and paints them back as an overlay in image pixels. A
 * press goes through startStroke() and each further point through extendStroke(), which changes
 * the document's last stroke in place. Changes are announced as needsDisplay rectangles, and
 * drawRect() then paints the strokes up to the document's current index, for the screen as for
 * image().
 */
#include "StrokeLayer.h"

#include "Document.h"
#include "Stroke.h"

#include <QPainter>

#include <algorithm>

namespace tessivo {

StrokeLayer::StrokeLayer(Document& document, QObject* parent)
    : QObject(parent), _document(document) {
    connect(&document, &Document::strokesChanged, this, [this] {
        display();
        updateCanErase();
    });
}

void StrokeLayer::setSize(const QSizeF& size) {
    // Compared before _size is overwritten; the repaint request goes out even for an unchanged
    // size, sizeChanged only for a new one.
    const bool resized = size != _size;
    _size = size;
    display();
    if (resized)
        emit sizeChanged(size);
}

void StrokeLayer::setHidden(bool hidden) {
    if (_hidden == hidden)
        return;
    _hidden = hidden;
    display();
}

std::shared_ptr<Stroke> StrokeLayer::newStroke(const QPointF& point) const {
    auto stroke = std::make_shared<Stroke>(point);
    stroke->setBrushType(_brushType);
    stroke->setThickness(_thickness);
    return stroke;
}

void StrokeLayer::addStroke(const std::shared_ptr<Stroke>& stroke) {
    document().addStroke(stroke);
}

void StrokeLayer::startStroke(const QPointF& point) {
    addStroke(newStroke(point));
}

void StrokeLayer::extendStroke(const QPointF& point) {
    const auto& strokes = document().strokes();
    if (strokes.empty())
        return;
    Stroke& stroke = *strokes.back();
    // Read before addPoint(), which moves the path's current position to the new point.
    const QPointF previous = stroke.path().currentPosition();
    stroke.addPoint(point);
    // Only the new segment changed; the canvas coalesces these requests.
    const double margin = stroke.thickness() / 2.0 + 1.0;
    emit needsDisplay(
        QRectF(previous, point).normalized().adjusted(-margin, -margin, margin, margin));
}

bool StrokeLayer::canGrabcut() const {
    return !document().strokes().empty();
}

void StrokeLayer::updateCanErase() {
    const auto& strokes = document().strokes();
    // Strokes past the document's index are not drawn, so they do not count as erasable.
    const bool available =
        std::any_of(strokes.begin(), strokes.begin() + visibleStrokeCount(),
                    [](const auto& stroke) { return stroke->brushType() != Stroke::Erase; });
    emit canEraseChanged(available);
}

void StrokeLayer::drawRect(QPainter& painter, const QRectF& imageRect) const {
    painter.save();
    painter.setClipRect(imageRect);
    // Source mode writes the transparent fill over old pixels, where SourceOver would leave them
    // as they were. Each stroke then sets its own mode.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(imageRect, Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& strokes = document().strokes();
    for (qsizetype i = 0; i < visibleStrokeCount(); ++i) {
        if (strokes[i]->paintedBounds().intersects(imageRect))
            strokes[i]->draw(painter, _size.height());
    }
    painter.restore();
}

QImage StrokeLayer::image() const {
    QImage marks(int(_size.width()), int(_size.height()), QImage::Format_RGBA8888_Premultiplied);
    // An empty size gives a null image, which cannot be painted on.
    if (marks.isNull())
        return {};
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    drawRect(painter, QRectF(QPointF(0, 0), QSizeF(marks.size())));
    return marks;
}

qsizetype StrokeLayer::visibleStrokeCount() const {
    // The index names the last visible stroke: 1 with four strokes gives a count of 2, and -1
    // gives 0. The clamp keeps loops over the count inside the list.
    return std::clamp<qsizetype>(document().strokeIndex() + 1, 0,
                                 qsizetype(document().strokes().size()));
}

void StrokeLayer::display() {
    emit needsDisplay(QRectF(QPointF(0, 0), _size));
}

} // namespace tessivo

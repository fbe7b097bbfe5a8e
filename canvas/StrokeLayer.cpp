#include "StrokeLayer.h"

#include "Document.h"
#include "Stroke.h"

#include <QPainter>

#include <algorithm>

namespace tessivo {

StrokeLayer::StrokeLayer(Document& document, QObject* parent)
    : QObject(parent), _document(document) {
    connect(&document, &Document::squigglesChanged, this, [this] {
        display();
        canEraseCheck();
    });
}

void StrokeLayer::setSize(const QSizeF& size) {
    _size = size;
    display();
}

void StrokeLayer::setHidden(bool hidden) {
    if (_hidden == hidden)
        return;
    _hidden = hidden;
    display();
}

std::shared_ptr<Stroke> StrokeLayer::newStroke(const QPointF& point) const {
    auto squiggle = std::make_shared<Stroke>(point);
    squiggle->setBrushType(_brushType);
    squiggle->setThickness(_thickness);
    return squiggle;
}

void StrokeLayer::addSquiggle(const std::shared_ptr<Stroke>& squiggle) {
    document().addStroke(squiggle);
}

void StrokeLayer::startStroke(const QPointF& point) {
    addSquiggle(newStroke(point));
}

void StrokeLayer::extendStroke(const QPointF& point) {
    const auto& squiggles = document().squiggles();
    if (squiggles.empty())
        return;
    Stroke& squiggle = *squiggles.back();
    const QPointF previous = squiggle.path().currentPosition();
    squiggle.addPoint(point);
    // Only the new segment changed; the canvas coalesces these requests.
    const double margin = squiggle.thickness() / 2.0 + 1.0;
    emit needsDisplay(
        QRectF(previous, point).normalized().adjusted(-margin, -margin, margin, margin));
}

bool StrokeLayer::canGrabcut() const {
    return !document().squiggles().empty();
}

void StrokeLayer::canEraseCheck() {
    const auto& squiggles = document().squiggles();
    const bool available =
        std::any_of(squiggles.begin(), squiggles.begin() + visibleSquiggleCount(),
                    [](const auto& squiggle) { return squiggle->brushType() != Stroke::Erase; });
    emit canEraseChanged(available);
}

void StrokeLayer::drawRect(QPainter& painter, const QRectF& imageRect) const {
    painter.save();
    painter.setClipRect(imageRect);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(imageRect, Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& squiggles = document().squiggles();
    for (qsizetype i = 0; i < visibleSquiggleCount(); ++i) {
        if (squiggles[i]->paintedBounds().intersects(imageRect))
            squiggles[i]->draw(painter, _size.height());
    }
    painter.restore();
}

QImage StrokeLayer::image() const {
    QImage marks(int(_size.width()), int(_size.height()), QImage::Format_RGBA8888_Premultiplied);
    if (marks.isNull())
        return {};
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    drawRect(painter, QRectF(QPointF(0, 0), QSizeF(marks.size())));
    return marks;
}

qsizetype StrokeLayer::visibleSquiggleCount() const {
    return std::clamp<qsizetype>(document().squiggleIndex() + 1, 0,
                                 qsizetype(document().squiggles().size()));
}

void StrokeLayer::display() {
    emit needsDisplay(QRectF(QPointF(0, 0), _size));
}

} // namespace tessivo

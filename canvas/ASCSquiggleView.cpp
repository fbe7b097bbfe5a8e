/*
 * Records pointer points as strokes in the undo manager, paints the strokes the undo position
 * leaves visible, and can render them as an image. The strokes themselves belong to the document;
 * held here are the size, the hidden flag and the brush settings given to new strokes. A change
 * comes back as squigglesChanged, which asks for a full repaint and posts whether there is
 * something to erase. newSquiggleWithPoint() has to come before drawSquiggleWithPoint(), which
 * extends the last stroke in the list.
 */
#include "ASCSquiggleView.h"

#include "ASCSquiggle.h"
#include "LQUndoManager.h"
#include "NotificationCenter.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {

// Strokes are held with y up; QImage row 0 is the top row.
QTransform imageToRows(double height) {
    // Maps (x, y) to (x, height - y): at height 100, y = 0 lands on 100, the bottom edge, and y =
    // 100 on 0.
    return QTransform(1, 0, 0, -1, 0, height);
}

} // namespace

ASCSquiggleView::ASCSquiggleView(LQUndoManager& document, QObject* parent)
    : QObject(parent), _document(document) {
    connect(&document, &LQUndoManager::squigglesChanged, this, [this] {
        display();
        canEraseCheck();
    });
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, UndoNotification, [this](const QVariant&) { undoAction(); });
    center.addObserver(this, RedoNotification, [this](const QVariant&) { redoAction(); });
}

void ASCSquiggleView::undoAction() {
    if (document().canUndo())
        document().undoAction();
}

void ASCSquiggleView::redoAction() {
    if (document().canRedo())
        document().redoAction();
}

void ASCSquiggleView::setSize(const QSizeF& size) {
    _size = size;
    display();
}

// drawRect() and image() do not look at this flag, so image() still yields the strokes while they
// are hidden.
void ASCSquiggleView::setHidden(bool hidden) {
    if (_hidden == hidden)
        return;
    _hidden = hidden;
    display();
}

std::shared_ptr<ASCSquiggle> ASCSquiggleView::squiggleWithPoint(const QPointF& point) const {
    auto squiggle = std::make_shared<ASCSquiggle>(point);
    squiggle->setBrushType(_brushType);
    squiggle->setThickness(_thickness);
    return squiggle;
}

void ASCSquiggleView::addSquiggle(const std::shared_ptr<ASCSquiggle>& squiggle) {
    document().newActionWithSquiggle(squiggle);
}

void ASCSquiggleView::newSquiggleWithPoint(const QPointF& point) {
    addSquiggle(squiggleWithPoint(point));
}

void ASCSquiggleView::drawSquiggleWithPoint(const QPointF& point) {
    const auto& squiggles = document().squiggles();
    if (squiggles.empty())
        return;
    ASCSquiggle& squiggle = *squiggles.back();
    // Read before addPoint(), so that the repaint starts where the stroke ended until now.
    const QPointF previous = squiggle.path().currentPosition();
    squiggle.addPoint(point);
    // Only the new segment changed; the canvas coalesces these requests.
    const double margin = squiggle.thickness() / 2.0 + 1.0;
    // A drag to the left or downwards gives a rectangle of negative extent, which normalized()
    // turns round. Thickness 10 makes the margin 6.
    emit needsDisplay(
        QRectF(previous, point).normalized().adjusted(-margin, -margin, margin, margin));
}

bool ASCSquiggleView::canGrabcut() const {
    return !document().squiggles().empty();
}

void ASCSquiggleView::canEraseCheck() {
    const auto& squiggles = document().squiggles();
    const bool available = std::any_of(
        squiggles.begin(), squiggles.begin() + visibleSquiggleCount(),
        [](const auto& squiggle) { return squiggle->brushType() != ASCSquiggle::Erase; });
    NotificationCenter::defaultCenter().post(EraseButtonStateNotification, available);
}

void ASCSquiggleView::drawRect(QPainter& painter, const QRectF& imageRect) const {
    painter.save();
    painter.setClipRect(imageRect);
    // Source mode lets the transparent fill clear old marks; blended over them, it would change
    // nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(imageRect, Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& squiggles = document().squiggles();
    for (qsizetype i = 0; i < visibleSquiggleCount(); ++i) {
        if (squiggles[i]->paintedBounds().intersects(imageRect))
            squiggles[i]->draw(painter);
    }
    painter.restore();
}

QImage ASCSquiggleView::image() const {
    QImage marks(int(_size.width()), int(_size.height()), QImage::Format_RGBA8888_Premultiplied);
    if (marks.isNull())
        return {};
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    // Uses the height in whole pixels, as a fractional size was cut down for the image.
    painter.setTransform(imageToRows(marks.height()));
    drawRect(painter, QRectF(QPointF(0, 0), QSizeF(marks.size())));
    return marks;
}

qsizetype ASCSquiggleView::visibleSquiggleCount() const {
    // The index names the last visible stroke: -1 shows none, and 2 shows three of five, the rest
    // being undone. The clamp also keeps the iterator in canEraseCheck() within the list.
    return std::clamp<qsizetype>(document().squiggleIndex() + 1, 0,
                                 qsizetype(document().squiggles().size()));
}

void ASCSquiggleView::display() {
    emit needsDisplay(QRectF(QPointF(0, 0), _size));
}

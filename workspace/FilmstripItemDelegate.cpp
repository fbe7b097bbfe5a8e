/*
 * Paints a cell in layers: the highlight and frame when selected, then the preview or a dashed
 * notice, then the elided name. Picture, notice and name come from the model's roles, and the
 * selection from the style option. While the model gives neither a preview nor a failure, the
 * picture area stays empty and only the name shows.
 */
#include "FilmstripItemDelegate.h"

#include "FilmstripModel.h"

#include <QImage>
#include <QPainter>
#include <QtGlobal>

namespace tessivo {

namespace {

constexpr int kMargin = 6;

} // namespace

FilmstripItemDelegate::FilmstripItemDelegate(int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent), _itemHeight(itemHeight) {
}

QSize FilmstripItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {kItemWidth, _itemHeight};
}

void FilmstripItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    painter->save();
    const QRect cell = option.rect;
    if (option.state & QStyle::State_Selected) {
        const QColor accent = option.palette.color(QPalette::Highlight);
        painter->fillRect(cell, accent);
        painter->setPen(QPen(accent.lighter(140), kFrameWidth));
        // With a 3-pixel pen and a 150-pixel cell starting at 0, the strokes centre on columns 1
        // and 148 and cover 0 to 2 and 147 to 149, so the frame stays inside the cell.
        painter->drawRect(cell.adjusted(1, 1, -2, -2));
    }
    const QRect picture = cell.adjusted(kMargin, kMargin, -kMargin, -kMargin - kLabelHeight);
    const QImage preview = index.data(Qt::DecorationRole).value<QImage>();
    if (!preview.isNull()) {
        // Small previews are enlarged too: 300x200 in a 138x100 area becomes 138x92.
        const QSize fitted = preview.size().scaled(picture.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), fitted);
        target.moveCenter(picture.center());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(target, preview);
    } else if (index.data(FilmstripModel::PreviewFailedRole).toBool()) {
        // Not a blank cell, which looks like a preview still on its way.
        painter->setPen(QPen(QColor(150, 150, 150), 1.0, Qt::DashLine));
        painter->drawRect(picture.adjusted(0, 0, -1, -1));
        painter->setPen(QColor(200, 200, 200));
        painter->drawText(picture, Qt::AlignCenter | Qt::TextWordWrap,
                          qtTrId("Filmstrip_CannotRead"));
    }
    // Takes the 22 + 6 pixels left free under the picture, so it ends at the cell's bottom edge.
    const QRect label(cell.left() + kMargin, picture.bottom() + 1, cell.width() - 2 * kMargin,
                      kLabelHeight + kMargin);
    const QString name = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                       Qt::ElideMiddle, label.width());
    painter->setPen(Qt::white);
    painter->drawText(label, Qt::AlignCenter, name);
    painter->restore();
}

} // namespace tessivo

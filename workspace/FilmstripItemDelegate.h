#pragma once

#include <QStyledItemDelegate>

namespace tessivo {

// Draws one thumbnail of the filmstrip: the preview above its file name, on
// the palette's highlight with a frame while it is the photo being edited.
class FilmstripItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kItemWidth = 150;
    static constexpr int kLabelHeight = 22;
    static constexpr int kFrameWidth = 3;

    FilmstripItemDelegate(int itemHeight, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int _itemHeight;
};

} // namespace tessivo

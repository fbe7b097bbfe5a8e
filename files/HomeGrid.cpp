/*
 * Places equally sized child widgets in rows, filling each row from left to right with as many
 * columns as the width allows. The same column count drives the cell positions and the height
 * reported to the parent layout, so the two agree for a given width. New cells and resizes both
 * run the placement again.
 */
#include "HomeGrid.h"

#include <algorithm>
#include <utility>

namespace tessivo {

HomeGrid::HomeGrid(const QSize& cellSize, QWidget* parent) : QWidget(parent), _cellSize(cellSize) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void HomeGrid::setCells(const QList<QWidget*>& cells) {
    // A cell may be the sender of the click that asked for new cells.
    for (QWidget* cell : std::as_const(_cells)) {
        cell->hide();
        cell->deleteLater();
    }
    _cells = cells;
    for (QWidget* cell : _cells) {
        cell->setParent(this);
        cell->show();
    }
    layoutCells();
    updateGeometry();
}

int HomeGrid::columnsForWidth(int width) const {
    // A row of n cells has n - 1 gaps, so one spacing is added back: width 800 with 240-wide cells
    // gives 772 / 260 = 2 columns.
    const int usable = width - 2 * kMargin + kSpacing;
    return std::max(1, usable / (_cellSize.width() + kSpacing));
}

int HomeGrid::heightForWidth(int width) const {
    if (_cells.isEmpty())
        return 2 * kMargin;
    const int columns = columnsForWidth(width);
    // Rounds up: 5 cells in 2 columns make 3 rows.
    const int rows = int((_cells.size() + columns - 1) / columns);
    return 2 * kMargin + rows * _cellSize.height() + (rows - 1) * kSpacing;
}

QSize HomeGrid::sizeHint() const {
    const int width = 2 * kMargin + 4 * _cellSize.width() + 3 * kSpacing;
    return {width, heightForWidth(width)};
}

void HomeGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutCells();
}

void HomeGrid::layoutCells() {
    const int columns = columnsForWidth(width());
    for (int i = 0; i < _cells.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        _cells[i]->move(kMargin + column * (_cellSize.width() + kSpacing),
                        kMargin + row * (_cellSize.height() + kSpacing));
    }
}

} // namespace tessivo

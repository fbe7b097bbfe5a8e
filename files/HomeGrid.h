#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

namespace tessivo {

// The home hub's grid: fixed-size cells in rows that reflow with the width.
// A handful of cells at most, so plain child widgets serve better than a view
// with a delegate: each cell keeps its own hover controls.
class HomeGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 20;
    static constexpr int kMargin = 24;

    HomeGrid(const QSize& cellSize, QWidget* parent = nullptr);

    // Takes the cells over; the previous ones go away.
    void setCells(const QList<QWidget*>& cells);
    const QList<QWidget*>& cells() const { return _cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnsForWidth(int width) const;
    void layoutCells();

    QSize _cellSize;
    QList<QWidget*> _cells;
};

} // namespace tessivo

#pragma once

#include "Tile.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tessivo {

// How a photo is cut into the tiles of the second pass: a grid of tiles of at
// least kMinimumTileLength on a side where the photo allows, the last column
// and row taking what is left. Rows are counted from the photo's lower edge,
// where whole tiles start, so the last row, taking what is left, is the top
// one. A plain value: a copy travels to workers.
class TilePlan {
public:
    static constexpr double kMinimumTileLength = 400.0;

    // No tiles.
    TilePlan() = default;
    // The grid over an image of `size`.
    explicit TilePlan(const QSize& size);

    // Tiles along a side of `length`, and the length of its last one.
    static int32_t tileCount(double length);
    static double lastTileLength(double length);

    int32_t columns() const { return _columns; }
    int32_t rows() const { return _rows; }
    // Every tile but those of the last column and row.
    QSizeF tileSize() const { return _tileSize; }
    // The tile of the last column and row.
    QSizeF lastTileSize() const { return _lastTileSize; }
    QRect tileRect(int32_t column, int32_t row) const;

    // Calls `visit` for each tile, row by row, with its index and rectangle,
    // while it returns true.
    void forEachTile(const std::function<bool(size_t, const QRect&)>& visit) const;
    // The tiles of `image`, row by row.
    std::vector<std::shared_ptr<Tile>> cut(const QImage& image) const;
    // The tiles' masks put together again into one grey mask of `size`:
    // background tiles removed, edge tiles as refined, the others kept.
    QImage assemble(const std::vector<std::shared_ptr<Tile>>& tiles, const QSize& size) const;

private:
    int _height = 0;
    int32_t _columns = 0;
    int32_t _rows = 0;
    QSizeF _tileSize{0, 0};
    QSizeF _lastTileSize{0, 0};
};

} // namespace tessivo

/*
 * Divides an image into a grid of tiles and puts the tiles' masks together again. The constructor
 * fixes the grid, tileRect() turns a column and row into image coordinates, and cut() and
 * assemble() both walk it through forEachTile(), so a tile's place in the list is enough to find
 * its rectangle again.
 */
#include "TilePlan.h"

#include "ImageOpenCV.h"

#include <opencv2/core.hpp>

#include <cmath>

namespace tessivo {

namespace {

// Borrows the image's pixels without copying or detaching: the image must outlive the view, and
// writing to the view changes the image.
cv::Mat greyView(const QImage& grey) {
    return cv::Mat(grey.height(), grey.width(), CV_8UC1, const_cast<uchar*>(grey.constBits()),
                   size_t(grey.bytesPerLine()));
}

} // namespace

TilePlan::TilePlan(const QSize& size)
    : _height(size.height()), _columns(tileCount(size.width())), _rows(tileCount(size.height())),
      _tileSize(std::floor(size.width() / double(_columns)),
                std::floor(size.height() / double(_rows))),
      _lastTileSize(lastTileLength(size.width()), lastTileLength(size.height())) {
}

int32_t TilePlan::tileCount(double length) {
    if (length < kMinimumTileLength)
        return 1;
    // Rounds down so that no tile gets shorter than the minimum: 799 gives 1 tile, 800 gives 2.
    return int32_t(double(int64_t(length)) / kMinimumTileLength);
}

double TilePlan::lastTileLength(double length) {
    if (length <= kMinimumTileLength)
        return length;
    const int32_t count = tileCount(length);
    // Takes up what rounding down left over: 1250 makes 3 tiles, two of 416 and a last one of 418.
    return length - (count - 1) * std::floor(length / count);
}

QRect TilePlan::tileRect(int32_t column, int32_t row) const {
    const int width = int(column < _columns - 1 ? _tileSize.width() : _lastTileSize.width());
    const int height = int(row < _rows - 1 ? _tileSize.height() : _lastTileSize.height());
    // Image y runs downwards while rows count upwards. For a height of 1001, row 0 covers y 501 to
    // 1000 and row 1, 501 high, starts at y 0.
    const int bottom = _height - int(row * _tileSize.height());
    return QRect(int(column * _tileSize.width()), bottom - height, width, height);
}

void TilePlan::forEachTile(const std::function<bool(size_t, const QRect&)>& visit) const {
    for (int32_t row = 0; row < _rows; ++row)
        for (int32_t column = 0; column < _columns; ++column)
            if (!visit(size_t(row) * size_t(_columns) + size_t(column), tileRect(column, row)))
                return;
}

std::vector<std::shared_ptr<Tile>> TilePlan::cut(const QImage& image) const {
    std::vector<std::shared_ptr<Tile>> tiles;
    forEachTile([&](size_t, const QRect& rect) {
        auto tile = std::make_shared<Tile>();
        tile->setImage(tileAt(image, rect));
        tiles.push_back(tile);
        return true;
    });
    return tiles;
}

QImage TilePlan::assemble(const std::vector<std::shared_ptr<Tile>>& tiles,
                          const QSize& size) const {
    // Filled with the keep value at first, so foreground tiles need no writing below.
    QImage assembled = greyImage(size, kMaskKeep);
    if (assembled.isNull())
        return assembled;
    cv::Mat target = greyView(assembled);
    forEachTile([&](size_t index, const QRect& rect) {
        if (index >= tiles.size())
            return false;
        const Tile& tile = *tiles[index];
        const cv::Rect area(rect.x(), rect.y(), rect.width(), rect.height());
        if (tile.isBackground())
            target(area).setTo(kMaskRemove);
        else if (!tile.maskImage().isNull())
            greyView(convertedOnThisThread(tile.maskImage(), QImage::Format_Grayscale8))
                .copyTo(target(area));
        return true;
    });
    return assembled;
}

} // namespace tessivo

#pragma once

#include "Tile.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

namespace tessivo {

class JobQueue;
class StepGuard;
class TilePlan;

// The second pass of a tiled run: the tiles along the subject's edge are
// segmented again at full resolution, from the grey band the enlarged
// first-pass mask left in them, each on a worker of the pass's own queue.
// Background tiles become transparent; foreground tiles stay as they are.
//
// Threads: the classification runs anywhere; everything else on the main
// thread, where the tiles are handed back one by one.
class SecondPass : public QObject {
    Q_OBJECT
public:
    // Pure black and pure white pixels a tile needs to count as an edge tile.
    static constexpr int kEdgeTilePixels = 5;

    enum class TileClass { Edge, Background, Foreground };
    // Edge: at least kEdgeTilePixels pure black and pure white mask pixels;
    // background: fewer pure black ones; foreground: the rest.
    static TileClass tileClass(const QImage& maskTile);
    // Marks the background tiles of `plan` and gives each edge tile its part
    // of `mask` to refine.
    static void classifyTiles(std::vector<std::shared_ptr<Tile>>& tiles, const QImage& mask,
                              const TilePlan& plan);

    // `steps` guards the tile jobs and outlives the pass.
    explicit SecondPass(StepGuard& steps, QObject* parent = nullptr);

    // Drops the pass under way, then refines the edge tiles of `tiles`.
    void start(std::vector<std::shared_ptr<Tile>> tiles);
    // Drops the pass under way: its queue goes once its running jobs have
    // returned, and nothing late from it arrives.
    void cancel();
    // Forgets the finished pass's tiles; its queue stays.
    void clear();
    // The running pass's queue, for the work that follows its tiles; null
    // once cancelled.
    JobQueue* queue() const;

    const std::vector<std::shared_ptr<Tile>>& tiles() const { return _tiles; }
    int32_t completedTileCount() const { return _completedTiles; }
    // Tiles and edge tiles of the latest pass.
    int32_t lastTileCount() const { return _lastTileCount; }
    int32_t lastEdgeTileCount() const { return _lastEdgeTileCount; }

signals:
    // Edge tiles refined so far, of `total`.
    void progress(int done, int total);
    // Every tile is back, refined, or the pass failed (see the StepGuard).
    void tilesFinished();

private:
    void tileFinished(const std::shared_ptr<Tile>& tile, const QImage& image, bool edge);
    // A tile's job got no thread: the pass ends, failed.
    void endWithoutThread();

    StepGuard& _steps;
    QPointer<JobQueue> _queue;
    std::vector<std::shared_ptr<Tile>> _tiles;
    int32_t _completedTiles = 0;
    int32_t _lastTileCount = 0;
    int32_t _lastEdgeTileCount = 0;
    int32_t _completedEdgeTiles = 0;
};

} // namespace tessivo

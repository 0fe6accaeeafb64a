// One tile layer of a map. Cells are (column, row) with (0, 0) the top-left
// cell; the layer's own space has its origin at the bottom-left corner of the
// map and y upward. Only the cells on screen are drawn, in one batch per
// tileset; a cell asked for with getTileAt gets a sprite of its own that
// draws it instead.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/tilemap/TMXParser.h"
#include "engine/tilemap/TMXTileset.h"

namespace engine {

// The editor keeps a tile's flips in the top three bits of its GID.
constexpr uint32_t kTMXTileHorizontalFlag = 0x80000000u;
constexpr uint32_t kTMXTileVerticalFlag = 0x40000000u;
// Swaps the tile's x and y before the other two flips are applied.
constexpr uint32_t kTMXTileDiagonalFlag = 0x20000000u;
constexpr uint32_t kTMXFlipFlags = 0xE0000000u;
constexpr uint32_t kTMXGidMask = 0x1FFFFFFFu;

class TMXLayer : public Node {
public:
    // tilesets by rising first GID; mapRows is the map's height in cells.
    static RefPtr<TMXLayer> create(const TMXLayerInfo& info, const std::vector<RefPtr<TMXTileset>>& tilesets,
                                   const SizeF& mapTileSize, int mapRows);

    // Columns and rows.
    SizeF getLayerSize() const { return SizeF(float(columns_), float(rows_)); }
    SizeF getMapTileSize() const { return tileSize_; }
    const std::string& getLayerName() const { return getName(); }

    // 0 for an empty cell and for a coordinate outside the layer.
    uint32_t getTileGIDAt(const Vec2f& tileCoord) const { return getTileGIDAt(tileCoord, nullptr); }
    // flags receives the cell's flip bits (kTMXTile...Flag), 0 when none.
    uint32_t getTileGIDAt(const Vec2f& tileCoord, uint32_t* flags) const;
    // gid may carry flip bits. GID 0 removes the tile. A cell that has a
    // sprite keeps it: the sprite takes the new picture and is shown again.
    // Coordinates outside the layer are ignored.
    void setTileGID(uint32_t gid, const Vec2f& tileCoord);
    void setTileGID(uint32_t gid, const Vec2f& tileCoord, uint32_t flags);
    // Empties the cell and takes its sprite, if any, out of the layer.
    void removeTileAt(const Vec2f& tileCoord);
    // The cell's own sprite, made on the first call: from then on the sprite
    // draws the cell, so hiding, moving or removing it affects only that
    // cell. Its texture and texture rect are the tile's picture (a cell with
    // the diagonal flag has a turned frame); it is anchored at its centre so
    // that flips and turns stay in the cell.
    // nullptr for an empty cell or one outside the layer.
    Sprite* getTileAt(const Vec2f& tileCoord);
    // Bottom-left corner of the cell in the layer's space.
    Vec2f getPositionAt(const Vec2f& tileCoord) const;

    // The tileset that holds a GID (flip bits are ignored), or nullptr.
    TMXTileset* getTilesetForGid(uint32_t gid) const;
    // Every cell, rows from the top, flip bits kept.
    const std::vector<uint32_t>& getTiles() const { return gids_; }

    void draw(Renderer& renderer, const DrawState& state) override;
    // What the last draw sent: batched tiles and drawTriangles calls.
    int getLastDrawnTileCount() const { return lastTiles_; }
    int getLastDrawCallCount() const { return lastCalls_; }

protected:
    TMXLayer() = default;

private:
    struct CellRange {
        int col0, col1, row0, row1;   // inclusive; empty when col0 > col1 or row0 > row1
    };
    int cellIndex(const Vec2f& tileCoord) const;
    int tilesetIndexFor(uint32_t gid) const;
    CellRange visibleCells(const AffineTransform& layerToPixels, float pixelWidth, float pixelHeight) const;
    // Picture and flips of the cell's sprite from its GID; false when
    // the GID belongs to no tileset.
    bool dressSprite(Sprite* sprite, uint32_t gidWithFlags) const;

    int columns_ = 0;
    int rows_ = 0;
    int mapRows_ = 0;
    SizeF tileSize_;
    SizeF largestTile_;   // the biggest tile of any tileset, for tiles that overhang their cell
    std::vector<uint32_t> gids_;
    std::vector<RefPtr<TMXTileset>> tilesets_;
    std::unordered_map<int, RefPtr<Sprite>> sprites_;
    std::vector<uint8_t> hasSprite_;
    // One vertex list per tileset, kept between frames so drawing allocates nothing.
    std::vector<std::vector<Vertex>> batches_;
    int lastTiles_ = 0;
    int lastCalls_ = 0;
};

}  // namespace engine

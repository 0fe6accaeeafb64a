// One tileset of a map: its picture and where each of its tiles lies in it.
// Tiles are laid out as the Tiled editor does: rows from the top, a margin
// around them and spacing between them.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"
#include "engine/tilemap/TMXParser.h"

namespace engine {

class TMXTileset : public Ref {
public:
    // nullptr (and error set) when the picture holds no whole tile.
    static RefPtr<TMXTileset> create(const TMXTilesetInfo& info, Texture2D* texture, std::string& error);

    const std::string& getName() const { return name_; }
    uint32_t getFirstGid() const { return firstGid_; }
    uint32_t getTileCount() const { return uint32_t(columns_) * uint32_t(rows_); }
    // firstGid + tiles - 1; gids above belong to no tile of this set.
    uint32_t getLastGid() const { return firstGid_ + getTileCount() - 1; }
    bool containsGid(uint32_t gid) const { return gid >= firstGid_ && gid - firstGid_ < getTileCount(); }
    SizeF getTileSize() const { return SizeF(float(tileWidth_), float(tileHeight_)); }
    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }
    int getMargin() const { return margin_; }
    int getSpacing() const { return spacing_; }
    Texture2D* getTexture() const { return texture_.get(); }

    // The tile's rectangle in texture pixels (origin top-left); the gid must
    // be one of this set's, without flip flags.
    RectF getRectForGid(uint32_t gid) const;

private:
    std::string name_;
    uint32_t firstGid_ = 1;
    int tileWidth_ = 0, tileHeight_ = 0;
    int margin_ = 0, spacing_ = 0;
    int columns_ = 0, rows_ = 0;
    RefPtr<Texture2D> texture_;
};

}  // namespace engine

/*
 * Works out how many whole tiles a tileset picture holds and where each one lies. create derives
 * the columns and rows from the texture's real size and refuses a set with no tile or with gids
 * that run too high, so getRectForGid can divide by columns_ without a check.
 */
#include "engine/tilemap/TMXTileset.h"

namespace engine {

namespace {

// Tiles that fit along one side: n tiles need 2*margin + n*tile + (n-1)*spacing pixels.
int tilesAlong(int pixels, int margin, int tile, int spacing) {
    // The added spacing stands for the gap the last tile lacks, so each tile takes tile + spacing.
    // With 234 pixels, margin 2, tile 32 and spacing 1, room is 231 and 231 / 33 gives 7 tiles.
    long long room = (long long)pixels - 2LL * margin + spacing;
    // Also catches a negative room, when the margins exceed the picture; dividing it could give a
    // negative count.
    if (room < tile) return 0;
    return int(room / (tile + spacing));
}

}  // namespace

RefPtr<TMXTileset> TMXTileset::create(const TMXTilesetInfo& info, Texture2D* texture, std::string& error) {
    if (!texture) {
        error = "tileset \"" + info.name + "\" has no picture";
        return nullptr;
    }
    RefPtr<TMXTileset> ts(new TMXTileset());
    ts->name_ = info.name;
    ts->firstGid_ = info.firstGid;
    ts->tileWidth_ = info.tileWidth;
    ts->tileHeight_ = info.tileHeight;
    ts->margin_ = info.margin;
    ts->spacing_ = info.spacing;
    ts->texture_ = texture;
    ts->columns_ = tilesAlong(texture->getPixelsWide(), info.margin, info.tileWidth, info.spacing);
    ts->rows_ = tilesAlong(texture->getPixelsHigh(), info.margin, info.tileHeight, info.spacing);
    if (ts->columns_ == 0 || ts->rows_ == 0) {
        error = "tileset \"" + info.name + "\": picture of " + std::to_string(texture->getPixelsWide()) + " x " +
                std::to_string(texture->getPixelsHigh()) + " holds no " + std::to_string(info.tileWidth) + " x " +
                std::to_string(info.tileHeight) + " tile with margin " + std::to_string(info.margin) +
                " and spacing " + std::to_string(info.spacing);
        return nullptr;
    }
    // Keep every gid of the set below the flip-flag bits.
    if (uint64_t(ts->firstGid_) + ts->getTileCount() > 0x20000000ULL) {
        // The sum is one past the last gid, so a last gid of 0x1FFFFFFF still passes. It is taken
        // in 64 bits so that it cannot wrap.
        error = "tileset \"" + info.name + "\": its gids run past the largest gid";
        return nullptr;
    }
    return ts;
}

// With firstGid 1, 7 columns, tile 32, margin 2 and spacing 1, gid 10 has index 9: column 2, row
// 1, so x is 2 + 2 * 33 = 68 and y is 35.
RectF TMXTileset::getRectForGid(uint32_t gid) const {
    const uint32_t index = gid - firstGid_;
    const int column = int(index % uint32_t(columns_));
    const int row = int(index / uint32_t(columns_));
    return RectF(float(margin_ + column * (tileWidth_ + spacing_)), float(margin_ + row * (tileHeight_ + spacing_)),
                 float(tileWidth_), float(tileHeight_));
}

}  // namespace engine

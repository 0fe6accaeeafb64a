// One tile met by a box, and the keyed table of such tiles that the tile map
// layer hands to a stepping character.
#pragma once

#include <array>

#include "data/SpriteType.h"
#include "engine/Math.h"

// A tile: its rectangle (bottom-left corner, 52 x 52), its (column, row) and
// the kind that decided the answer.
struct TileInfo {
    engine::RectF rect;
    engine::Vec2f tileCoord;
    SpriteType type = kSpNone;
};

// The solid tiles around a box, keyed 1 to 10 (1-3 above, 4/5 beside the top,
// 6/7 beside the bottom, 8-10 below). Answered by
// TileMapLayer::getSurroundingTilesForRect once per stepping character per
// frame, so it is a fixed table that allocates nothing.
class SurroundingTiles {
public:
    static constexpr int kFirstKey = 1;
    static constexpr int kLastKey = 10;

    // The tile under key, or nullptr when the key holds none or is out of range.
    TileInfo* get(int key) { return has(key) ? &tiles_[size_t(key)] : nullptr; }
    const TileInfo* get(int key) const { return has(key) ? &tiles_[size_t(key)] : nullptr; }
    bool has(int key) const { return key >= kFirstKey && key <= kLastKey && present_[size_t(key)]; }
    // Puts a tile under key, replacing an earlier one; keys out of range are ignored.
    void put(int key, const TileInfo& tile) {
        if (key < kFirstKey || key > kLastKey) return;
        tiles_[size_t(key)] = tile;
        present_[size_t(key)] = true;
    }
    void erase(int key) {
        if (key >= kFirstKey && key <= kLastKey) present_[size_t(key)] = false;
    }
    void clear() { present_.fill(false); }
    int size() const {
        int n = 0;
        for (int k = kFirstKey; k <= kLastKey; ++k) n += present_[size_t(k)] ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

private:
    std::array<TileInfo, kLastKey + 1> tiles_{};
    std::array<bool, kLastKey + 1> present_{};
};

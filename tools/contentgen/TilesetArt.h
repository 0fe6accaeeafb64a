// The level tileset: 12 columns and 12 rows of 52 x 52 tiles with a margin of
// 4 and a spacing of 8 pixels (720 x 720). GID = 1 + row * 12 + column, as the
// Tiled editor counts. Every GID the game knows has its picture; the object
// GIDs get marker pictures for level editors (the game replaces them), and
// the unused GIDs hold decorations.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

namespace contentgen::art {

constexpr int kTile = 52;
constexpr int kTileMargin = 4;
constexpr int kTileSpacing = 8;
constexpr int kTileColumns = 12;
constexpr int kTileRows = 12;
constexpr int kTilesetSide = 2 * kTileMargin + kTileColumns * kTile + (kTileColumns - 1) * kTileSpacing;

struct TileNote {
    int gid;
    std::string what;
};

// `icons` holds small pictures of the armatures by name (for markers).
Canvas tileset(const std::map<std::string, Canvas>& icons, std::vector<TileNote>* notes);

}  // namespace contentgen::art

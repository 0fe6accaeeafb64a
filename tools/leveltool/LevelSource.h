// One level's source map (content/levels/N.tmx), read with the engine's own
// TMX reader: the two tile layers the game uses, and the map's "idea".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/SpriteType.h"

struct LevelSource {
    enum Layer { kItems = 0, kInfo = 1 };

    int level = -1;       // N of N.tmx, -1 for another name
    std::string path;
    int width = 0, height = 0;   // cells
    std::vector<uint32_t> cells[2];   // GIDs, rows from the top, flip flags dropped
    std::string idea;
    std::string changes;   // the map property "changes": what the last pass over the level changed
    std::string flat;      // the map property "flat": why most of its floor stands at one height

    // False with a reason when the file cannot be read or is no level map.
    bool read(const std::string& file, std::string* error);

    bool inside(int column, int row) const { return column >= 0 && row >= 0 && column < width && row < height; }
    uint32_t gid(Layer layer, int column, int row) const {
        return inside(column, row) ? cells[layer][size_t(row) * size_t(width) + size_t(column)] : 0;
    }
    SpriteType kind(Layer layer, int column, int row) const;
    // Solid for the characters in either layer, as the game's tile queries see it.
    bool solidAt(int column, int row) const;
    bool standableAt(int column, int row) const;

    // The share of all columns (pits included) whose ground, the top of the
    // solid run that reaches the map's bottom, stands at the most common
    // ground height: how much of the level is one long floor.
    double floorShare() const;
};

// A whole level map as one small picture: every tile of both layers scaled
// down from the tileset over the theme's sky, and the route of a recorded
// run drawn on top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "LevelSource.h"

class LevelPicture {
public:
    // `tileset` is the tileset picture (res/tileset/map_1.png); `cell` the
    // size of one map cell in the picture, in pixels.
    bool loadTileset(const std::string& tileset, int cell, std::string* error);
    // The picture of a map with a route (may be empty), written as PNG.
    bool write(const LevelSource& level, const std::vector<RoutePoint>& route, const std::string& png,
               std::string* error) const;

private:
    int cell_ = 8;
    std::vector<std::vector<uint8_t>> tiles_;   // per GID: cell x cell RGBA, premultiplied
};

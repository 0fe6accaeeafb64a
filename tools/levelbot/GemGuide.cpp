#include "GemGuide.h"

#include <cmath>
#include <cstdlib>

#include "GemReach.h"
#include "LevelKinds.h"
#include "LevelSource.h"

namespace {
constexpr float kTile = 52;
}

bool GemGuide::load(const std::string& tmxFile, std::string* error) {
    LevelSource map;
    if (!map.read(tmxFile, error)) {
        *error = tmxFile + ": " + *error;
        return false;
    }
    const GemReach reach(map);
    gems_.clear();
    for (int r = 0; r < map.height; ++r)
        for (int c = 0; c < map.width; ++c)
            if (map.kind(LevelSource::kItems, c, r) == kSpGem || map.kind(LevelSource::kInfo, c, r) == kSpGem) {
                // A gem falls as the other pick-ups do, once the level has it
                // in play: the way is to where it comes to rest.
                int rest = r;
                while (rest + 1 < map.height && !map.solidAt(c, rest + 1)) ++rest;
                if (rest + 1 >= map.height) rest = r;   // it falls out of the level
                gems_.push_back({c, r, rest, reach.waysTo(c, rest)});
            }
    width_ = map.width;
    height_ = map.height;
    return true;
}

int GemGuide::wayLeft(float gemX, float gemY, float x, float y) const {
    // Both stand on the bottom middle of their cells: half a cell up is inside.
    const float mapHeight = float(height_) * kTile;
    auto rowOf = [&](float at) { return int(std::floor((mapHeight - at - kTile / 2) / kTile)); };
    const int gemC = int(std::floor(gemX / kTile)), gemR = rowOf(gemY);
    const Gem* gem = nullptr;
    for (const Gem& g : gems_)
        if (std::abs(g.column - gemC) <= 1 && (std::abs(g.drawnRow - gemR) <= 1 || std::abs(g.row - gemR) <= 1))
            gem = &g;
    if (!gem) return -1;
    const int feet = rowOf(y);
    if (feet < 0 || feet >= height_) return -1;
    // The body, 45 wide, stands on a cell's edge with most of it over the
    // next; a lift stands half a cell right of the cells the map gives it.
    int best = -1;
    for (float edge : {x, x - 22, x + 22, x - 52}) {
        const int c = int(std::floor(edge / kTile));
        if (c < 0 || c >= width_) continue;
        const int way = gem->ways[size_t(feet) * size_t(width_) + size_t(c)];
        if (way >= 0 && (best < 0 || way < best)) best = way;
    }
    return best;
}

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
            if (map.kind(LevelSource::kItems, c, r) == kSpGem || map.kind(LevelSource::kInfo, c, r) == kSpGem)
                gems_.push_back({c, r, reach.waysTo(c, r)});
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
        if (std::abs(g.column - gemC) + std::abs(g.row - gemR) <= 1) gem = &g;
    if (!gem) return -1;
    const int feet = rowOf(y);
    if (feet < 0 || feet >= height_) return -1;
    // The body, 45 wide, stands on a cell's edge with most of it over the next.
    int best = -1;
    for (float edge : {x, x - 20, x + 20}) {
        const int c = int(std::floor(edge / kTile));
        if (c < 0 || c >= width_) continue;
        const int way = gem->ways[size_t(feet) * size_t(width_) + size_t(c)];
        if (way >= 0 && (best < 0 || way < best)) best = way;
    }
    return best;
}

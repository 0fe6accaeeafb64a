// Water and lava in a level's map: tiles that are only pictures (nothing
// solid, nothing spawned), so a hero who falls in goes on falling out of the
// map. Their surface cells have two frames half a wave apart; the map's layer
// swaps them now and then, and the waves roll.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {
class TMXLayer;
}

class LiquidSurfaces {
public:
    static constexpr uint32_t kWaterSurfaceGid = 55, kWaterSurface2Gid = 56, kWaterGid = 57;
    static constexpr uint32_t kLavaSurfaceGid = 58, kLavaSurface2Gid = 63, kLavaGid = 64;
    // How long one frame of the waves shows.
    static constexpr float kFrameSeconds = 0.5f;

    // The other frame of a surface GID; any other GID is answered as it is.
    static uint32_t otherFrame(uint32_t gid);
    static bool isLiquid(uint32_t gid);

    // Finds the surface cells of a tile layer (nothing for a null layer).
    void collect(engine::TMXLayer* layer);
    bool empty() const { return cells_.empty(); }
    // Every surface cell found shows its other frame.
    void swapFrames();

private:
    struct Cell {
        engine::TMXLayer* layer;   // owned by the map, which outlives this list
        engine::Vec2f coord;
    };
    std::vector<Cell> cells_;
};

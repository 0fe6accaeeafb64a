/*
 * Remembers which map cells hold a wave tile and switches each to its partner picture on request,
 * judging a cell by the GID it holds at that moment.
 */
#include "world/LiquidSurfaces.h"

#include "engine/tilemap/TMXLayer.h"

uint32_t LiquidSurfaces::otherFrame(uint32_t gid) {
    switch (gid) {
        case kWaterSurfaceGid: return kWaterSurface2Gid;
        case kWaterSurface2Gid: return kWaterSurfaceGid;
        case kLavaSurfaceGid: return kLavaSurface2Gid;
        case kLavaSurface2Gid: return kLavaSurfaceGid;
        default: return gid;
    }
}

bool LiquidSurfaces::isLiquid(uint32_t gid) {
    return otherFrame(gid) != gid || gid == kWaterGid || gid == kLavaGid;
}

void LiquidSurfaces::collect(engine::TMXLayer* layer) {
    if (!layer) return;
    const engine::SizeF size = layer->getLayerSize();
    for (int r = 0; r < int(size.height); ++r)
        for (int c = 0; c < int(size.width); ++c) {
            const engine::Vec2f coord{float(c), float(r)};
            const uint32_t gid = layer->getTileGIDAt(coord);
            // The tiles below the surface (57 and 64) have no second frame, so they are not
            // stored.
            if (otherFrame(gid) != gid) cells_.push_back({layer, coord});
        }
}

void LiquidSurfaces::swapFrames() {
    for (const Cell& cell : cells_) {
        // The flip bits are read with the GID and written back, so a mirrored tile stays mirrored.
        uint32_t flags = 0;
        const uint32_t gid = cell.layer->getTileGIDAt(cell.coord, &flags);
        cell.layer->setTileGID(otherFrame(gid), cell.coord, flags);
    }
}

// Tiny tile worlds for the actor tests: a map drawn as rows of characters
// (kit/MapLegend.h),
// written as TMX text over a tileset picture made in code, and turned into a
// TileMapLayer exactly as a level would be.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "world/TileMapLayer.h"
#include "kit/MapLegend.h"

namespace actortest {

// The tileset: 8 x 5 tiles of 52, no margin or spacing; tile i (GID i + 1)
// is filled with its own colour.
constexpr int kSetColumns = 8, kSetRows = 5, kTilePx = 52;


inline void writeTileset(const std::filesystem::path& dir) {
    const int w = kSetColumns * kTilePx, h = kSetRows * kTilePx;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int index = (y / kTilePx) * kSetColumns + x / kTilePx;
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(index * 6), p[1] = uint8_t(255 - index * 6), p[2] = 128, p[3] = 255;
        }
    ASSERT_TRUE(engine::Image::savePNG((dir / "tiles.png").string(), w, h, px));
}

inline std::string layerXml(const std::string& name, const std::vector<std::string>& rows, size_t width) {
    std::ostringstream s;
    s << "<layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << rows.size()
      << "\"><data encoding=\"csv\">\n"
      << testkit::layerCsv(rows, width, rows.size()) << "</data></layer>";
    return s.str();
}

// A world from the "Items" rows and the "Info" rows (top row first; the Info
// rows may be fewer, the rest is empty). dir must hold the tileset.
inline RefPtr<TileMapLayer> makeWorld(const std::filesystem::path& dir, const std::vector<std::string>& items,
                                      std::vector<std::string> info = {}) {
    size_t width = 0;
    for (auto& r : items) width = std::max(width, r.size());
    info.resize(items.size());
    std::ostringstream s;
    s << "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" << width << "\" height=\"" << items.size()
      << "\" tilewidth=\"52\" tileheight=\"52\">"
      << "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"52\" tileheight=\"52\" spacing=\"0\" margin=\"0\">"
      << "<image source=\"tiles.png\" width=\"" << kSetColumns * kTilePx << "\" height=\"" << kSetRows * kTilePx
      << "\"/></tileset>" << layerXml("Items", items, width) << layerXml("Info", info, width) << "</map>";
    auto map = engine::TMXTiledMap::createWithXML(s.str(), dir.string());
    EXPECT_TRUE(map) << "fixture map";
    if (!map) return nullptr;
    auto world = TileMapLayer::createWithMap(map.get(), 1);
    EXPECT_TRUE(world) << "fixture world";
    return world;
}

// The bottom-left corner of a cell in layer coordinates.
inline Vec2f cellCorner(int column, int row, int rows) { return {float(column) * 52.0f, float(rows - 1 - row) * 52.0f}; }

}  // namespace actortest

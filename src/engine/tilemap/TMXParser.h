// Reading a TMX text (the Tiled editor's XML) into plain data: the map's
// size, its tilesets and its tile layers with their decoded cells. Nothing is
// loaded here except external tileset files; pictures are the map's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int spacing = 0;
    int margin = 0;
    std::string imageSource;   // as written in the file
    std::string imageFolder;   // the folder imageSource is relative to ("" for the search paths)
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;    // cells
    int height = 0;
    float opacity = 1.0f;
    bool visible = true;
    Vec2f offset;     // editor pixels, y down
    std::vector<uint32_t> gids;   // width * height, rows from the top, flip flags kept
};

struct TMXMapInfo {
    int width = 0;    // cells
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    std::vector<TMXTilesetInfo> tilesets;   // by rising firstGid
    std::vector<TMXLayerInfo> layers;       // in drawing order, bottom first
};

class TMXParser {
public:
    // Limits beyond which a file is taken for damage rather than a map.
    static constexpr int kMaxSide = 65536;            // cells along one side
    static constexpr size_t kMaxLayerCells = 1u << 22;
    static constexpr size_t kMaxMapCells = 1u << 24;  // all layers together
    static constexpr int kMaxTileSide = 4096;         // pixels
    static constexpr int kMaxLayers = 256;
    static constexpr int kMaxTilesets = 256;

    // resourceFolder is where external tileset files are looked up ("" for the
    // search paths). On failure answers nullopt and sets error to the reason.
    static std::optional<TMXMapInfo> parse(std::string_view xml, const std::string& resourceFolder,
                                           std::string& error);

    // folder + "/" + name, or name alone when it is absolute or folder is "".
    static std::string joinPath(const std::string& folder, const std::string& name);
    static std::string folderOf(const std::string& path);
};

}  // namespace engine

// A tile map from a TMX text (the Tiled editor's XML): orthogonal maps, tilesets
// of one picture each, tile layers in CSV or Base64 (raw, zlib, gzip). The map
// is a node whose children are its layers, bottom layer first; its origin is
// the bottom-left corner of the map.
#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTileset.h"

namespace engine {

class TMXTiledMap : public Node {
public:
    // A TMX file found through the search paths; tileset pictures are looked
    // up beside it. nullptr (and one line on stderr) when it cannot be built.
    static RefPtr<TMXTiledMap> create(const std::string& tmxFile);
    // A TMX text; tileset pictures are looked up in resourcePath ("" for the
    // search paths themselves).
    static RefPtr<TMXTiledMap> createWithXML(const std::string& tmxString, const std::string& resourcePath);

    // The first tile layer of that name, or nullptr.
    TMXLayer* getLayer(const std::string& layerName) const;
    const std::vector<RefPtr<TMXLayer>>& getLayers() const { return layers_; }
    const std::vector<RefPtr<TMXTileset>>& getTilesets() const { return tilesets_; }
    // Columns and rows.
    SizeF getMapSize() const { return mapSize_; }
    // Pixels (design units) of one cell.
    SizeF getTileSize() const { return tileSize_; }

protected:
    TMXTiledMap() = default;

private:
    // sourceName names the map in messages.
    bool initWithXML(const std::string& xml, const std::string& resourceFolder, const std::string& sourceName);

    SizeF mapSize_;
    SizeF tileSize_;
    std::vector<RefPtr<TMXTileset>> tilesets_;
    std::vector<RefPtr<TMXLayer>> layers_;
};

}  // namespace engine

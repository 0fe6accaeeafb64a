/*
 * Builds a map node from TMX text in two stages: the parser turns the text into plain data, then
 * initWithXML makes the tilesets and, from them, the layers. Both create functions end in
 * initWithXML and differ only in where the text and the resource folder come from. Tilesets must
 * all exist before the first layer, because each layer is handed the whole list. A failure is
 * logged with the name of the source and gives the caller nullptr.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/tilemap/TMXParser.h"

namespace engine {

namespace {

void report(const std::string& sourceName, const std::string& why) {
    logMessage(LogLevel::Warning, "TMXTiledMap: %s: %s", sourceName.c_str(), why.c_str());
}

}  // namespace

RefPtr<TMXTiledMap> TMXTiledMap::create(const std::string& tmxFile) {
    const std::string name = "'" + tmxFile + "'";
    // The resolved path is kept, not just tested: its folder is where initWithXML looks for
    // tilesets and pictures, which tmxFile alone may not tell.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(tmxFile);
    if (full.empty()) {
        report(name, "file not found");
        return nullptr;
    }
    std::optional<std::string> text = FileUtils::getInstance()->getStringFromFile(full);
    if (!text) {
        report(name, "cannot be read");
        return nullptr;
    }
    RefPtr<TMXTiledMap> map(new TMXTiledMap());
    // A failed init may leave some tilesets or layers already in place; dropping the only
    // reference here keeps a half-built map from reaching the caller.
    if (!map->initWithXML(*text, TMXParser::folderOf(full), name)) return nullptr;
    return map;
}

RefPtr<TMXTiledMap> TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    RefPtr<TMXTiledMap> map(new TMXTiledMap());
    if (!map->initWithXML(tmxString, resourcePath, "TMX text with resources in '" + resourcePath + "'"))
        return nullptr;
    return map;
}

bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& resourceFolder,
                              const std::string& sourceName) {
    if (!init()) return false;
    std::string error;
    // Everything in the text is checked before any picture is loaded.
    std::optional<TMXMapInfo> info = TMXParser::parse(xml, resourceFolder, error);
    if (!info) {
        report(sourceName, error);
        return false;
    }

    for (const TMXTilesetInfo& ts : info->tilesets) {
        // The folder comes from the tileset, not from the map, so the picture of an external
        // tileset can lie somewhere other than beside the TMX text.
        const std::string path = TMXParser::joinPath(ts.imageFolder, ts.imageSource);
        const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
        if (full.empty()) {
            report(sourceName, "tileset \"" + ts.name + "\": picture '" + path + "' not found");
            return false;
        }
        Texture2D* texture = TextureCache::getInstance()->addImage(full);
        if (!texture) {
            report(sourceName, "tileset \"" + ts.name + "\": picture '" + full + "' cannot be loaded");
            return false;
        }
        RefPtr<TMXTileset> tileset = TMXTileset::create(ts, texture, error);
        if (!tileset) {
            report(sourceName, error);
            return false;
        }
        tilesets_.push_back(tileset);
    }

    mapSize_ = SizeF(float(info->width), float(info->height));
    tileSize_ = SizeF(float(info->tileWidth), float(info->tileHeight));
    // The node is as large as the whole grid: 20 by 15 cells of 32 pixels give 640 by 480.
    setContentSize(SizeF(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    int z = 0;
    for (const TMXLayerInfo& li : info->layers) {
        RefPtr<TMXLayer> layer = TMXLayer::create(li, tilesets_, tileSize_, info->height);
        if (!layer) {
            report(sourceName, "layer \"" + li.name + "\" cannot be made");
            return false;
        }
        // z starts at 0 and rises with each layer, so it equals the layer's index in layers_ and
        // keeps the drawing order of the file.
        addChild(layer.get(), z++);
        layers_.push_back(layer);
    }
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (const auto& layer : layers_)
        if (layer->getName() == layerName) return layer.get();
    return nullptr;
}

}  // namespace engine

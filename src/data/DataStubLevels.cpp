// Level files: the TMX text in Base64 with two 5-character pieces swapped,
// rewritten to our tileset before the engine builds the map.
#include <cstring>
#include <string>

#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/LevelCode.h"
#include "engine/Base64.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/VisibleRect.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {
// LevelCode::revert swaps a piece that begins 25 characters from the end and hands back a shorter
// text unchanged, so getCodeMap turns such a text away first.
constexpr size_t kShortestStoredText = 25;
const char* const kEditorTilesetPath =
    "../../../../../../../../../../../../../../../../brolt/0/tileset/map_1.png";
// The tile size as the map editor writes it, and as the packed tileset (with
// its spacing and margin) is read.
const std::string kTileSizeAttrs =
    "tilewidth=\"" + std::to_string(kTileSide) + "\" tileheight=\"" + std::to_string(kTileSide) + "\"";
// Built from kTileSizeAttrs, so it has to stay below it: strings at namespace scope in one file
// are initialised in the order they are defined.
const std::string kPackedTileAttrs = kTileSizeAttrs + " spacing=\"8\" margin=\"4\" ";
}  // namespace

std::string DataStub::revertCode(std::string text) { return LevelCode::revert(std::move(text)); }

std::string DataStub::getCode64(const std::string& text) { return LevelCode::encode(text); }

// Answers an empty string for a missing, short or undecodable file, and createMapByLevel tests for
// that alone. Level 7 is read from "levels/7.pvr.ccz", whose content is handled as text whatever
// the extension says.
std::string DataStub::getCodeMap(int level) {
    const std::string path = "levels/" + std::to_string(level) + ".pvr.ccz";
    auto stored = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (!stored) {
        engine::logMessage(engine::LogLevel::Warning, "level file %s not found", path.c_str());
        return {};
    }
    if (stored->size() < kShortestStoredText) {
        engine::logMessage(engine::LogLevel::Warning, "level file %s is too short (%zu characters)", path.c_str(),
                           stored->size());
        return {};
    }
    // The swap is undone before decoding because its positions count Base64 characters, not
    // decoded bytes. In a stored text of 100 characters, characters 20-24 and 75-79 change places.
    auto decoded = engine::base64Decode(revertCode(*stored));
    if (!decoded) {
        engine::logMessage(engine::LogLevel::Warning, "level file %s is not valid Base64", path.c_str());
        return {};
    }
    std::string tmx(decoded->begin(), decoded->end());
    return tmx.substr(0, std::strlen(tmx.c_str()));   // up to the first NUL
}

RefPtr<engine::TMXTiledMap> DataStub::createMapByLevel(int level) {
    std::string text = getCodeMap(level);
    if (text.empty()) return nullptr;
    text = replaceString(text, kEditorTilesetPath, "map_1_changed.pvr.ccz");
    // The replacement contains the text searched for, so running this over an already rewritten
    // map would add the spacing and margin a second time.
    text = replaceString(text, kTileSizeAttrs, kPackedTileAttrs);
    return engine::TMXTiledMap::createWithXML(text, "tileset");
}

// Levels go round five themes: 1 gives 1, 5 gives 5, 6 gives 1 and 70 gives 5. Level 0 is answered
// first, as the remainder rule would give it theme 5. The level must not be negative, since %
// keeps the sign.
int DataStub::themeOfLevel(int level) {
    if (level == 0) return 1;
    int theme = level % 5;
    return theme == 0 ? 5 : theme;
}

void DataStub::cacheBg(int level) {
    const std::string sheet = "map_decorates/" + std::to_string(themeOfLevel(level)) + ".plist";
    auto* cache = engine::SpriteFrameCache::getInstance();
    if (!cache->isSpriteFramesWithFileLoaded(sheet)) cache->addSpriteFramesWithFile(sheet);
}

// Goes through every theme, whichever of them cacheBg has loaded; the bound 5 has to follow the
// range of themeOfLevel.
void DataStub::removeAllBgCache() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (int theme = 1; theme <= 5; ++theme)
        cache->removeSpriteFramesFromFile("map_decorates/" + std::to_string(theme) + ".plist");
}

// The height left over once the width times 1.1764706 is taken off, raised by the bottom of the
// visible area. An area 1000 wide and 1500 high leaves about 323.5; one 1500 wide and 1000 high
// would go below zero and counts as 0.
float DataStub::getInitFgHeight() {
    engine::RectF visible = engine::VisibleRect::getVisibleRect();
    float d = visible.size.height - visible.size.width * 1.1764706f;
    if (d < 0) d = 0;
    return d + engine::VisibleRect::bottom().y;
}

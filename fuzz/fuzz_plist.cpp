// libFuzzer target for the sprite-sheet (property list) loader: parse any
// bytes; when they parse, add the sheet against a texture in memory, look its
// frames up and remove it again.

#include <cstdint>
#include <string>

#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RefPtr<Texture2D> texture = Texture2D::createWithPixels(256, 256, std::vector<uint8_t>(256 * 256 * 4, 0));
    SheetData sheet;
    std::string error;
    if (!SpriteFrameCache::parseSheet(reinterpret_cast<const char*>(data), size, sheet, &error)) return 0;

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    if (cache->addSpriteFramesWithData(xml, texture.get(), "fuzz.plist")) {
        for (const SheetFrame& f : sheet.frames) {
            SpriteFrame* frame = cache->getSpriteFrameByName(f.name);
            if (!frame) __builtin_trap();   // every parsed frame must be there
            const RectF& r = frame->getRect();
            if (r.getMaxX() > 256 || r.getMaxY() > 256 || r.origin.x < 0 || r.origin.y < 0) __builtin_trap();
        }
        cache->removeSpriteFramesFromFile("fuzz.plist");
    }
    cache->removeAll();
    return 0;
}

// libFuzzer target for the stored level files: any bytes are unscrambled and
// decoded like "levels/N.pvr.ccz", and what decodes is built as a tile map or
// refused with a message.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/LevelCode.h"
#include "engine/Base64.h"
#include "engine/tilemap/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string stored(reinterpret_cast<const char*>(data), size);
    auto decoded = engine::base64Decode(LevelCode::revert(stored));
    if (!decoded) return 0;
    std::string tmx(decoded->begin(), decoded->end());
    tmx.resize(std::strlen(tmx.c_str()));   // up to the first NUL, as the game reads it
    // Encoding the text again gives back what the game stores for it (where
    // the two swapped pieces do not overlap: below 50 characters the stored
    // form is, by design, not its own inverse).
    const std::string again = LevelCode::encode(tmx);
    auto redecoded = engine::base64Decode(LevelCode::revert(again));
    if (again.size() >= 50 && (!redecoded || std::string(redecoded->begin(), redecoded->end()) != tmx)) __builtin_trap();
    engine::TMXTiledMap::createWithXML(tmx, "tileset");
    return 0;
}

// A level source made into the stored level file the game reads
// ("levels/N.pvr.ccz"): the tileset element rewritten to the editor's form
// that the game rewrites again at load time, then the text Base64-encoded
// with two pieces swapped (LevelCode).
#pragma once

#include <string>
#include <vector>

class LevelPack {
public:
    // The stored text of a TMX source; false with a reason when it is none.
    static bool pack(std::string tmx, std::string* stored, std::string* error);
    // Packs each source into OUT_DIR/N.pvr.ccz; prints one line per failure.
    // Answers the number of failures.
    static int packFiles(const std::string& outDir, const std::vector<std::string>& sources);
};

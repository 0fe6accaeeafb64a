/*
 * Keeps the five colour schemes in one static table and returns references into it, which stay
 * valid while the program runs.
 */
#include "Palette.h"

#include <algorithm>

namespace contentgen::palette {

const Theme& theme(int t) {
    // The colours are matched to the fields of Theme by position, so their order must follow the
    // struct.
    static const Theme themes[5] = {
        {"meadow", hex(0x4FB7FF), hex(0xCFF3FF), hex(0x86CFB0), hex(0xA8E6C6), hex(0x43A84A), hex(0x79D066),
         hex(0x62D65A), hex(0xB9733F), hex(0xFF6FA8)},
        {"desert", hex(0xFF9457), hex(0xFFE6AE), hex(0xD4826A), hex(0xE9A285), hex(0xE7B25E), hex(0xF7D183),
         hex(0xF4C66E), hex(0xC5824A), hex(0x3FA34D)},
        {"snow", hex(0x7FB8F5), hex(0xEAF5FF), hex(0xA9C7EA), hex(0xF4FAFF), hex(0xD5E6F8), hex(0xFFFFFF),
         hex(0xF6FBFF), hex(0x7FA7D6), hex(0x2E8B57)},
        {"cave", hex(0x1A1230), hex(0x3D2B55), hex(0x2A1F3F), hex(0x45345E), hex(0x4A3A5C), hex(0x6B5683),
         hex(0x9583B0), hex(0x5A4A6E), hex(0x4CF0D0)},
        {"castle", hex(0x0E1A4A), hex(0x3B3E8E), hex(0x222760), hex(0x353B7C), hex(0x5B6075), hex(0x7F8598),
         hex(0xA3A9B8), hex(0x6A6F82), hex(0xE63946)},
    };
    // Numbers out of range take the nearest theme: 0 gives meadow, 8 gives castle.
    return themes[std::clamp(t, 1, 5) - 1];
}

}  // namespace contentgen::palette

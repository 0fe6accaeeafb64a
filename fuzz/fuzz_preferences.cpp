// libFuzzer target for the player's preferences in settings.json: any text
// reads to preferences within their ranges, whose keys obey the binding rule:
// every key one that can be bound, a key for one control only, no list past
// the reader's cap.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Preferences p = Preferences::fromJson(text);
    if (p.musicVolume < 0 || p.musicVolume > 100 || p.effectVolume < 0 || p.effectVolume > 100) __builtin_trap();
    std::vector<engine::KeyCode> seen;
    for (const auto& keys : p.keys) {
        if (keys.size() > 9) __builtin_trap();   // eight names, the last a letter in both cases
        for (engine::KeyCode k : keys) {
            if (!Preferences::canBind(k)) __builtin_trap();
            if (std::find(seen.begin(), seen.end(), k) != seen.end()) __builtin_trap();
            seen.push_back(k);
        }
    }
    return 0;
}

// libFuzzer target for the content-update manifest: parse any bytes; a
// manifest that parses must hold only safe paths, sizes in range and sorted,
// unique assets, and must read back the same from its own JSON.
// Inputs as large as a shipped manifest, and past the reader's nesting cap:
// fuzz-max-len: 65536

#include <cstdint>
#include <string>

#include "engine/net/Manifest.h"

using engine::Manifest;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto m = Manifest::parse(text, &error);
    if (!m) return 0;
    for (size_t i = 0; i < m->assets.size(); ++i) {
        const auto& a = m->assets[i];
        if (!Manifest::isSafeAssetPath(a.path) || a.size < 0 || a.size > Manifest::kMaxAssetSize) __builtin_trap();
        if (i > 0 && !(m->assets[i - 1].path < a.path)) __builtin_trap();
        if (m->find(a.path) != &a) __builtin_trap();
    }
    auto again = Manifest::parse(m->toJson(), &error);
    if (!again || again->version != m->version || again->assets.size() != m->assets.size()) __builtin_trap();
    (void)Manifest::compareVersions(m->version, text);
    return 0;
}

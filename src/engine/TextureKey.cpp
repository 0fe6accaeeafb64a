#include "engine/TextureKey.h"

#include <array>
#include <atomic>

#include "engine/Log.h"

namespace engine {

namespace {

// Built-in starting value; the game overrides it from its settings.
constexpr uint32_t kDefaultParts[4] = {0x7C3A91E5u, 0x2D8F46B1u, 0xE06B5D93u, 0x94C1F27Au};

// Atomic so a loader thread may read the key while the main thread sets it.
std::array<std::atomic<uint32_t>, 4>& parts() {
    static std::array<std::atomic<uint32_t>, 4> p{kDefaultParts[0], kDefaultParts[1], kDefaultParts[2],
                                                  kDefaultParts[3]};
    return p;
}

}  // namespace

void TextureKey::setPart(int index, uint32_t value) {
    if (index < 0 || index > 3) {
        logMessage(LogLevel::Warning, "TextureKey: part index %d is not 0 to 3; ignored", index);
        return;
    }
    parts()[size_t(index)].store(value);
}

TextureKeyParts TextureKey::current() {
    TextureKeyParts k{};
    for (size_t i = 0; i < 4; ++i) k.part[i] = parts()[i].load();
    return k;
}

TextureKeyParts TextureKey::defaults() {
    TextureKeyParts k{};
    for (size_t i = 0; i < 4; ++i) k.part[i] = kDefaultParts[i];
    return k;
}

void TextureKey::resetToDefaults() {
    for (size_t i = 0; i < 4; ++i) parts()[i].store(kDefaultParts[i]);
}

}  // namespace engine

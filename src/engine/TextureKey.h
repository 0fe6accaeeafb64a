#pragma once
// The 128-bit key that packed textures are obscured with. Four 32-bit parts,
// index 0 to 3. The built-in defaults are only a starting value: the game sets
// the parts from its settings before loading content, and the packing tool
// takes them from its flags.

#include <cstdint>

#include "engine/PackedTexture.h"

namespace engine {

class TextureKey {
public:
    // Sets one part; an index outside 0..3 is ignored (and logged).
    static void setPart(int index, uint32_t value);
    // The key in use now.
    static TextureKeyParts current();
    // The built-in defaults.
    static TextureKeyParts defaults();
    // Puts the defaults back (tests).
    static void resetToDefaults();
};

}  // namespace engine

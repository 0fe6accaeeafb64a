#pragma once
// Packed texture container (".pvr.ccz"): zlib-compressed data obscured with a
// keystream derived from the 128-bit texture key. Layout in docs/formats.md.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class PackedKind : uint32_t { Picture = 1, Bytes = 2 };

struct TextureKeyParts {
    uint32_t part[4];
};

struct Unpacked {
    PackedKind kind = PackedKind::Bytes;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> data;
};

// Largest picture side we accept; anything bigger is treated as damage.
constexpr int kPackedMaxSide = 8192;
// Size of the fixed header before the payload.
constexpr size_t kPackedHeaderSize = 44;

// Builds a packed file. For Picture, data must be w*h*4 RGBA bytes (rows from
// the top); for Bytes, w and h are ignored and written as 0. Answers an empty
// vector when the arguments are inconsistent.
std::vector<uint8_t> packData(PackedKind kind, int w, int h, const std::vector<uint8_t>& data,
                              const TextureKeyParts& key, uint64_t nonce);

// Reads a packed file. On failure answers nullopt and, when error is given,
// sets it to "wrong texture key" or "damaged: <reason>". Never throws.
std::optional<Unpacked> unpackData(const std::vector<uint8_t>& file, const TextureKeyParts& key,
                                   std::string* error);

// XORs the keystream of `key` and `nonce` over data in place (obscures and
// reveals alike). For tools and fuzzing; packData/unpackData use it.
void applyPackedKeystream(uint8_t* data, size_t size, const TextureKeyParts& key, uint64_t nonce);

}  // namespace engine

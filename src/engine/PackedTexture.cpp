/*
 * Packs a picture or raw bytes into a plain header followed by a deflated payload XORed with a
 * keystream, and turns such a file back into its data. packData checks the size, compresses, fills
 * the header and applies the keystream last; unpackData goes the other way, checking each header
 * field before it relies on it. The same keystream routine serves both directions because XOR
 * undoes itself. A failed pack returns an empty vector, a failed unpack returns nullopt and a
 * reason.
 */
#include "engine/PackedTexture.h"

#include "engine/Sha256.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "engine/Inflate.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'B', 'R', 'T', 'X'};
// unpackData refuses every other value, so a change to the header layout needs a new number here.
constexpr uint32_t kVersion = 1;
constexpr char kKeyCheckSalt[] = "brolt-key-check";
// Raw blobs are capped like the largest picture, so a damaged header cannot
// make us allocate gigabytes.
constexpr uint64_t kMaxDataLength = uint64_t(kPackedMaxSide) * kPackedMaxSide * 4;
// deflate never expands better than about 1032:1; a header that claims more
// than this from its payload is lying.
constexpr uint64_t kMaxInflateRatio = 1032;

// Writes the lowest byte first, whatever the host's byte order, and getU32 reads it back the same
// way. The caller must have sized the vector to at least at + 4.
void putU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(v >> (8 * i));
}
void putU64(uint8_t* out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out[i] = uint8_t(v >> (8 * i));
}
uint32_t getU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Each key part is laid out lowest byte first, so 0x04030201 becomes 01 02 03 04 and the hashes
// agree on all platforms.
void keyBytes(const TextureKeyParts& key, uint8_t out[16]) {
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b) out[i * 4 + b] = uint8_t(key.part[i] >> (8 * b));
}

// Stores the first 8 bytes of a hash of the key in the header, which lets unpackData tell a wrong
// key from a damaged file.
void keyCheck(const TextureKeyParts& key, uint8_t out[8]) {
    uint8_t kb[16];
    keyBytes(key, kb);
    Sha256 hash;
    hash.update(kb, sizeof kb);
    // The minus one leaves out the string's terminating zero.
    hash.update(kKeyCheckSalt, sizeof kKeyCheckSalt - 1);
    uint8_t digest[Sha256::kDigestSize];
    hash.final(digest);
    std::memcpy(out, digest, 8);
}

// XORs the keystream SHA-256(key ‖ nonce ‖ block index) over data in place.
// The hash of the common prefix is computed once and copied per block.
void applyKeystream(uint8_t* data, size_t size, const TextureKeyParts& key, const uint8_t nonce[8]) {
    uint8_t kb[16];
    keyBytes(key, kb);
    Sha256 prefix;
    prefix.update(kb, sizeof kb);
    prefix.update(nonce, 8);
    Sha256 block;
    uint8_t digest[Sha256::kDigestSize];
    // Each block covers 32 bytes and the last may be partly used: 70 bytes take blocks 0, 1 and 2,
    // with 6 bytes from the last.
    for (uint64_t i = 0; size_t(i) * 32 < size; ++i) {
        uint8_t counter[8];
        putU64(counter, i);
        // Restarts from the saved prefix state, since the previous round's final has finished off
        // this hash object.
        block = prefix;
        block.update(counter, sizeof counter);
        block.final(digest);
        const size_t at = size_t(i) * 32;
        const size_t n = std::min<size_t>(32, size - at);
        for (size_t k = 0; k < n; ++k) data[at + k] ^= digest[k];
    }
}

}  // namespace

void applyPackedKeystream(uint8_t* data, size_t size, const TextureKeyParts& key, uint64_t nonce) {
    uint8_t n[8];
    putU64(n, nonce);
    applyKeystream(data, size, key, n);
}

namespace {

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Inflates exactly `expected` bytes; anything else is damage.
bool inflateExact(const uint8_t* in, size_t inSize, size_t expected, std::vector<uint8_t>& out,
                  std::string* error) {
    const InflateOutcome r = inflateKnownLength(in, inSize, expected, StreamHeader::Zlib, out);
    if (!r.started) return fail(error, "damaged: cannot start inflating");
    // A stream that did not end is either too long for its declared length or broken, and the
    // number of bytes produced tells which.
    if (!r.ended) {
        if (r.produced > expected) return fail(error, "damaged: data longer than its declared length");
        const std::string& msg = r.zlibMessage;
        return fail(error, "damaged: payload does not inflate" + (msg.empty() ? "" : " (" + msg + ")"));
    }
    if (r.produced != expected) return fail(error, "damaged: data length differs from the header");
    if (r.unreadInput != 0) return fail(error, "damaged: bytes after the compressed data");
    return true;
}

}  // namespace

std::vector<uint8_t> packData(PackedKind kind, int w, int h, const std::vector<uint8_t>& data,
                              const TextureKeyParts& key, uint64_t nonce) {
    if (kind == PackedKind::Picture) {
        if (w <= 0 || h <= 0 || w > kPackedMaxSide || h > kPackedMaxSide) return {};
        if (data.size() != size_t(w) * size_t(h) * 4) return {};
    } else if (kind == PackedKind::Bytes) {
        // Raw bytes have no dimensions, so whatever the caller passed is stored as 0; unpackData
        // rejects anything else for this kind.
        w = h = 0;
        if (data.size() > kMaxDataLength) return {};
    } else {
        return {};
    }

    // The buffer is sized for the worst case, then cut to the length compress2 writes back into
    // zlen.
    uLongf zlen = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(kPackedHeaderSize + zlen);
    if (compress2(out.data() + kPackedHeaderSize, &zlen, data.data(), uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(kPackedHeaderSize + zlen);

    std::memcpy(out.data(), kMagic, 4);
    putU32(out, 4, kVersion);
    putU32(out, 8, uint32_t(kind));
    putU32(out, 12, uint32_t(w));
    putU32(out, 16, uint32_t(h));
    putU32(out, 20, uint32_t(data.size()));
    // Taken over the uncompressed data, so it checks the result of decoding and inflating
    // together.
    putU32(out, 24, crc32Of(data.data(), data.size()));
    keyCheck(key, out.data() + 28);
    putU64(out.data() + 36, nonce);
    // Must come after the nonce is written, because it is read from the header here. The header
    // itself stays plain.
    applyKeystream(out.data() + kPackedHeaderSize, zlen, key, out.data() + 36);
    return out;
}

std::optional<Unpacked> unpackData(const std::vector<uint8_t>& file, const TextureKeyParts& key,
                                   std::string* error) {
    if (file.size() < kPackedHeaderSize) {
        fail(error, "damaged: too short for a packed texture (" + std::to_string(file.size()) + " bytes)");
        return std::nullopt;
    }
    const uint8_t* p = file.data();
    if (std::memcmp(p, kMagic, 4) != 0) {
        fail(error, "damaged: bad magic (not a packed texture)");
        return std::nullopt;
    }
    if (uint32_t v = getU32(p + 4); v != kVersion) {
        fail(error, "damaged: unsupported version " + std::to_string(v));
        return std::nullopt;
    }
    // Tested before the sizes and the payload, so a wrong key is reported as such and not as
    // damage.
    uint8_t check[8];
    keyCheck(key, check);
    if (std::memcmp(check, p + 28, 8) != 0) {
        fail(error, "wrong texture key");
        return std::nullopt;
    }

    const uint32_t kind = getU32(p + 8);
    const uint32_t w = getU32(p + 12), h = getU32(p + 16);
    const uint64_t length = getU32(p + 20);
    const uint32_t crc = getU32(p + 24);
    if (kind == uint32_t(PackedKind::Picture)) {
        if (w == 0 || h == 0 || w > uint32_t(kPackedMaxSide) || h > uint32_t(kPackedMaxSide)) {
            fail(error, "damaged: picture size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
            return std::nullopt;
        }
        // Computed in 64 bits, and w and h are already bounded, so the product cannot wrap.
        if (length != uint64_t(w) * h * 4) {
            fail(error, "damaged: length " + std::to_string(length) + " does not match " + std::to_string(w) + "x" +
                            std::to_string(h) + " RGBA");
            return std::nullopt;
        }
    } else if (kind == uint32_t(PackedKind::Bytes)) {
        if (w != 0 || h != 0) {
            fail(error, "damaged: raw bytes with a picture size");
            return std::nullopt;
        }
        if (length > kMaxDataLength) {
            fail(error, "damaged: length " + std::to_string(length) + " too large");
            return std::nullopt;
        }
    } else {
        fail(error, "damaged: unknown kind " + std::to_string(kind));
        return std::nullopt;
    }

    const size_t payloadSize = file.size() - kPackedHeaderSize;
    // Runs before inflating, so an impossible length is refused before any output is produced. A
    // payload of 100 bytes may claim at most 100 * 1032 + 64 = 103264.
    if (length > uint64_t(payloadSize) * kMaxInflateRatio + 64) {
        fail(error, "damaged: length " + std::to_string(length) + " cannot come from " + std::to_string(payloadSize) +
                        " payload bytes");
        return std::nullopt;
    }

    // The keystream works in place and the input is const, so the payload is copied first.
    std::vector<uint8_t> payload(file.begin() + long(kPackedHeaderSize), file.end());
    applyKeystream(payload.data(), payload.size(), key, p + 36);

    Unpacked result;
    if (!inflateExact(payload.data(), payload.size(), size_t(length), result.data, error)) return std::nullopt;
    if (crc32Of(result.data.data(), result.data.size()) != crc) {
        fail(error, "damaged: CRC mismatch");
        return std::nullopt;
    }
    result.kind = PackedKind(kind);
    result.width = int(w);
    result.height = int(h);
    return result;
}

}  // namespace engine

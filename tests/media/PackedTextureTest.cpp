/*
 * Checks the packed texture format by writing files with packData, reading them back with
 * unpackData and comparing either the content or the error message. The damage tests start from a
 * good file, change it and expect a refusal. One test assembles a file byte by byte with zlib and
 * SHA-256, so a mistake shared by reader and writer would still show. These tests pass kKey
 * explicitly, while the last one works on the process-wide key behind TextureKey.
 */
#include <gtest/gtest.h>
#include <openssl/sha.h>
#include <zlib.h>

#include <cstring>
#include <functional>

#include "MediaTestUtil.h"
#include "engine/PackedTexture.h"
#include "engine/TextureKey.h"

using namespace engine;

namespace {

const TextureKeyParts kKey{{0x01234567u, 0x89ABCDEFu, 0xDEADBEEFu, 0x0BADF00Du}};

// Joins four bytes, lowest first, so 2A 00 00 00 reads as 42. Each byte is widened to uint32_t
// before its shift, because a byte of 0x80 or more moved up by 24 would not fit a signed int. The
// caller must make sure that at + 3 is inside the vector.
uint32_t readU32(const std::vector<uint8_t>& f, size_t at) {
    return uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24;
}
// Overwrites four existing bytes in the order readU32 expects and does not grow the vector, so the
// header has to be there already.
void writeU32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

TEST(PackedTexture, PictureAndBytesRoundTrip) {
    struct Case {
        PackedKind kind;
        int w, h;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> noise(5000);
    // A fixed formula rather than a random source, so a failure repeats: entry 0 is 0 and entry 1
    // is 187.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 2654435761u) >> 13);
    const Case cases[] = {
        {PackedKind::Picture, 1, 1, {1, 2, 3, 4}},
        {PackedKind::Picture, 37, 19, mediatest::pattern(37, 19)},   // payload spans many keystream blocks
        {PackedKind::Bytes, 0, 0, {}},
        {PackedKind::Bytes, 0, 0, noise},                            // barely compressible
    };
    for (const Case& c : cases) {
        auto file = packData(c.kind, c.w, c.h, c.data, kKey, 42);
        ASSERT_GE(file.size(), kPackedHeaderSize);
        std::string error;
        auto u = unpackData(file, kKey, &error);
        ASSERT_TRUE(u) << error;
        EXPECT_EQ(u->kind, c.kind);
        EXPECT_EQ(u->width, c.w);
        EXPECT_EQ(u->height, c.h);
        EXPECT_EQ(u->data, c.data);
    }
}

TEST(PackedTexture, RefusesInconsistentArgumentsWhenPacking) {
    // A 2x2 picture needs 2 * 2 * 4 = 16 bytes, and 15 is one short.
    EXPECT_TRUE(packData(PackedKind::Picture, 2, 2, std::vector<uint8_t>(15), kKey, 1).empty());
    // Zero bytes is the right amount for a 0x2 picture, so it is the side that has to be refused
    // here, not the length. The oversized case below brings a matching buffer for the same reason.
    EXPECT_TRUE(packData(PackedKind::Picture, 0, 2, {}, kKey, 1).empty());
    EXPECT_TRUE(packData(PackedKind::Picture, kPackedMaxSide + 1, 1,
                         std::vector<uint8_t>(size_t(kPackedMaxSide + 1) * 4), kKey, 1).empty());
    EXPECT_TRUE(packData(PackedKind(7), 0, 0, {1}, kKey, 1).empty());
}

// The layout is a contract with the content generator: build a file by hand
// from the documented fields and check the reader takes it.
TEST(PackedTexture, ReadsAFileBuiltFromTheDocumentedLayout) {
    const std::vector<uint8_t> data = {10, 20, 30, 40, 50, 60, 70, 80};   // a 2x1 picture
    uint8_t keyBytes[16];
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b) keyBytes[i * 4 + b] = uint8_t(kKey.part[i] >> (8 * b));

    // Seven 4-byte fields, 8 bytes of key check and 8 of nonce: 28 + 8 + 8 = 44.
    std::vector<uint8_t> f(44, 0);
    std::memcpy(f.data(), "BRTX", 4);
    writeU32(f, 4, 1);
    writeU32(f, 8, 1);
    writeU32(f, 12, 2);
    writeU32(f, 16, 1);
    writeU32(f, 20, uint32_t(data.size()));
    // The CRC covers the plain pixels, before compression and the XOR below, so it can be checked
    // only after both are undone.
    writeU32(f, 24, uint32_t(crc32(0, data.data(), uInt(data.size()))));
    std::vector<uint8_t> check(keyBytes, keyBytes + 16);
    const char salt[] = "brolt-key-check";
    // Taking 15 characters leaves the terminating zero out of the hash; with it the key check
    // would differ.
    check.insert(check.end(), salt, salt + 15);
    uint8_t digest[32];
    SHA256(check.data(), check.size(), digest);
    std::memcpy(f.data() + 28, digest, 8);
    const uint8_t nonce[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    std::memcpy(f.data() + 36, nonce, 8);

    uLongf zlen = compressBound(uLong(data.size()));
    std::vector<uint8_t> z(zlen);
    compress(z.data(), &zlen, data.data(), uLong(data.size()));
    z.resize(zlen);
    // The compressed bytes are XORed with SHA-256 of key, nonce and block number, 32 bytes per
    // block, so block 1 covers bytes 32 to 63. The number goes in as 8 bytes, lowest first. The
    // last block uses only as much of its digest as there are bytes left.
    for (size_t block = 0; block * 32 < z.size(); ++block) {
        std::vector<uint8_t> in(keyBytes, keyBytes + 16);
        in.insert(in.end(), nonce, nonce + 8);
        for (int b = 0; b < 8; ++b) in.push_back(uint8_t(uint64_t(block) >> (8 * b)));
        SHA256(in.data(), in.size(), digest);
        for (size_t k = 0; k < 32 && block * 32 + k < z.size(); ++k) z[block * 32 + k] ^= digest[k];
    }
    f.insert(f.end(), z.begin(), z.end());

    std::string error;
    auto u = unpackData(f, kKey, &error);
    ASSERT_TRUE(u) << error;
    EXPECT_EQ(u->width, 2);
    EXPECT_EQ(u->height, 1);
    EXPECT_EQ(u->data, data);

    // And the writer lays out the same header for the same nonce.
    uint64_t n = 0;
    // Reads the nonce as a little-endian number, highest byte first into n, which gives
    // 0x0203040506070809.
    for (int b = 7; b >= 0; --b) n = n << 8 | nonce[b];
    const auto mine = packData(PackedKind::Picture, 2, 1, data, kKey, n);
    ASSERT_GE(mine.size(), kPackedHeaderSize);
    // Only the header is compared, since different zlib streams can stand for the same data.
    EXPECT_EQ(std::vector<uint8_t>(mine.begin(), mine.begin() + 44), std::vector<uint8_t>(f.begin(), f.begin() + 44));
}

TEST(PackedTexture, AnyWrongKeyPartIsAWrongKey) {
    auto file = packData(PackedKind::Picture, 4, 4, mediatest::pattern(4, 4), kKey, 7);
    for (int part = 0; part < 4; ++part) {
        TextureKeyParts k = kKey;
        // Flips one bit per part, at positions 0, 7, 14 and 21, so a key check that skipped a part
        // would be noticed.
        k.part[part] ^= 1u << (part * 7);
        std::string error;
        EXPECT_FALSE(unpackData(file, k, &error));
        EXPECT_EQ(error, "wrong texture key") << "part " << part;
    }
}

TEST(PackedTexture, EveryKindOfDamageIsReportedNotDecoded) {
    const auto good = packData(PackedKind::Picture, 16, 8, mediatest::pattern(16, 8), kKey, 99);
    ASSERT_GT(good.size(), kPackedHeaderSize + 8);
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* expected;   // start of the message
    };
    // The good picture holds 16 * 8 * 4 = 512 bytes, so a length of 516 or a width of 15 (480
    // bytes) contradicts the other fields. Cases that expect just "damaged: " leave open which
    // check catches them, as a changed payload may fail in decompression or at the CRC.
    const Case cases[] = {
        {"empty", [](auto& f) { f.clear(); }, "damaged: too short"},
        {"header cut", [](auto& f) { f.resize(30); }, "damaged: too short"},
        {"no payload", [](auto& f) { f.resize(kPackedHeaderSize); }, "damaged: "},
        {"payload cut", [](auto& f) { f.resize(f.size() - 5); }, "damaged: "},
        {"first payload byte", [](auto& f) { f[kPackedHeaderSize] ^= 0x01; }, "damaged: "},
        {"middle payload byte", [](auto& f) { f[kPackedHeaderSize + (f.size() - kPackedHeaderSize) / 2] ^= 0x40; }, "damaged: "},
        {"last payload byte", [](auto& f) { f.back() ^= 0x80; }, "damaged: "},
        {"bytes appended", [](auto& f) { f.insert(f.end(), {1, 2, 3}); }, "damaged: "},
        {"bad magic", [](auto& f) { f[0] = 'P'; }, "damaged: bad magic"},
        {"bad version", [](auto& f) { writeU32(f, 4, 2); }, "damaged: unsupported version 2"},
        {"unknown kind", [](auto& f) { writeU32(f, 8, 3); }, "damaged: unknown kind 3"},
        {"length off by 4", [](auto& f) { writeU32(f, 20, readU32(f, 20) + 4); }, "damaged: length"},
        {"width not matching length", [](auto& f) { writeU32(f, 12, 15); }, "damaged: length"},
        {"absurd size", [](auto& f) { writeU32(f, 12, 100000); writeU32(f, 16, 100000); }, "damaged: picture size"},
        {"zero height", [](auto& f) { writeU32(f, 16, 0); }, "damaged: picture size"},
        {"bytes claiming a size", [](auto& f) { writeU32(f, 8, 2); }, "damaged: raw bytes"},
        {"CRC flipped", [](auto& f) { f[24] ^= 0x10; }, "damaged: CRC mismatch"},
        {"nonce changed", [](auto& f) { f[40] ^= 0x01; }, "damaged: "},
    };
    for (const Case& c : cases) {
        auto f = good;
        c.damage(f);
        std::string error;
        auto u = unpackData(f, kKey, &error);
        EXPECT_FALSE(u) << c.name;
        // rfind with position 0 matches only at the very start, so this is a "starts with" test.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.name << ": " << error;
    }
}

TEST(PackedTexture, HugeClaimedLengthIsRefusedBeforeAllocating) {
    // A raw blob that claims 200 MB from a few payload bytes.
    auto f = packData(PackedKind::Bytes, 0, 0, {1, 2, 3}, kKey, 5);
    // 200 * 2^20 is 209,715,200 bytes. Raw blobs have no width and height to compare the length
    // with, but deflate expands by roughly 1032 to 1 at best, far too little for this payload.
    writeU32(f, 20, 200u << 20);
    std::string error;
    EXPECT_FALSE(unpackData(f, kKey, &error));
    EXPECT_EQ(error.rfind("damaged: length", 0), 0u) << error;
}

TEST(PackedTexture, NonceChangesThePayloadNotTheContent) {
    const auto data = mediatest::pattern(8, 8);
    auto a = packData(PackedKind::Picture, 8, 8, data, kKey, 1);
    auto b = packData(PackedKind::Picture, 8, 8, data, kKey, 2);
    EXPECT_EQ(a, packData(PackedKind::Picture, 8, 8, data, kKey, 1));   // deterministic
    // The headers differ anyway because they hold the nonce, so the comparison starts at the
    // payload.
    EXPECT_NE(std::vector<uint8_t>(a.begin() + 44, a.end()), std::vector<uint8_t>(b.begin() + 44, b.end()));
    EXPECT_EQ(unpackData(a, kKey, nullptr)->data, unpackData(b, kKey, nullptr)->data);
}

TEST(TextureKey, PartsAreSettableByIndexAndDefaultsStay) {
    // The key outlives a single test, so this one starts from the defaults and restores them at
    // its end.
    TextureKey::resetToDefaults();
    const TextureKeyParts d = TextureKey::defaults();
    EXPECT_EQ(std::memcmp(TextureKey::current().part, d.part, sizeof d.part), 0);
    for (int i = 0; i < 4; ++i) EXPECT_NE(d.part[i], 0u);

    TextureKey::setPart(2, 0x12345678u);
    EXPECT_EQ(TextureKey::current().part[2], 0x12345678u);
    EXPECT_EQ(TextureKey::current().part[1], d.part[1]);
    TextureKey::setPart(4, 1);    // ignored
    TextureKey::setPart(-1, 1);   // ignored
    EXPECT_EQ(TextureKey::current().part[0], d.part[0]);
    EXPECT_EQ(TextureKey::current().part[3], d.part[3]);
    EXPECT_EQ(TextureKey::defaults().part[2], d.part[2]);
    TextureKey::resetToDefaults();
    EXPECT_EQ(TextureKey::current().part[2], d.part[2]);
}

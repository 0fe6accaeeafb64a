// libFuzzer target for the packed-texture reader.
// Inputs starting with an even byte are taken as a whole file. The others get
// a valid magic, version and key check, and their payload is obscured with the
// real keystream, so the fuzzer also steers the header fields and the zlib
// stream that lie behind the key check.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/PackedTexture.h"
#include "engine/TextureKey.h"

namespace {

const engine::TextureKeyParts& fuzzKey() {
    static const engine::TextureKeyParts key = engine::TextureKey::defaults();
    return key;
}

// Header of a real file: magic, version and the key check for the fuzz key.
const std::vector<uint8_t>& referenceHeader() {
    static const std::vector<uint8_t> header = [] {
        auto f = engine::packData(engine::PackedKind::Bytes, 0, 0, {1, 2, 3, 4}, fuzzKey(), 0);
        f.resize(engine::kPackedHeaderSize);
        return f;
    }();
    return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string error;
    if ((data[0] & 1) == 0) {
        std::vector<uint8_t> file(data + 1, data + size);
        (void)engine::unpackData(file, fuzzKey(), &error);
        return 0;
    }
    // After the selector: kind, width, height, length, CRC (20 bytes), the
    // nonce (8 bytes), then the plain (not yet obscured) payload.
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    std::vector<uint8_t> file = referenceHeader();
    const size_t fields = std::min<size_t>(n, 20);
    std::memcpy(file.data() + 8, p, fields);
    const size_t nonceBytes = n > 20 ? std::min<size_t>(n - 20, 8) : 0;
    std::memcpy(file.data() + 36, p + 20, nonceBytes);
    uint64_t nonce = 0;
    for (int b = 7; b >= 0; --b) nonce = nonce << 8 | file[36 + size_t(b)];
    const size_t used = fields + nonceBytes;
    file.insert(file.end(), p + used, p + n);
    engine::applyPackedKeystream(file.data() + engine::kPackedHeaderSize, file.size() - engine::kPackedHeaderSize,
                                 fuzzKey(), nonce);
    auto u = engine::unpackData(file, fuzzKey(), &error);
    // A file that reads must describe its data consistently.
    if (u && u->kind == engine::PackedKind::Picture &&
        u->data.size() != size_t(u->width) * size_t(u->height) * 4)
        __builtin_trap();
    return 0;
}

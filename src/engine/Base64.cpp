/*
 * Converts bytes to Base64 text and back. Encoding packs three bytes into a 24-bit number and cuts
 * it into four 6-bit indices into kAlphabet; decoding does the reverse through kDecode, a table
 * built from the same alphabet at compile time, and gives up at the first invalid group.
 */
#include "engine/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table {};
    // -1 marks characters outside the alphabet; valid values are 0 to 63.
    for (auto& v : table) v = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}

constexpr std::array<int8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(const uint8_t* data, size_t size) {
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // The bytes of abc, 0x616263, split into 24, 22, 9 and 35, which gives YWJj.
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = size - i;
    if (rest == 1) {
        const uint32_t v = uint32_t(data[i]) << 16;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::string base64Encode(const std::vector<uint8_t>& data) { return base64Encode(data.data(), data.size()); }

std::string base64Encode(std::string_view text) {
    return base64Encode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    // Empty text passes and decodes to an empty vector.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        uint32_t v = 0;
        for (int k = 0; k < 4 - pad; ++k) {
            // The cast keeps a char above 127 from becoming a negative index where char is signed.
            const int8_t d = kDecode[static_cast<uint8_t>(text[i + size_t(k)])];
            if (d < 0) return std::nullopt;  // also catches '=' anywhere but the end
            v = v << 6 | uint32_t(d);
        }
        // Lines a short group up with a full one: YQ== gives 0x610, shifted to 0x610000, so the
        // one byte is 0x61. YR== gives 0x611000 and is refused below.
        v <<= 6 * pad;
        // Canonical form only: the bits the padding hides must be zero.
        if ((pad == 1 && (v & 0xff)) || (pad == 2 && (v & 0xffff))) return std::nullopt;
        out.push_back(uint8_t(v >> 16));
        if (pad < 2) out.push_back(uint8_t(v >> 8));
        if (pad < 1) out.push_back(uint8_t(v));
    }
    return out;
}

}  // namespace engine

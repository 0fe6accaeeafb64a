// Base64: the standard alphabet with "=" padding and no line breaks.
#include <gtest/gtest.h>

#include "engine/Base64.h"

using engine::base64Decode;
using engine::base64Encode;

namespace {

// Encoder and decoder are checked against fixed pairs in both directions, then against each other
// over many lengths, and last the decoder alone against texts it must refuse. Decoding gives an
// optional, so an empty result is told apart from a refusal.
TEST(Base64, KnownVectors) {
    // The test vectors of RFC 4648, plus the characters "+" and "/".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
        {std::string("\0\0\0", 3), "AAAA"},
        // Long input stays on one line.
        {std::string(60, 'x'), [] { std::string s; for (int i = 0; i < 20; ++i) s += "eHh4"; return s; }()},
    };
    for (const auto& [plain, coded] : cases) {
        SCOPED_TRACE(coded);
        EXPECT_EQ(base64Encode(plain), coded);
        auto back = base64Decode(coded);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
}

TEST(Base64, EveryByteValueAndLengthRoundTrips) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(uint8_t(i));
    // Steps of one up to length 8, then growing, so every remainder modulo 3, and with it each
    // kind of padding, is met.
    for (size_t n = 0; n <= all.size(); n += 1 + n / 8) {
        std::vector<uint8_t> part(all.begin(), all.begin() + long(n));
        const std::string coded = base64Encode(part);
        // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 =
        // 8.
        EXPECT_EQ(coded.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(coded.find('\n'), std::string::npos);
        EXPECT_EQ(base64Decode(coded), part) << n;
    }
}

TEST(Base64, BadInputIsRefused) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"length not a multiple of four", "Zm9"},
        {"single character", "Z"},
        {"line break", "Zm9v\nYmFy"},
        {"trailing newline", "Zm9vYmFy\n"},
        {"space", "Zm9v YmFy"},
        {"URL-safe alphabet", "-_-_"},
        {"padding in the middle", "Zg==Zm9v"},
        {"padding inside a group", "Z=9v"},
        {"three padding characters", "Z==="},
        {"four padding characters", "===="},
        {"padding then a letter", "Zg=a"},
        {"stray bits before two pads", "Zh=="},
        {"stray bits before one pad", "Zm9="},
        {"NUL byte", std::string("Zm\0v", 4)},
        {"high byte", "Zm\xc3\xa9"},
    };
    // The stray-bit cases differ from valid text only in bits that padding leaves unused: "Zg=="
    // is "f", while "h" in "Zh==" sets the lowest of them. Refusing these leaves one accepted
    // spelling for each content.
    for (const auto& [why, text] : cases) EXPECT_FALSE(base64Decode(text)) << why;
}

}  // namespace

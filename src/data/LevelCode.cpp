#include "data/LevelCode.h"

#include "engine/Base64.h"

namespace LevelCode {

namespace {
constexpr size_t kPiece = 5;
constexpr size_t kFrontPos = 20;
constexpr size_t kBackDistance = 25;
}  // namespace

std::string revert(std::string text) {
    const size_t length = text.size();
    if (length < kBackDistance) return text;
    const size_t backPos = length - kBackDistance;
    // Both pieces are taken before either is written; for lengths where they
    // overlap this is, as stored files expect, not its own inverse.
    const std::string a = text.substr(kFrontPos, kPiece);
    const std::string b = text.substr(backPos, kPiece);
    text.replace(kFrontPos, kPiece, b);
    text.replace(backPos, kPiece, a);
    return text;
}

std::string encode(const std::string& text) { return revert(engine::base64Encode(text)); }

}  // namespace LevelCode

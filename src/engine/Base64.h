// Base64 with the standard alphabet and "=" padding, on one line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string base64Encode(const uint8_t* data, size_t size);
std::string base64Encode(const std::vector<uint8_t>& data);
std::string base64Encode(std::string_view text);

// nullopt for anything that is not canonical Base64: a length that is not a
// multiple of four, a character outside the alphabet (line breaks included),
// misplaced or excess padding, or stray bits in the last group.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

}  // namespace engine

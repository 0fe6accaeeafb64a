// The stored form of a level text: Base64, then the 5 characters at position
// 20 and the 5 at position length - 25 swapped.
#pragma once

#include <string>

namespace LevelCode {

// Swaps the two pieces back. A text shorter than 25 characters has no pieces
// and is answered unchanged.
std::string revert(std::string text);
// Base64 of the text with the pieces swapped.
std::string encode(const std::string& text);

}  // namespace LevelCode

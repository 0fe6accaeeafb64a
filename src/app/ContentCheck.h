// The shipped files without which the game cannot show a screen: checked once
// at launch, so a missing or half-copied content folder gives one message that
// names what is missing instead of a blank window and a screenful of errors.
#pragma once

#include <string>
#include <vector>

class ContentCheck {
public:
    // Every file the game needs from the start, relative to the content folder.
    static std::vector<std::string> requiredFiles();
    // "" when the content folder holds them all, else the first one missing.
    static std::string firstMissing(const std::string& resDir);
};

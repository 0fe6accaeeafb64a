// The shipped files without which the game cannot show a screen: checked once
// at launch, before any window opens, so a missing, half-copied or damaged
// content folder gives one message that names the file instead of a blank
// window, a screenful of errors and a run that ends as if all were well.
#pragma once

#include <string>
#include <vector>

class ContentCheck {
public:
    // Every file the game needs from the start, relative to the content folder.
    static std::vector<std::string> requiredFiles();
    // "" when the content folder holds them all, else the first one missing.
    static std::string firstMissing(const std::string& resDir);
    // "" when every sheet, armature and layout of the content folder reads
    // through the game's own loaders, else the first file that does not (its
    // loader has said why, in one line). Needs the texture key and the
    // picture codecs in place; leaves nothing loaded but decoded pictures
    // (not the map decorations').
    static std::string firstUnreadable(const std::string& resDir);
};

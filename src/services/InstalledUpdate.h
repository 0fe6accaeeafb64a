// The set of files a content update installed, as the game starts on it: used
// only when it is newer than the shipped content and every file of it can be
// read. A set that cannot gives one message, and this start runs on the
// shipped content; the set stays, so the next update replaces it.
#pragma once

#include <string>

#include "engine/net/Manifest.h"

class InstalledUpdate {
public:
    // The folder to put before the shipped content in the search paths, or "".
    // resDir: the shipped content (with its manifest); storagePath: where
    // updates go.
    static std::string folderToUse(const std::string& resDir, const std::string& storagePath);
    // "" when every file the set should hold (those that differ from the
    // shipped manifest) is there at its size and the JSON documents among
    // them (the kit's configuration, layouts) read; else the first file that
    // does not and why.
    static std::string firstUnreadable(const std::string& folder, const engine::Manifest& installed,
                                       const engine::Manifest* shipped);
};

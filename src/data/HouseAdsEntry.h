// The house-ads configuration's entries as outside input: the caps on what
// the server sends, the checks an entry must pass before use (plain picture
// file names, package names, counts in range, the right JSON types) and the
// reading of an entry with the configuration's defaults. The game data reads
// the loaded configuration with these; the loader (HouseAds) fetches it.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/fwd.h>

class HouseAdsEntry {
public:
    static constexpr int64_t kMaxConfigBytes = 256 * 1024;
    static constexpr int64_t kMaxPictureBytes = 4 * 1024 * 1024;
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int kMaxEntries = 64;
    static constexpr int kMaxTimesPerDay = 1000;
    static constexpr int kMaxNumber = 1000000000;   // game ids and versions

    // --- checks of outside input --------------------------------------------
    // A name without folders: letters, digits, '.', '_', '-'; no leading dot.
    static bool isPlainFileName(const std::string& name);
    // An application package id: two or more dot-separated parts, each a
    // letter followed by letters, digits or '_'.
    static bool isPackageName(const std::string& pkg);
    // An "ads" entry (pictureKey "pic_name") or a "promotes" entry
    // ("icon_name") that may be used.
    static bool isSoundEntry(const rapidjson::Value& entry, const char* pictureKey);

    // --- reading an entry with the configuration's defaults -------------------
    // Missing text reads as empty, a missing number as 0 (and so does a value
    // of the wrong type: such an entry is not sound anyway).
    static std::string text(const rapidjson::Value& entry, const char* key);
    static int number(const rapidjson::Value& entry, const char* key);
};

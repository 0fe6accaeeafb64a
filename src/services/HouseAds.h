// The loading side of the house ads: the configuration "server_config.js"
// from the game's server, then the picture of every sound ad and the icon
// of every sound promotion, each to its path in the writable folder. It
// runs only where the player turned the "houseAds" setting on.
//
// Everything from the server is outside input: the configuration has a size
// cap and every entry is checked before use (plain picture file names,
// package names, counts in range, the right JSON types); an entry that fails
// is never shown and never names a file. Pictures have a size cap and must
// decode; a bad one is removed.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/fwd.h>

class HouseAds {
public:
    static constexpr int64_t kMaxConfigBytes = 256 * 1024;
    static constexpr int64_t kMaxPictureBytes = 4 * 1024 * 1024;
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int kMaxEntries = 64;
    static constexpr int kMaxTimesPerDay = 1000;
    static constexpr int kMaxNumber = 1000000000;   // game ids and versions

    static HouseAds& get();

    // Once a run: the downloader, then the configuration.
    void startLoading();
    // Tests: the next startLoading starts again.
    void resetForTests() { started_ = false; }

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

private:
    HouseAds() = default;
    void arrived(const std::string& identifier, const std::string& path);
    void configArrived(const std::string& path);
    void pictureArrived(const std::string& path);
    void fetchPictures();
    void fetch(const std::string& localPath);

    bool started_ = false;
};

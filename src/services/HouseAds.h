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

#include <string>

#include "data/HouseAdsEntry.h"

// The caps and checks of an entry are HouseAdsEntry's (HouseAds::isPackageName, ...).
class HouseAds : public HouseAdsEntry {
public:
    static HouseAds& get();

    // Once a run: the downloader, then the configuration.
    void startLoading();
    // Tests: the next startLoading starts again.
    void resetForTests() { started_ = false; }

private:
    HouseAds() = default;
    void arrived(const std::string& identifier, const std::string& path);
    void configArrived(const std::string& path);
    void pictureArrived(const std::string& path);
    void fetchPictures();
    void fetch(const std::string& localPath);

    bool started_ = false;
};

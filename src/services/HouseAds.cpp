/*
 * Fetches the house-ads configuration and then the pictures it names, checking each file as it
 * arrives. Both kinds of download end in arrived, which tells them apart by the task's identifier.
 * An accepted configuration starts the picture downloads, and a refused file is deleted with a
 * warning. The configuration and the downloader are kept in DataStub, which the steps here share.
 */
#include "services/HouseAds.h"

#include <rapidjson/document.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "data/DataStub.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/net/Downloader.h"

namespace fs = std::filesystem;

namespace {
const char* const kConfigId = "server_config.js";
const char* const kPictureId = "picture";
}  // namespace

HouseAds& HouseAds::get() {
    static HouseAds houseAds;
    return houseAds;
}

void HouseAds::startLoading() {
    if (started_) return;
    // Set before anything is fetched, so a failed download is not tried again by a later call in
    // the same run.
    started_ = true;
    DataStub* data = DataStub::getInstance();
    auto downloader = std::make_shared<engine::Downloader>();
    downloader->setMaxFileSize(kMaxPictureBytes);
    downloader->onFileTaskSuccess = [this](const engine::DownloadTask& task) {
        arrived(task.identifier, task.storagePath);
    };
    downloader->onTaskError = [](const engine::DownloadTask& task, int, int, const std::string& error) {
        engine::logMessage(engine::LogLevel::Warning, "house ads: %s could not be fetched: %s", task.requestURL.c_str(),
                           error.c_str());
    };
    // fetch takes the downloader from here and does nothing where it is null.
    data->downloader = downloader;
    data->checkAdsServer(0);
}

void HouseAds::arrived(const std::string& identifier, const std::string& path) {
    // Anything without the configuration's identifier is treated as a picture.
    if (identifier == kConfigId) configArrived(path);
    else pictureArrived(path);
}

void HouseAds::configArrived(const std::string& path) {
    DataStub* data = DataStub::getInstance();
    std::string reason;
    auto text = engine::JsonReader::readFile(path, size_t(kMaxConfigBytes), reason);
    // The text is parsed only if it could be read, and reason comes from whichever of the two
    // steps failed.
    if (!text || !data->loadMyAdsConfig(*text, &reason)) {
        engine::logMessage(engine::LogLevel::Warning,
                           "house ads: %s is not a house-ads configuration (%s); no house ad shows", path.c_str(),
                           reason.c_str());
        std::error_code ec;
        // With the error code a failed removal is passed over instead of throwing.
        fs::remove(path, ec);
        return;
    }
    fetchPictures();
}

// Called only once loadMyAdsConfig has accepted the text, since the counts and paths are read from
// DataStub.
void HouseAds::fetchPictures() {
    DataStub* data = DataStub::getInstance();
    for (int i = 0; i < data->myAdsCount; ++i) fetch(data->getMyAdsPicPath(i));
    for (int i = 0; i < data->myPromotesCount; ++i) fetch(data->getMyPromotesPicPath(i));
}

// The server keeps each picture under "pics/" with the name it has here, so a
// new version is a new file on both sides.
void HouseAds::fetch(const std::string& localPath) {
    DataStub* data = DataStub::getInstance();
    if (localPath.empty() || !data->downloader) return;   // an entry that is not sound
    std::error_code ec;
    // A picture already on disk is not fetched again.
    if (fs::exists(localPath, ec)) return;
    // Only the file name goes into the address: a local path ending in "ads/a.png" is asked for as
    // "pics/a.png" after the server's prefix.
    const std::string name = fs::path(localPath).filename().string();
    data->downloader->createDownloadFileTask(data->getMyAdsPreUrl() + "pics/" + name, localPath, kPictureId);
}

void HouseAds::pictureArrived(const std::string& path) {
    engine::Image image;
    // The size is read only after the picture has decoded; a side of exactly kMaxPictureSide still
    // passes.
    const bool ok = image.initWithImageFile(path) && image.getWidth() <= kMaxPictureSide &&
                    image.getHeight() <= kMaxPictureSide;
    if (ok) return;
    engine::logMessage(engine::LogLevel::Warning, "house ads: %s is not a picture the game can show; removed",
                       path.c_str());
    std::error_code ec;
    // A bad file left here would count as present in fetch and would never be downloaded again.
    fs::remove(path, ec);
}

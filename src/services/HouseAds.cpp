#include "services/HouseAds.h"

#include <rapidjson/document.h>

#include <cctype>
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

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool hasNumberIfAny(const rapidjson::Value& entry, const char* key, int highest) {
    if (!entry.HasMember(key)) return true;
    const rapidjson::Value& v = entry[key];
    return v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= highest;
}

bool hasTextIfAny(const rapidjson::Value& entry, const char* key) {
    return !entry.HasMember(key) || entry[key].IsString();
}

}  // namespace

HouseAds& HouseAds::get() {
    static HouseAds houseAds;
    return houseAds;
}

bool HouseAds::isPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name)
        if (!isLetter(c) && !isDigit(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

bool HouseAds::isPackageName(const std::string& pkg) {
    if (pkg.empty() || pkg.size() > 255) return false;
    int parts = 0;
    size_t start = 0;
    while (start <= pkg.size()) {
        size_t dot = pkg.find('.', start);
        if (dot == std::string::npos) dot = pkg.size();
        const std::string part = pkg.substr(start, dot - start);
        if (part.empty() || !isLetter(part.front())) return false;
        for (char c : part)
            if (!isLetter(c) && !isDigit(c) && c != '_') return false;
        ++parts;
        start = dot + 1;
    }
    return parts >= 2;
}

bool HouseAds::isSoundEntry(const rapidjson::Value& entry, const char* pictureKey) {
    if (!entry.IsObject()) return false;
    if (!entry.HasMember(pictureKey) || !entry[pictureKey].IsString() || !isPlainFileName(entry[pictureKey].GetString()))
        return false;
    if (!entry.HasMember("pkg_id") || !entry["pkg_id"].IsString() || !isPackageName(entry["pkg_id"].GetString()))
        return false;
    return hasNumberIfAny(entry, "game_id", kMaxNumber) && hasNumberIfAny(entry, "version", kMaxNumber) &&
           hasNumberIfAny(entry, "times_per_day", kMaxTimesPerDay) && hasTextIfAny(entry, "ios_url");
}

std::string HouseAds::text(const rapidjson::Value& entry, const char* key) {
    if (!entry.IsObject() || !entry.HasMember(key) || !entry[key].IsString()) return "";
    return std::string(entry[key].GetString(), entry[key].GetStringLength());
}

int HouseAds::number(const rapidjson::Value& entry, const char* key) {
    if (!entry.IsObject() || !entry.HasMember(key) || !entry[key].IsInt()) return 0;
    return entry[key].GetInt();
}

void HouseAds::startLoading() {
    if (started_) return;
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
    data->downloader = downloader;
    data->checkAdsServer(0);
}

void HouseAds::arrived(const std::string& identifier, const std::string& path) {
    if (identifier == kConfigId) configArrived(path);
    else pictureArrived(path);
}

void HouseAds::configArrived(const std::string& path) {
    DataStub* data = DataStub::getInstance();
    std::string reason;
    auto text = engine::JsonReader::readFile(path, size_t(kMaxConfigBytes), reason);
    if (!text || !data->loadMyAdsConfig(*text, &reason)) {
        engine::logMessage(engine::LogLevel::Warning,
                           "house ads: %s is not a house-ads configuration (%s); no house ad shows", path.c_str(),
                           reason.c_str());
        std::error_code ec;
        fs::remove(path, ec);
        return;
    }
    fetchPictures();
}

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
    if (fs::exists(localPath, ec)) return;
    const std::string name = fs::path(localPath).filename().string();
    data->downloader->createDownloadFileTask(data->getMyAdsPreUrl() + "pics/" + name, localPath, kPictureId);
}

void HouseAds::pictureArrived(const std::string& path) {
    engine::Image image;
    const bool ok = image.initWithImageFile(path) && image.getWidth() <= kMaxPictureSide &&
                    image.getHeight() <= kMaxPictureSide;
    if (ok) return;
    engine::logMessage(engine::LogLevel::Warning, "house ads: %s is not a picture the game can show; removed",
                       path.c_str());
    std::error_code ec;
    fs::remove(path, ec);
}

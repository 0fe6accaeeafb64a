// House ads and promotions: reading the configuration document, the day
// counters, picture paths and store links; and the questions the phone's
// shell answers (installed packages, our package id), here from the settings.
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "data/DataStub.h"
#include "data/HouseAdsEntry.h"
#include "data/PatchToString.h"
#include "data/Settings.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/JsonReader.h"
#include "engine/UserDefault.h"
#include "engine/net/Downloader.h"

namespace {
// Serves as the end of the download address and as the file's name in the writable folder.
const char* const kConfigFile = "server_config.js";

// The range check uses the stored count, which is above zero only when loadMyAdsConfig found the
// list to be an array, so the lookup below does not meet a missing member. The pointer belongs to
// the document and dies when a new configuration replaces it.
const rapidjson::Value* entryOf(const std::shared_ptr<rapidjson::Value>& doc, const char* list, int i, int count) {
    if (!doc || i < 0 || i >= count) return nullptr;
    const rapidjson::Value& entries = (*doc)[list];
    return &entries[rapidjson::SizeType(i)];
}

// writable folder + "game_id" + G + "version" + V + "_" + name; empty for an
// entry that is not sound, so no path is ever made from a bad name.
std::string picturePath(const rapidjson::Value* entry, const char* pictureKey) {
    // A game_id of 7, version 2 and picture a.png give "game_id7version2_a.png" in the writable
    // folder.
    if (!entry || !HouseAdsEntry::isSoundEntry(*entry, pictureKey)) return "";
    return engine::FileUtils::getInstance()->getWritablePath() + "game_id" +
           patch::to_string(HouseAdsEntry::number(*entry, "game_id")) + "version" +
           patch::to_string(HouseAdsEntry::number(*entry, "version")) + "_" + HouseAdsEntry::text(*entry, pictureKey);
}

bool fileExists(const std::string& path) {
    // The error code form does not throw; a path that cannot be examined counts as no file.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The list's length when it is an array (at most kMaxEntries), else -1.
int listCount(const rapidjson::Document& doc, const char* list) {
    if (!doc.HasMember(list) || !doc[list].IsArray()) return -1;
    // The cap is applied before the cast, so a huge list cannot overflow the int.
    return int(std::min<rapidjson::SizeType>(doc[list].Size(), HouseAdsEntry::kMaxEntries));
}
}  // namespace

bool DataStub::ifMyAdsNeedPlay(int i) {
    if (!myAdsLoaded) return false;
    const rapidjson::Value* entry = getSubAdsDoc(i);
    if (!entry || !HouseAdsEntry::isSoundEntry(*entry, "pic_name")) return false;
    const bool picture = fileExists(getMyAdsPicPath(i));
    // The limit is exclusive: with times_per_day at 3, the ad is refused once the count has
    // reached 3.
    if (getTodayMyAdsTimes(i) >= HouseAdsEntry::number(*entry, "times_per_day")) return false;
    if (isPkgInstalled(HouseAdsEntry::text(*entry, "pkg_id"))) return false;
    return picture;
}

std::string DataStub::getTodayMyAdsKey(int i, int version) {
    // Date and version are part of the key, so a new day or a new version of the entry starts
    // again from 0 with no reset step.
    return "my_ads_" + getDateString() + "_" + patch::to_string(i) + "_v" + patch::to_string(version);
}

int DataStub::getTodayMyAdsTimes(int i) {
    const rapidjson::Value* entry = getSubAdsDoc(i);
    const int version = entry ? HouseAdsEntry::number(*entry, "version") : 0;
    return engine::UserDefault::getInstance()->getIntegerForKey(getTodayMyAdsKey(i, version).c_str(), 0);
}

std::string DataStub::getMyAdsPicPath(int i) { return picturePath(getSubAdsDoc(i), "pic_name"); }

std::string DataStub::getMyPromotesPicPath(int i) { return picturePath(getSubPromotesDoc(i), "icon_name"); }

std::string DataStub::getMyAdsPicName(int i) {
    const rapidjson::Value* entry = getSubAdsDoc(i);
    return entry ? HouseAdsEntry::text(*entry, "pic_name") : "";
}

std::string DataStub::getMyAdsUrl(int i) {
    const rapidjson::Value* entry = getSubAdsDoc(i);
    return entry ? getMarketStoreUrlByPkgId(HouseAdsEntry::text(*entry, "pkg_id")) : "";
}

std::string DataStub::getMyPromotesUrl(int i) {
    const rapidjson::Value* entry = getSubPromotesDoc(i);
    return entry ? getMarketStoreUrlByPkgId(HouseAdsEntry::text(*entry, "pkg_id")) : "";
}

// Empty for anything that is not a package name: it would become part of a
// link the platform opens.
std::string DataStub::getMarketStoreUrlByPkgId(const std::string& pkg) {
    return HouseAdsEntry::isPackageName(pkg) ? "market://details?id=" + pkg : "";
}

const rapidjson::Value* DataStub::getSubAdsDoc(int i) { return entryOf(myAdsDoc, "ads", i, myAdsCount); }

const rapidjson::Value* DataStub::getSubPromotesDoc(int i) {
    return entryOf(myAdsDoc, "promotes", i, myPromotesCount);
}

void DataStub::showMyAdsIfCan() {
    // Shows nothing itself: it only sends the event, and what appears is up to whoever listens.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("MSG_SHOW_MY_ADS");
}

bool DataStub::loadMyAdsConfig(const std::string& text, std::string* reason) {
    std::string ignored;
    // Lets the code below write a reason without asking each time whether the caller wants one.
    if (!reason) reason = &ignored;
    auto doc = std::make_shared<rapidjson::Document>();
    // Parsing and checks work on a local document, and no member changes before they have passed.
    // A refused text therefore leaves the previous configuration and its counts in force.
    if (!engine::JsonReader::parse(text, size_t(HouseAdsEntry::kMaxConfigBytes), *doc, *reason)) return false;
    if (!doc->IsObject()) {
        *reason = "not a JSON object";
        return false;
    }
    const int ads = listCount(*doc, "ads");
    const int promotes = listCount(*doc, "promotes");
    // One usable list is enough. A missing "ads" gives count 0 and myAdsLoaded false, while an
    // empty array gives count 0 and myAdsLoaded true.
    if (ads < 0 && promotes < 0) {
        *reason = "neither \"ads\" nor \"promotes\" is a list";
        return false;
    }
    myAdsCount = std::max(ads, 0);
    myPromotesCount = std::max(promotes, 0);
    myAdsLoaded = ads >= 0;
    myPromotesLoaded = promotes >= 0;
    // A position in the old list could lie beyond the end of the new one.
    myAdsCursor = 0;
    // The pointer was made for a Document and remembers that when it is stored as a pointer to
    // Value, so the Document and its memory pool are destroyed properly. Entry pointers handed out
    // earlier end here.
    myAdsDoc = std::move(doc);
    return true;
}

// The closing slash matters: checkAdsServer appends the file name directly.
std::string DataStub::getMyAdsPreUrl() { return "http://" + serverHost + "/brolt/" + "36" + "/"; }

void DataStub::checkAdsServer(float) {
    const std::string url = getMyAdsPreUrl() + kConfigFile;
    // Logged before the downloader is checked, so the event is sent even when no download can
    // start. The function only starts the transfer; taking in the result is left to
    // loadMyAdsConfig.
    logEvent("checkAdsServer", url, "", 1);
    if (downloader)
        downloader->createDownloadFileTask(url, engine::FileUtils::getInstance()->getWritablePath() + kConfigFile,
                                           kConfigFile);
}

bool DataStub::isPkgInstalled(const std::string& pkg) {
    const std::vector<std::string>& installed = Settings::get().installedPackages;
    // Compares whole names, case included; an empty list means nothing is installed.
    return std::find(installed.begin(), installed.end(), pkg) != installed.end();
}

std::string DataStub::getPkgId() { return Settings::get().packageId; }

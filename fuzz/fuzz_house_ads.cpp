// libFuzzer target for the house ads' configuration (server_config.js, from
// the game's server): any reply is taken or refused with a reason; of what is
// taken, every picture path lies in the writable folder and every store link
// is a market link to a package name.
// The loader's messages go to stderr: run with -close_fd_mask=2 to keep the log readable.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataStub.h"
#include "engine/FileUtils.h"
#include "services/HouseAds.h"

namespace {
std::string writable;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Pictures are only named, never written; the folder keeps the store out of the home folder.
    writable = (std::filesystem::temp_directory_path() / ("brolt-fuzz-house-ads-" + std::to_string(::getpid()))).string() + "/";
    engine::FileUtils::getInstance()->setWritablePath(writable);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DataStub* stub = DataStub::getInstance();
    std::string reason;
    if (!stub->loadMyAdsConfig(text, &reason)) {
        if (reason.empty()) __builtin_trap();
        return 0;
    }
    if (stub->myAdsCount > HouseAds::kMaxEntries || stub->myPromotesCount > HouseAds::kMaxEntries) __builtin_trap();
    auto inFolder = [](const std::string& path) {
        return path.empty() || (path.rfind(writable, 0) == 0 && path.find('/', writable.size()) == std::string::npos);
    };
    auto isLink = [](const std::string& url) {
        const std::string market = "market://details?id=";
        return url.empty() || (url.rfind(market, 0) == 0 && HouseAds::isPackageName(url.substr(market.size())));
    };
    for (int i = 0; i < stub->myAdsCount; ++i) {
        if (!inFolder(stub->getMyAdsPicPath(i)) || !isLink(stub->getMyAdsUrl(i))) __builtin_trap();
        (void)stub->getMyAdsPicName(i);
    }
    for (int i = 0; i < stub->myPromotesCount; ++i)
        if (!inFolder(stub->getMyPromotesPicPath(i)) || !isLink(stub->getMyPromotesUrl(i))) __builtin_trap();
    return 0;
}

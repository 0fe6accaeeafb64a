// The ad placements: the result screens' interstitial "level_complete" and the
// reward video "video" that revives the hero. Every question goes to the ads
// kit; the desktop kit has no video, so a dead hero goes to the failed screen.
#include "data/DataStub.h"
#include "data/Settings.h"
#include "services/AdsKit.h"

namespace {
const char* const kInterstitialPlacement = "level_complete";
}  // namespace

std::string DataStub::getRewardVideoName() { return "video"; }

bool DataStub::ifRewardVideoReady() {
    if (rewardVideoOff) return false;
    return AdsKit::get()->isRewardVideoReady(getRewardVideoName());
}

void DataStub::showRewardVideo() {
    AdsKit* kit = AdsKit::get();
    // The revive is given when the video ends, whatever its reward said.
    kit->setVideoFinishedHandler([](const std::string& zone) {
        DataStub* data = DataStub::getInstance();
        if (zone == data->getRewardVideoName()) data->revivePlayer();
    });
    kit->showRewardVideo(getRewardVideoName());
}

void DataStub::showFullscreenAds() {
    // House ads would take the slot first, but their configuration is never
    // loaded by the game's flow, so there is never one to play.
    if (fullscreenUseAdmob) showAdmobAds(kInterstitialPlacement);
    else showRewardVideo();
}

void DataStub::showAdmobAds(const std::string& name) {
    admobAdName = name;
    AdsKit* kit = AdsKit::get();
    if (kit->isInterstitialAvailable(name)) kit->showInterstitial(name);
    kit->cacheInterstitial(name);   // so that the next slot has an ad
}

void DataStub::breakMoreAds() { admobAdName.clear(); }

std::string DataStub::getPkgId() { return Settings::get().packageId; }

// Empty until the ad and analytics services are wired: reports already reach
// the kit without it, and the desktop kit has nothing to set up.
void DataStub::updateSdk() {}

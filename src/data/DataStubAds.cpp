// The ad placements: the result screens' interstitial "level_complete" and the
// reward video "video" that revives the hero, both through the ads kit.
#include <memory>

#include "data/DataStub.h"
#include "data/Settings.h"
#include "services/AdsKit.h"
#include "services/HouseAds.h"
#include "services/MyAdColonyListener.h"
#include "services/MyAdMobListener.h"

namespace {
const char* const kInterstitialPlacement = "level_complete";

// The listeners of the last updateSdk; the kit holds them by pointer.
std::unique_ptr<MyAdMobListener>& adMobListener() {
    static std::unique_ptr<MyAdMobListener> listener;
    return listener;
}
std::unique_ptr<MyAdColonyListener>& adColonyListener() {
    static std::unique_ptr<MyAdColonyListener> listener;
    return listener;
}
}  // namespace

void DataStub::updateSdk() {
    AdsKit& kit = AdsKit::get();
    kit.initInterstitials();
    kit.removeInterstitialListener();
    auto adMob = std::make_unique<MyAdMobListener>();
    kit.setInterstitialListener(adMob.get());
    adMobListener() = std::move(adMob);
    kit.cacheInterstitial(kInterstitialPlacement);

    kit.initAnalytics();
    kit.startAnalytics();

    kit.initRewardedVideos();
    auto adColony = std::make_unique<MyAdColonyListener>();
    kit.setRewardedVideoListener(adColony.get());
    adColonyListener() = std::move(adColony);

    // The house ads load once a run, and only where the player turned them on.
    if (Settings::get().houseAds) HouseAds::get().startLoading();
}

std::string DataStub::getRewardVideoName() { return "video"; }

bool DataStub::ifRewardVideoReady() {
    if (rewardVideoOff) return false;
    return AdsKit::get().getRewardedVideoStatus(getRewardVideoName()) == RewardedVideoService::kZoneActive;
}

void DataStub::showRewardVideo() { AdsKit::get().showRewardedVideo(getRewardVideoName()); }

void DataStub::showFullscreenAds() {
    for (int i = 0; i < myAdsCount; ++i) {
        if (ifMyAdsNeedPlay(i)) {
            showMyAdsIfCan();
            return;
        }
    }
    if (fullscreenUseAdmob) showAdmobAds(kInterstitialPlacement);
    else showRewardVideo();
}

void DataStub::showAdmobAds(const std::string& name) {
    admobAdName = name;
    AdsKit& kit = AdsKit::get();
    if (kit.isInterstitialAvailable(name)) kit.showInterstitial(name);
    kit.cacheInterstitial(name);   // so that the next slot has an ad
}

void DataStub::breakMoreAds() { admobAdName.clear(); }

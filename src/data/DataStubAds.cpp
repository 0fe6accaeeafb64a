// The ad placements: the result screens' interstitial "level_complete" and the
// reward video "video" that revives the hero, both through the ad services.
#include "data/AdServices.h"
#include "data/DataStub.h"
#include "data/Hook.h"

namespace {
// Used both for caching at start and for showing, so the interstitial that was cached is the one
// asked for later.
const char* const kInterstitialPlacement = "level_complete";
}  // namespace

void DataStub::updateSdk() {
    // Without installed services the hook gives null and the call does nothing.
    if (AdServices* ads = Hook<AdServices>::get()) ads->start(kInterstitialPlacement);
}

std::string DataStub::getRewardVideoName() { return "video"; }

bool DataStub::ifRewardVideoReady() {
    if (rewardVideoOff) return false;
    AdServices* ads = Hook<AdServices>::get();
    return ads && ads->isRewardedVideoReady(getRewardVideoName());
}

void DataStub::showRewardVideo() {
    if (AdServices* ads = Hook<AdServices>::get()) ads->showRewardedVideo(getRewardVideoName());
}

void DataStub::showFullscreenAds() {
    // House ads go first. The loop only finds out whether one may be shown; its index is not
    // passed on. Only when none qualifies does fullscreenUseAdmob choose between interstitial and
    // reward video.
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
    if (AdServices* ads = Hook<AdServices>::get()) ads->showInterstitial(name);
}

void DataStub::breakMoreAds() { admobAdName.clear(); }

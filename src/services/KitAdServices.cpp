/*
 * Passes the game's ad and analytics calls on to the AdsKit singleton, and keeps the two listeners
 * alive in function-local statics because the kit only points to them. start() sets up
 * interstitials, then analytics, then rewarded videos, and may run again, replacing both
 * listeners.
 */
#include "services/KitAdServices.h"

#include <memory>

#include "data/Settings.h"
#include "services/AdsKit.h"
#include "services/HouseAds.h"
#include "services/MyAdColonyListener.h"
#include "services/MyAdMobListener.h"

namespace {
// The listeners of the last start; the kit holds them by pointer.
std::unique_ptr<MyAdMobListener>& adMobListener() {
    static std::unique_ptr<MyAdMobListener> listener;
    return listener;
}
std::unique_ptr<MyAdColonyListener>& adColonyListener() {
    static std::unique_ptr<MyAdColonyListener> listener;
    return listener;
}
}  // namespace

void KitAdServices::start(const std::string& placement) {
    AdsKit& kit = AdsKit::get();
    kit.initInterstitials();
    kit.removeInterstitialListener();
    auto adMob = std::make_unique<MyAdMobListener>();
    kit.setInterstitialListener(adMob.get());
    // On a second start this destroys the earlier listener, so the kit must already hold the new
    // one; the rewarded videos below keep the same order.
    adMobListener() = std::move(adMob);
    kit.cacheInterstitial(placement);

    kit.initAnalytics();
    kit.startAnalytics();

    kit.initRewardedVideos();
    auto adColony = std::make_unique<MyAdColonyListener>();
    kit.setRewardedVideoListener(adColony.get());
    adColonyListener() = std::move(adColony);

    // The house ads load once a run, and only where the player turned them on.
    if (Settings::get().houseAds) HouseAds::get().startLoading();
}

bool KitAdServices::isRewardedVideoReady(const std::string& zone) {
    // A zone that is still loading counts as not ready.
    return AdsKit::get().getRewardedVideoStatus(zone) == RewardedVideoService::kZoneActive;
}

void KitAdServices::showRewardedVideo(const std::string& zone) { AdsKit::get().showRewardedVideo(zone); }

void KitAdServices::showInterstitial(const std::string& placement) {
    AdsKit& kit = AdsKit::get();
    // Without a loaded ad the slot passes unfilled, and the request below still prepares the next
    // one.
    if (kit.isInterstitialAvailable(placement)) kit.showInterstitial(placement);
    kit.cacheInterstitial(placement);   // so that the next slot has an ad
}

void KitAdServices::logEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    AdsKit::get().logEvent(name, params, true);
}

void KitAdServices::clearScreenForPlay() { AdsKit::clearScreenForPlay(); }

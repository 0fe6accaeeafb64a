#include "services/AdsKit.h"

#include "data/TraceNotes.h"

namespace {
std::unique_ptr<AdsKit>& slot() {
    static std::unique_ptr<AdsKit> kit;
    return kit;
}
}  // namespace

AdsKit* AdsKit::get() {
    if (!slot()) slot() = std::make_unique<DesktopAdsKit>();
    return slot().get();
}

void AdsKit::set(std::unique_ptr<AdsKit> kit) { slot() = std::move(kit); }

bool DesktopAdsKit::isRewardVideoReady(const std::string& zone) {
    trace::note("ad:isRewardVideoReady:" + zone);
    return false;
}

void DesktopAdsKit::showRewardVideo(const std::string& zone) { trace::note("ad:showRewardVideo:" + zone); }

bool DesktopAdsKit::isInterstitialAvailable(const std::string& placement) {
    trace::note("ad:isInterstitialAvailable:" + placement);
    return false;
}

void DesktopAdsKit::cacheInterstitial(const std::string& placement) {
    trace::note("ad:cacheInterstitial:" + placement);
}

void DesktopAdsKit::showInterstitial(const std::string& placement) {
    trace::note("ad:showInterstitial:" + placement);
}

/*
 * Sends each ad call to the service registered under the provider name that the configuration
 * gives for the placement. interstitialFor and videoFor do that lookup, and a null result means
 * the placement is off, so the public calls then do nothing or give a "not available" answer. Init
 * and listener calls go to all registered services of their kind instead. Apart from this routing,
 * one static pointer tells which ad covers the game.
 */
#include "services/AdsKit.h"

#include "data/TraceNotes.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "services/DesktopInterstitials.h"
#include "services/DesktopRewardedVideos.h"
#include "services/JsonlAnalytics.h"

namespace {

// A static inside a function is made on first use, so the kit does not depend on the order in
// which other globals are set up. Returning a reference lets install and reset replace what it
// holds.
std::unique_ptr<AdsKit>& slot() {
    static std::unique_ptr<AdsKit> kit;
    return kit;
}

std::unique_ptr<AdsKit> makeDesktopKit() {
    auto kit = std::make_unique<AdsKit>(AdsKitConfig::load());
    const AdsKitConfig& c = kit->config();
    kit->addInterstitialProvider("desktop", std::make_unique<DesktopInterstitials>(c.interstitialLoadSeconds));
    // The video service is told its zones up front: the placements that are rewarded videos and
    // name "desktop". The built-in defaults give just "video".
    std::vector<std::string> zones;
    for (const AdsKitConfig::Placement& p : c.placements)
        if (p.kind == AdsKitConfig::Kind::RewardedVideo && p.provider == "desktop") zones.push_back(p.name);
    kit->addRewardedVideoProvider("desktop",
                                  std::make_unique<DesktopRewardedVideos>(c.videoLoadSeconds, c.videoSeconds, zones));
    if (c.analyticsProvider != "jsonl")
        engine::logMessage(engine::LogLevel::Warning,
                           "the desktop has no analytics provider \"%s\"; reports go to analytics.jsonl",
                           c.analyticsProvider.c_str());
    kit->setAnalytics(
        std::make_unique<JsonlAnalytics>(engine::FileUtils::getInstance()->getWritablePath() + "analytics.jsonl"));
    // Has to follow the registrations above, or each placement would be reported as lacking its
    // provider.
    kit->reportMissingProviders();
    return kit;
}

}  // namespace

AdsKit::AdsKit(AdsKitConfig config) : config_(std::move(config)) {}

AdsKit& AdsKit::get() {
    // The slot is filled only once the kit is complete, so nothing built inside makeDesktopKit may
    // call get(): it would find the slot empty and start building again.
    if (!slot()) slot() = makeDesktopKit();
    return *slot();
}

// Destroys the previous kit with its services, so references and service pointers taken from it
// end here. Installing null has the effect of reset().
void AdsKit::install(std::unique_ptr<AdsKit> kit) { slot() = std::move(kit); }

void AdsKit::reset() { slot().reset(); }

void AdsKit::addInterstitialProvider(const std::string& name, std::unique_ptr<InterstitialService> service) {
    // A second service under the same name replaces and destroys the first. A service added after
    // the init or listener calls has missed them, since those reach just the services present at
    // the time.
    interstitials_[name] = std::move(service);
}

void AdsKit::addRewardedVideoProvider(const std::string& name, std::unique_ptr<RewardedVideoService> service) {
    videos_[name] = std::move(service);
}

void AdsKit::setAnalytics(std::unique_ptr<AnalyticsService> service) { analytics_ = std::move(service); }

InterstitialService* AdsKit::interstitialFor(const std::string& placement) {
    const AdsKitConfig::Placement* p = config_.find(placement);
    // A name of the other kind counts as unknown: asking for a video zone as an interstitial gives
    // null, with no warning.
    if (!p || p->kind != AdsKitConfig::Kind::Interstitial) return nullptr;
    auto it = interstitials_.find(p->provider);
    if (it != interstitials_.end()) return it->second.get();
    reportMissingProvider(*p);
    return nullptr;
}

RewardedVideoService* AdsKit::videoFor(const std::string& zone) {
    const AdsKitConfig::Placement* p = config_.find(zone);
    if (!p || p->kind != AdsKitConfig::Kind::RewardedVideo) return nullptr;
    // Videos have a map of their own, which is why "desktop" can name both an interstitial and a
    // video service.
    auto it = videos_.find(p->provider);
    if (it != videos_.end()) return it->second.get();
    reportMissingProvider(*p);
    return nullptr;
}

void AdsKit::reportMissingProviders() {
    for (const AdsKitConfig::Placement& p : config_.placements) {
        const bool built = p.kind == AdsKitConfig::Kind::Interstitial ? interstitials_.count(p.provider) > 0
                                                                      : videos_.count(p.provider) > 0;
        if (!built) reportMissingProvider(p);
    }
}

void AdsKit::reportMissingProvider(const AdsKitConfig::Placement& placement) {
    // insert reports false for a name already in the set, so the check at startup and later
    // lookups together log one line. Two placements with the same absent provider still get a line
    // each.
    if (!reportedMissing_.insert(placement.name).second) return;
    engine::logMessage(engine::LogLevel::Warning,
                       "ads kit: the placement \"%s\" names the provider \"%s\", which this build does not have; "
                       "the placement is off",
                       placement.name.c_str(), placement.provider.c_str());
}

void AdsKit::initInterstitials() {
    trace::note("ad:initInterstitials");
    for (auto& [name, service] : interstitials_) service->init();
}

void AdsKit::removeInterstitialListener() {
    trace::note("ad:removeInterstitialListener");
    for (auto& [name, service] : interstitials_) service->setListener(nullptr);
}

void AdsKit::setInterstitialListener(InterstitialListener* listener) {
    trace::note("ad:setInterstitialListener");
    // The kit keeps no copy of the listener; it passes the raw pointer on, and null takes it away
    // again.
    for (auto& [name, service] : interstitials_) service->setListener(listener);
}

void AdsKit::cacheInterstitial(const std::string& placement) {
    trace::note("ad:cacheInterstitial:" + placement);
    if (InterstitialService* s = interstitialFor(placement)) s->cache(placement);
}

bool AdsKit::isInterstitialAvailable(const std::string& placement) {
    trace::note("ad:isInterstitialAvailable:" + placement);
    InterstitialService* s = interstitialFor(placement);
    return s && s->isAvailable(placement);
}

void AdsKit::showInterstitial(const std::string& placement) {
    trace::note("ad:showInterstitial:" + placement);
    // For a placement that is off, the kit calls no listener, so a caller must not wait for an
    // answer.
    if (InterstitialService* s = interstitialFor(placement)) s->show(placement);
}

void AdsKit::initRewardedVideos() {
    trace::note("ad:initRewardedVideos");
    for (auto& [name, service] : videos_) service->init();
}

void AdsKit::setRewardedVideoListener(RewardedVideoListener* listener) {
    trace::note("ad:setRewardedVideoListener");
    for (auto& [name, service] : videos_) service->setListener(listener);
}

int AdsKit::getRewardedVideoStatus(const std::string& zone) {
    RewardedVideoService* s = videoFor(zone);
    const int status = s ? s->getStatus(zone) : RewardedVideoService::kZoneUnknown;
    // Noted after the lookup, unlike the other calls, because the note carries the result: status
    // 1 for "video" ends in ":video=1".
    trace::note("ad:getRewardedVideoStatus:" + zone + "=" + std::to_string(status));
    return status;
}

void AdsKit::showRewardedVideo(const std::string& zone) {
    trace::note("ad:showRewardedVideo:" + zone);
    if (RewardedVideoService* s = videoFor(zone)) s->show(zone);
}

void AdsKit::initAnalytics() {
    trace::note("ad:initAnalytics");
    if (analytics_) analytics_->init();
}

void AdsKit::startAnalytics() {
    trace::note("ad:startAnalytics");
    if (analytics_) analytics_->start();
}

// Reports already show in the trace as "screen:" and "event:".
void AdsKit::logEvent(const std::string& name, const std::map<std::string, std::string>& params, bool timed) {
    if (analytics_) analytics_->logEvent(name, params, timed);
}

namespace {
// Belongs to the process and not to a kit, so reset() and install() leave it as it is. It owns
// nothing: an ad must release the screen before it is destroyed, as AdCard does in end() and in
// its destructor.
AdsKit::ScreenAd* adOnScreen = nullptr;
}  // namespace

bool AdsKit::isAdOnScreen() { return adOnScreen != nullptr; }

bool AdsKit::holdScreen(ScreenAd* ad) {
    if (adOnScreen && adOnScreen != ad) return false;
    // Asking again while already holding succeeds, but only the change from free to held is noted.
    if (!adOnScreen) trace::note("ad:screen:held");
    adOnScreen = ad;
    return true;
}

void AdsKit::releaseScreen(ScreenAd* ad) {
    // Only the holder can free the screen, so a late or repeated release cannot take it from
    // another ad.
    if (adOnScreen != ad) return;
    adOnScreen = nullptr;
    trace::note("ad:screen:free");
}

void AdsKit::clearScreenForPlay() {
    if (ScreenAd* ad = adOnScreen) {
        trace::note("ad:screen:clearedForPlay");
        // An ad may release the screen itself here, as AdCard does through end(), and may even be
        // destroyed by it. The release that follows just compares the pointer and then finds
        // nothing to do.
        ad->takeDownForPlay();
        releaseScreen(ad);   // whatever the ad did about it
    }
}

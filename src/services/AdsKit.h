// The ads and analytics plug-in kit as the game reaches it: interstitials
// by placement, rewarded videos by zone, analytics events. Each placement
// goes to the provider that "ads_kit.json" names for it; the desktop build
// registers its own providers, and a phone build registers the real
// networks under their names instead, with nothing changed in the game.
//
// Every call the game makes into the kit is noted in the frame trace as
// "ad:WHAT".
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "services/AdsKitConfig.h"
#include "services/AnalyticsService.h"
#include "services/InterstitialService.h"
#include "services/RewardedVideoService.h"

class AdsKit {
public:
    explicit AdsKit(AdsKitConfig config);

    // The kit of this run: built on first use from "ads_kit.json" with the
    // desktop providers, unless one was installed before.
    static AdsKit& get();
    static void install(std::unique_ptr<AdsKit> kit);
    // Tests: the next get() builds a new kit.
    static void reset();

    // Providers by the name the configuration uses.
    void addInterstitialProvider(const std::string& name, std::unique_ptr<InterstitialService> service);
    void addRewardedVideoProvider(const std::string& name, std::unique_ptr<RewardedVideoService> service);
    void setAnalytics(std::unique_ptr<AnalyticsService> service);
    // Once the providers are in: one line for each placement whose provider
    // this build does not have (the placement stays off).
    void reportMissingProviders();

    // --- interstitials (AdMob) ---------------------------------------------
    void initInterstitials();
    void removeInterstitialListener();
    void setInterstitialListener(InterstitialListener* listener);
    void cacheInterstitial(const std::string& placement);
    bool isInterstitialAvailable(const std::string& placement);
    void showInterstitial(const std::string& placement);

    // --- rewarded videos (AdColony) ----------------------------------------
    void initRewardedVideos();
    void setRewardedVideoListener(RewardedVideoListener* listener);
    int getRewardedVideoStatus(const std::string& zone);
    void showRewardedVideo(const std::string& zone);

    // --- analytics (Flurry) ------------------------------------------------
    void initAnalytics();
    void startAnalytics();
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params, bool timed);

    const AdsKitConfig& config() const { return config_; }

    // --- the ad on screen ----------------------------------------------------
    // One ad covers the game at a time, whoever shows it: the interstitial
    // card, the video card, a house ad (on a phone, a network's own screen
    // from its present to its dismiss callback). Each holds the screen while
    // it is up, and none opens while another holds it.
    class ScreenAd {
    public:
        virtual ~ScreenAd() = default;
        // Play goes on under the ad: it goes at once.
        virtual void takeDownForPlay() = 0;
    };
    static bool isAdOnScreen();
    // False, and nothing held, while another ad is up.
    static bool holdScreen(ScreenAd* ad);
    static void releaseScreen(ScreenAd* ad);
    // Play goes on (resume, revive): no ad stays over it.
    static void clearScreenForPlay();

private:
    InterstitialService* interstitialFor(const std::string& placement);
    RewardedVideoService* videoFor(const std::string& zone);
    // A placement whose provider is not built in stays off; this says so,
    // once per placement.
    void reportMissingProvider(const AdsKitConfig::Placement& placement);

    AdsKitConfig config_;
    std::map<std::string, std::unique_ptr<InterstitialService>> interstitials_;
    std::map<std::string, std::unique_ptr<RewardedVideoService>> videos_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::set<std::string> reportedMissing_;
};

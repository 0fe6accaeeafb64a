// What the game data asks of the ad and analytics services; the services
// install their answer at start (Hook<AdServices>).
#pragma once

#include <map>
#include <string>

class AdServices {
public:
    virtual ~AdServices() = default;
    // Sets up the interstitials (with placement cached), the analytics, the
    // rewarded videos and, where the player turned them on, the house ads.
    virtual void start(const std::string& placement) = 0;
    virtual bool isRewardedVideoReady(const std::string& zone) = 0;
    virtual void showRewardedVideo(const std::string& zone) = 0;
    // Shows the placement's interstitial when one is there, and caches the next.
    virtual void showInterstitial(const std::string& placement) = 0;
    virtual void logEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
    // Play goes on: no ad stays over it.
    virtual void clearScreenForPlay() = 0;
};

// What a rewarded-video service tells the game about its zones. Every
// callback runs on the main thread.
#pragma once

#include <string>

// The zone a callback is about.
struct RewardedVideoInfo {
    std::string zone;
};

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    // The zone's video became ready (true) or stopped being ready (false).
    virtual void onAdColonyChange(const RewardedVideoInfo& info, bool available) = 0;
    virtual void onAdColonyReward(const RewardedVideoInfo& info, const std::string& currencyName, int amount,
                                  bool success) = 0;
    virtual void onAdColonyStarted(const RewardedVideoInfo& info) = 0;
    virtual void onAdColonyFinished(const RewardedVideoInfo& info) = 0;
};

// The game's side of the rewarded videos: the end of a "video" revives the
// hero, whatever the reward callback said.
#pragma once

#include "services/RewardedVideoListener.h"

class MyAdColonyListener : public RewardedVideoListener {
public:
    void onAdColonyChange(const RewardedVideoInfo& info, bool available) override;
    void onAdColonyReward(const RewardedVideoInfo& info, const std::string& currencyName, int amount,
                          bool success) override;
    void onAdColonyStarted(const RewardedVideoInfo& info) override;
    void onAdColonyFinished(const RewardedVideoInfo& info) override;
};

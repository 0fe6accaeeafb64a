// The ad services the game data calls (AdServices), answered by the ads kit
// and the house ads.
#pragma once

#include "data/AdServices.h"

class KitAdServices final : public AdServices {
public:
    void start(const std::string& placement) override;
    bool isRewardedVideoReady(const std::string& zone) override;
    void showRewardedVideo(const std::string& zone) override;
    void showInterstitial(const std::string& placement) override;
    void logEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
    void clearScreenForPlay() override;
};

// The desktop's rewarded-video provider: each zone it serves has a video
// ready a little while after init and again after each view; shown, the
// video is a full-screen card counting down its seconds, and then the
// listener hears that it started and finished. All timing is game time.
// (The "videoAds" setting and --no-video are the game's own switch,
// DataStub::rewardVideoOff, which holds for every provider.)
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "services/RewardedVideoService.h"

#include "services/AdCard.h"

class DesktopRewardedVideos : public RewardedVideoService {
public:
    DesktopRewardedVideos(float loadSeconds, float videoSeconds, std::vector<std::string> zones);
    ~DesktopRewardedVideos() override;

    void init() override;
    void setListener(RewardedVideoListener* listener) override { listener_ = listener; }
    int getStatus(const std::string& zone) override;
    void show(const std::string& zone) override;

    AdCard* card() const { return card_.get(); }

private:
    void load(const std::string& zone);
    void cardEnded(const std::string& zone, bool completed);

    float loadSeconds_;
    int videoSeconds_;
    bool initialised_ = false;
    RewardedVideoListener* listener_ = nullptr;
    std::map<std::string, int> status_;   // the zones served, by name
    engine::RefPtr<AdCard> card_;
};

// A rewarded-video network (AdColony on the phone) as the kit sees it.
#pragma once

#include <string>

class RewardedVideoListener;

class RewardedVideoService {
public:
    // Zone status, as the networks report it.
    enum Status { kZoneUnknown = 0, kZoneOff = 1, kZoneLoading = 2, kZoneActive = 3 };

    virtual ~RewardedVideoService() = default;
    virtual void init() = 0;
    // Not owned; null removes it.
    virtual void setListener(RewardedVideoListener* listener) = 0;
    // kZoneActive: a video is loaded and plays at once.
    virtual int getStatus(const std::string& zone) = 0;
    virtual void show(const std::string& zone) = 0;
};

// An interstitial network (AdMob on the phone) as the kit sees it. A
// provider serves the placements the kit's configuration gives it.
#pragma once

#include <string>

class InterstitialListener;

class InterstitialService {
public:
    virtual ~InterstitialService() = default;
    virtual void init() = 0;
    // The listener is not owned; null removes it.
    virtual void setListener(InterstitialListener* listener) = 0;
    // Starts loading an ad for the placement, unless one is loading or loaded.
    virtual void cache(const std::string& placement) = 0;
    virtual bool isAvailable(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
};

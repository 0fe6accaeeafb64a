// The game's side of the interstitials: an ad that is presented, dismissed
// or failed is no longer wanted, and a dismissed "level_complete" asks for
// the next one.
#pragma once

#include "services/InterstitialListener.h"

class MyAdMobListener : public InterstitialListener {
public:
    void adViewDidReceiveAd(const std::string& name) override;
    void adViewDidFailToReceiveAdWithError(const std::string& name, const std::string& message) override;
    void adViewWillPresentScreen(const std::string& name) override;
    void adViewDidDismissScreen(const std::string& name) override;
    void adViewWillDismissScreen(const std::string& name) override;
    void adViewWillLeaveApplication(const std::string& name) override;
};

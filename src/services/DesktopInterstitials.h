// The desktop's interstitial provider: no network, but an ad "arrives" a
// little while after it is asked for and shows as a full-screen card of our
// own with a close mark. Every wait is game time, so replays stay exact.
// Before init nothing loads, as with a network that was never set up.
#pragma once

#include <map>
#include <string>

#include "engine/Ref.h"
#include "services/InterstitialService.h"

#include "services/AdCard.h"

class DesktopInterstitials : public InterstitialService {
public:
    explicit DesktopInterstitials(float loadSeconds) : loadSeconds_(loadSeconds) {}
    ~DesktopInterstitials() override;

    void init() override { initialised_ = true; }
    void setListener(InterstitialListener* listener) override { listener_ = listener; }
    void cache(const std::string& placement) override;
    bool isAvailable(const std::string& placement) override;
    void show(const std::string& placement) override;

    // The card on screen, null when none.
    AdCard* card() const { return card_.get(); }

private:
    enum class State { None, Loading, Loaded };
    void loaded(const std::string& placement);
    void cardEnded(const std::string& placement);

    float loadSeconds_;
    bool initialised_ = false;
    InterstitialListener* listener_ = nullptr;
    std::map<std::string, State> states_;
    engine::RefPtr<AdCard> card_;
};

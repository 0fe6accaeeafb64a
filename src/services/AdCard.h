// A full-screen card of the desktop ads kit, standing in for an ad network's
// own screen: it covers everything, takes every touch, and ends either at its
// close mark (an interstitial) or when its countdown runs out (a video). Its
// timing runs on the game clock.
#pragma once

#include <functional>
#include <string>

#include "data/TraceNamed.h"
#include "engine/Events.h"
#include "engine/Layer.h"
#include "services/AdsKit.h"

namespace engine {
class Label;
}

class AdCard : public engine::Layer, public TraceNamed, public AdsKit::ScreenAd {
public:
    // completed: the close mark was tapped or the countdown ran out; false
    // when the card was taken down with its scene before that.
    using Ended = std::function<void(bool completed)>;

    // countdownSeconds 0: a card with a close mark; above 0: a card that counts
    // down and ends by itself.
    static engine::RefPtr<AdCard> create(const std::string& heading, int countdownSeconds, Ended ended);
    // On top of the running scene, holding the kit's ad screen; false when
    // there is no scene or another ad is up.
    bool showOnRunningScene();
    // Takes the card down without telling anyone (its provider is going away).
    void dismissQuietly();
    // Play goes on: the card ends unfinished (a video gives no reward).
    void takeDownForPlay() override { end(false, true); }

    const char* traceName() const override { return "AdCard"; }
    bool isTraceOverlay() const override { return true; }
    void onExit() override;
    ~AdCard() override;

    // The close mark's area in world coordinates (empty for a video card).
    engine::RectF closeArea() const { return closeArea_; }
    int secondsLeft() const { return secondsLeft_; }

private:
    bool initCard(const std::string& heading, int countdownSeconds, Ended ended);
    // takeDown: remove the card from its scene (not while it is leaving it).
    void end(bool completed, bool takeDown);
    void tick();
    void removeListeners();

    Ended ended_;
    bool done_ = false;
    bool holding_ = false;
    int secondsLeft_ = 0;
    engine::RectF closeArea_;
    engine::Label* countdownLabel_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touches_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
};

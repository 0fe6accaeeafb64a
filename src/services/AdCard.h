// A full-screen card of the desktop ads kit, standing in for an ad network's
// own screen: it covers everything, takes every touch, and ends either at its
// close mark (an interstitial) or when its countdown runs out (a video). Its
// timing runs on the game clock.
#pragma once

#include <functional>
#include <string>

#include "app/TraceNamed.h"
#include "engine/Events.h"
#include "engine/Layer.h"

namespace engine {
class Label;
}

class AdCard : public engine::Layer, public TraceNamed {
public:
    // completed: the close mark was tapped or the countdown ran out; false
    // when the card was taken down with its scene before that.
    using Ended = std::function<void(bool completed)>;

    // countdownSeconds 0: a card with a close mark; above 0: a card that counts
    // down and ends by itself.
    static engine::RefPtr<AdCard> create(const std::string& heading, int countdownSeconds, Ended ended);
    // On top of the running scene; false when there is none.
    bool showOnRunningScene();
    // A card is on screen: the kit shows one at a time, as a network's own
    // screen would cover the game and every other ad.
    static bool isAnyShowing() { return showing_ > 0; }
    // Takes the card down without telling anyone (its provider is going away).
    void dismissQuietly();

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

    static int showing_;
    Ended ended_;
    bool done_ = false;
    bool counted_ = false;
    int secondsLeft_ = 0;
    engine::RectF closeArea_;
    engine::Label* countdownLabel_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touches_;
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
};

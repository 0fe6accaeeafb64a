/*
 * Imitates an ad network with one timer per placement and an AdCard as the ad. A placement goes
 * from None to Loading to Loaded, and back to None when its card is made, so each showing needs a
 * new cache call. The listener, if set, hears of the arrival, the opening and the closing.
 */
#include "services/DesktopInterstitials.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "services/AdCard.h"
#include "services/AdsKit.h"
#include "services/InterstitialListener.h"

DesktopInterstitials::~DesktopInterstitials() {
    // The timers' callbacks hold a bare this and must not outlive it.
    engine::Director::getInstance()->getScheduler()->removeTarget(this);
    if (card_) card_->dismissQuietly();
}

void DesktopInterstitials::cache(const std::string& placement) {
    if (!initialised_) return;
    State& state = states_[placement];
    // A repeated call while loading or loaded changes nothing, so it cannot restart the wait.
    if (state != State::None) return;
    state = State::Loading;
    // Fires once after loadSeconds_. The placement is part of the key, so several can load side by
    // side under this one target.
    engine::Director::getInstance()->getScheduler()->schedule([this, placement](float) { loaded(placement); }, this,
                                                              0, 0, loadSeconds_, false, "load:" + placement);
}

void DesktopInterstitials::loaded(const std::string& placement) {
    states_[placement] = State::Loaded;
    if (listener_) listener_->adViewDidReceiveAd(placement);
}

bool DesktopInterstitials::isAvailable(const std::string& placement) {
    auto it = states_.find(placement);
    return it != states_.end() && it->second == State::Loaded;
}

void DesktopInterstitials::show(const std::string& placement) {
    // One card at a time; a loaded ad stays loaded for the next slot.
    if (!isAvailable(placement) || card_ || AdsKit::isAdOnScreen()) return;
    card_ = AdCard::create("Advertisement", 0, [this, placement](bool) { cardEnded(placement); });
    if (!card_) return;
    states_[placement] = State::None;
    if (listener_) listener_->adViewWillPresentScreen(placement);
    // A card that found no scene ends at once, so the listener still gets the closing calls that
    // match the opening one.
    if (!card_->showOnRunningScene()) cardEnded(placement);
}

void DesktopInterstitials::cardEnded(const std::string& placement) {
    // Empties card_ before the listener is told, while the local reference keeps the card alive
    // until the return.
    engine::RefPtr<AdCard> card = std::move(card_);
    if (listener_) listener_->adViewWillDismissScreen(placement);
    if (listener_) listener_->adViewDidDismissScreen(placement);
}

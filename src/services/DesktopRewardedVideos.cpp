/*
 * Imitates a rewarded-video network for a fixed list of zones. After init each zone cycles by
 * itself between loading and active: a timer makes it active, showing it sets it back to loading,
 * and the end of the card starts the next timer. The listener hears of each change, and of a
 * reward only for a video that was completed.
 */
#include "services/DesktopRewardedVideos.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "services/AdCard.h"
#include "services/AdsKit.h"
#include "services/RewardedVideoListener.h"

// Whole seconds, at least one: 2.5 becomes 3, and 0.3 rounds to 0 and is raised to 1.
DesktopRewardedVideos::DesktopRewardedVideos(float loadSeconds, float videoSeconds, std::vector<std::string> zones)
    : loadSeconds_(loadSeconds), videoSeconds_(std::max(1, int(std::lround(videoSeconds)))) {
    for (const std::string& zone : zones) status_[zone] = kZoneOff;
}

DesktopRewardedVideos::~DesktopRewardedVideos() {
    engine::Director::getInstance()->getScheduler()->removeTarget(this);
    if (card_) card_->dismissQuietly();
}

void DesktopRewardedVideos::init() {
    if (initialised_) return;
    initialised_ = true;
    // load writes to the map during this loop, but only under a key it already has, so nothing is
    // inserted.
    for (auto& [zone, status] : status_) load(zone);
}

void DesktopRewardedVideos::load(const std::string& zone) {
    status_[zone] = kZoneLoading;
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, zone](float) {
            status_[zone] = kZoneActive;
            if (listener_) listener_->onAdColonyChange({zone}, true);
        },
        this, 0, 0, loadSeconds_, false, "load:" + zone);
}

// Before init even a listed zone answers kZoneUnknown, which also makes show do nothing.
int DesktopRewardedVideos::getStatus(const std::string& zone) {
    auto it = status_.find(zone);
    if (it == status_.end()) return kZoneUnknown;
    return initialised_ ? it->second : kZoneUnknown;
}

void DesktopRewardedVideos::show(const std::string& zone) {
    if (getStatus(zone) != kZoneActive || card_ || AdsKit::isAdOnScreen()) return;
    card_ = AdCard::create("Rewarded video", videoSeconds_,
                           [this, zone](bool completed) { cardEnded(zone, completed); });
    if (!card_) return;
    // No timer runs yet; the zone stays in loading for the whole view, until cardEnded calls load.
    status_[zone] = kZoneLoading;
    if (listener_) listener_->onAdColonyChange({zone}, false);
    if (!card_->showOnRunningScene()) {
        cardEnded(zone, false);
        return;
    }
    if (listener_) listener_->onAdColonyStarted({zone});
}

void DesktopRewardedVideos::cardEnded(const std::string& zone, bool completed) {
    engine::RefPtr<AdCard> card = std::move(card_);
    load(zone);   // the next video
    // A video closed early, or one that never reached a scene, brings neither reward nor finish,
    // but the next one is already loading. For a completed video the reward comes before the
    // finish.
    if (!completed || !listener_) return;
    listener_->onAdColonyReward({zone}, "revive", 1, true);
    listener_->onAdColonyFinished({zone});
}

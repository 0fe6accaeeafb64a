/*
 * Notes each callback in the trace and, when the finished zone is the game's reward video, revives
 * the player.
 */
#include "services/MyAdColonyListener.h"

#include "data/DataStub.h"
#include "data/TraceNotes.h"

void MyAdColonyListener::onAdColonyChange(const RewardedVideoInfo& info, bool available) {
    trace::note("ad:onAdColonyChange:" + info.zone + (available ? "=1" : "=0"));
}

void MyAdColonyListener::onAdColonyReward(const RewardedVideoInfo& info, const std::string&, int, bool) {
    trace::note("ad:onAdColonyReward:" + info.zone);
}

void MyAdColonyListener::onAdColonyStarted(const RewardedVideoInfo& info) {
    trace::note("ad:onAdColonyStarted:" + info.zone);
}

void MyAdColonyListener::onAdColonyFinished(const RewardedVideoInfo& info) {
    trace::note("ad:onAdColonyFinished:" + info.zone);
    DataStub* data = DataStub::getInstance();
    // A service can serve several zones; the end of any other zone's video is only traced.
    if (info.zone == data->getRewardVideoName()) data->revivePlayer();
}

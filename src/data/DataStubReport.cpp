/*
 * Reports screens and events twice over: as a trace note, written in every case, and to the
 * installed AdServices, if there is one. The hero's position reports take the same path through
 * logEvent, with the level number as the key.
 */
#include "data/AdServices.h"
#include "data/DataStub.h"
#include "data/Hook.h"
#include "data/PatchToString.h"
#include "data/PlayHooks.h"
#include "data/TraceNotes.h"

void DataStub::logScreen(const std::string& name) {
    trace::note("screen:" + name);
    if (AdServices* ads = Hook<AdServices>::get()) ads->logEvent(name, {});
}

// The last number is accepted but not used; neither the note nor the ad service receives it.
void DataStub::logEvent(const std::string& name, const std::string& key, const std::string& value, int) {
    trace::note("event:" + name + "|" + key + "|" + value);
    if (AdServices* ads = Hook<AdServices>::get()) ads->logEvent(name, {{key, value}});
}

namespace {

// "Hurt"/"HurtX" or "Die"/"DieX": the hero's tile as "x>>>>y", then its column alone.
void logHeroTile(DataStub& data, const std::string& event) {
    // Has to run before currentLevelNum is read on the next line.
    data.initCurrentLevelNum();
    const std::string level = patch::to_string(data.currentLevelNum);
    PlayHooks* play = Hook<PlayHooks>::get();
    Vec2f tile;
    if (!play || !play->heroTile(tile)) return;   // no play scene: nothing to place
    // For "Hurt" on tile (12, 3) this sends "12>>>>3", and the next line sends "12" under "HurtX".
    data.logEvent(event, level, patch::to_string(tile.x) + ">>>>" + patch::to_string(tile.y), 1);
    data.logEvent(event + "X", level, patch::to_string(tile.x), 1);
}

}  // namespace

void DataStub::logEventForHurtPos() { logHeroTile(*this, "Hurt"); }

void DataStub::logEventForDiePos() { logHeroTile(*this, "Die"); }

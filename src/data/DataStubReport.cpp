/*
 * Sends screen views and events to the analytics side of the ads kit, leaving a trace note of each
 * one first. The hurt and die reports share one helper, which turns the hero's position into a
 * tile and passes through logEvent twice.
 */
#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/PatchToString.h"
#include "data/TraceNotes.h"
#include "services/AdsKit.h"
#include "world/TileMapLayer.h"

void DataStub::logScreen(const std::string& name) {
    trace::note("screen:" + name);
    AdsKit::get().logEvent(name, {}, true);
}

// The unnamed last argument is ignored.
void DataStub::logEvent(const std::string& name, const std::string& key, const std::string& value, int) {
    trace::note("event:" + name + "|" + key + "|" + value);
    AdsKit::get().logEvent(name, {{key, value}}, true);
}

namespace {

// "Hurt"/"HurtX" or "Die"/"DieX": the hero's tile as "x>>>>y", then its column alone.
void logHeroTile(DataStub& data, const std::string& event) {
    // Loads the level number if it has not been read yet, so the mirror below is valid.
    data.initCurrentLevelNum();
    const std::string level = patch::to_string(data.currentLevelNum);
    if (!data.player || !data.tileMapLayer) return;   // no play scene: nothing to place
    const Vec2f tile = data.tileMapLayer->tileCoordForPosition(data.player->getPosition());
    // The level is the event's key and the tile its value.
    data.logEvent(event, level, patch::to_string(tile.x) + ">>>>" + patch::to_string(tile.y), 1);
    data.logEvent(event + "X", level, patch::to_string(tile.x), 1);
}

}  // namespace

void DataStub::logEventForHurtPos() { logHeroTile(*this, "Hurt"); }

void DataStub::logEventForDiePos() { logHeroTile(*this, "Die"); }

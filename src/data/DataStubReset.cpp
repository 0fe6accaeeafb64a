// A fresh start on the same machine: the store loses what the player has
// done, and the values come back as a first run writes them.
#include "data/DataStub.h"
#include "data/TraceNotes.h"
#include "engine/UserDefault.h"

namespace {

// The player's choices and the house ads' day counters are not progress.
bool kept(const std::string& key) {
    for (const char* prefix : {"play_sound", "play_music", "my_ads_"})
        if (key.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

void DataStub::resetProgress() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const engine::StoreEntry& e : store->allEntries())
        if (!kept(e.key)) store->deleteValueForKey(e.key);
    trace::note("store:reset");
    bloodNumRead = bulletNumRead = coinNumRead = currentLevelNumRead = reachLevelNumRead = false;
    reviewTipShowedRead = tutorialShowedRead = false;
    levelGemFound = {};
    initBloodNum();
    initBulletNum();
    initCoinNum();
    initCurrentLevelNum();
    initReachLevelNum();
    initTutorialShowed();
    initReviewTipShowed();
}

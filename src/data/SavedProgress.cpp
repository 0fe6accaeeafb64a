// Progress and coins merge with what the store holds at the write, so two
// games on one data folder lose neither's.
#include "data/SavedProgress.h"

#include <algorithm>
#include <optional>

#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/TraceNotes.h"
#include "engine/UserDefault.h"

namespace {
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
const GameTuning& tuning() { return GameTuning::get(); }
}  // namespace

SavedProgress& SavedProgress::get() { return *DataStub::getInstance(); }

void SavedProgress::storeInt(const char* key, int value) {
    store()->setIntegerForKey(key, value);
    trace::note(std::string("store:") + key + "=" + std::to_string(value));
}

void SavedProgress::storeBool(const char* key, bool value) {
    store()->setBoolForKey(key, value);
    trace::note(std::string("store:") + key + "=" + (value ? "1" : "0"));
}

int SavedProgress::loadStored(const char* key, bool isBool, int firstRun, int lowest, int highest) {
    const std::string marker = std::string(key) + "_has_key";
    const bool marked = store()->getBoolForKey(marker, false);
    const std::optional<int64_t> stored = store()->findValueForKey(key);
    // A kill between two writes of an older build, or a hand edit, can leave a
    // marker over no value or a value no write of ours makes: repair both now,
    // so nothing downstream sees a number outside its range.
    int value = firstRun;
    if (stored) value = isBool ? (*stored != 0) : static_cast<int>(std::clamp<int64_t>(*stored, lowest, highest));
    if (!marked || !stored || *stored != value) {
        // Marker and value commit together: a kill leaves both or neither.
        store()->setEntries({{marker, true, 1}, {key, isBool, value}});
        trace::note("store:" + marker + "=1");
        trace::note(std::string("store:") + key + "=" + std::to_string(value));
    }
    return value;
}

void SavedProgress::loadInt(bool& read, int& mirror, const char* key, int firstRun, int lowest, int highest) {
    if (read) return;
    mirror = loadStored(key, false, firstRun, lowest, highest);
    read = true;
}

void SavedProgress::loadBool(bool& read, bool& mirror, const char* key, bool firstRun) {
    if (read) return;
    mirror = loadStored(key, true, firstRun, 0, 1) != 0;
    read = true;
}

void SavedProgress::initBloodNum() {
    loadInt(bloodNumRead, bloodNum, "blood_num", tuning().defaultBloodNum, 0, tuning().maxBloodNum);
}
void SavedProgress::initBulletNum() {
    loadInt(bulletNumRead, bulletNum, "bullet_num", tuning().defaultBulletNum, 0, tuning().maxBulletNum);
}
void SavedProgress::initCoinNum() {
    loadInt(coinNumRead, coinNum, "coin_num", tuning().defaultCoinNum, 0, tuning().maxCoinNum);
}
void SavedProgress::initCurrentLevelNum() {
    loadInt(currentLevelNumRead, currentLevelNum, "current_level_num", tuning().defaultCurrentLevelNum, 0,
            tuning().lastLevelNum);
}
void SavedProgress::initReachLevelNum() {
    // Level 1 is always open: a reached level below it would lock every level.
    loadInt(reachLevelNumRead, reachLevelNum, "reach_level_num", tuning().defaultReachLevelNum, 1,
            tuning().maxReachLevelNum);
}
void SavedProgress::initPlaySound() { loadBool(playSoundRead, playSoundOn, "play_sound", tuning().defaultPlaySound); }
void SavedProgress::initPlayMusic() { loadBool(playMusicRead, playMusicOn, "play_music", tuning().defaultPlayMusic); }
void SavedProgress::initTutorialShowed() {
    loadBool(tutorialShowedRead, tutorialShowed, "tutorial_showed", tuning().defaultTutorialShowed);
}
void SavedProgress::initReviewTipShowed() {
    loadBool(reviewTipShowedRead, reviewTipShowed, "review_tip_showed", tuning().defaultReviewTipShowed);
}

// Coins change by pick-ups and by the trade for lives. The change, not the
// total, goes to the store, so the coins that another game on the same data
// folder gained since this one read them are kept; the mirror follows the store.
void SavedProgress::setCoinNum(int n) {
    initCoinNum();
    const int wanted = std::clamp(n, 0, tuning().maxCoinNum);
    coinNum = store()->addToIntegerForKey("coin_num", wanted - coinNum, 0, tuning().maxCoinNum).value_or(wanted);
    trace::note("store:coin_num=" + std::to_string(coinNum));
}

void SavedProgress::setBloodNum(int n) {
    initBloodNum();
    bloodNum = std::clamp(n, 0, tuning().maxBloodNum);
    storeInt("blood_num", bloodNum);
}

void SavedProgress::setBulletNum(int n) {
    initBulletNum();
    bulletNum = std::clamp(n, 0, tuning().maxBulletNum);
    storeInt("bullet_num", bulletNum);
}

void SavedProgress::setCurrentLevelNum(int n) {
    initCurrentLevelNum();
    currentLevelNum = std::clamp(n, 0, tuning().lastLevelNum);
    storeInt("current_level_num", currentLevelNum);
}

// The reached level only grows: a game started earlier on the same data
// folder never sets back what another one reached since.
void SavedProgress::setReachLevelNum(int n) {
    initReachLevelNum();
    const int reached = std::clamp(n, 0, tuning().maxReachLevelNum);
    reachLevelNum = store()->raiseIntegerForKey("reach_level_num", reached).value_or(std::max(reachLevelNum, reached));
    trace::note("store:reach_level_num=" + std::to_string(reachLevelNum));
}

void SavedProgress::setPlaySound(bool on) {
    initPlaySound();
    playSoundOn = on;
    storeBool("play_sound", on);
}

void SavedProgress::setPlayMusic(bool on) {
    initPlayMusic();
    playMusicOn = on;
    storeBool("play_music", on);
}

void SavedProgress::setTutorialShowed(bool on) {
    initTutorialShowed();
    tutorialShowed = on;
    storeBool("tutorial_showed", on);
}

void SavedProgress::setReviewTipShowed(bool on) {
    initReviewTipShowed();
    reviewTipShowed = on;
    storeBool("review_tip_showed", on);
}

std::string SavedProgress::getGemKey(int level, int gemId) {
    return "gem_of_level_" + std::to_string(level) + "_and_gem_id_" + std::to_string(gemId);
}

bool SavedProgress::getGemPickStatus(int level, int gemId) {
    return store()->getBoolForKey(getGemKey(level, gemId).c_str(), false);
}

void SavedProgress::setGemPicked(int level, int gemId) {
    storeBool(getGemKey(level, gemId).c_str(), true);
}

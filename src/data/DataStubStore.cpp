// Persisted progress: each value has a "_has_key" marker that says whether its
// first-run value was written, a loader that reads the store once per run into
// a mirror field, and clamped writes that update mirror and store at once.
// Progress and coins merge with what the store holds at the write, so two
// games on one data folder lose neither's.
#include <algorithm>
#include <optional>

#include "data/DataStub.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/VisibleRect.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/ui/Text.h"

namespace {
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
}  // namespace

void DataStub::storeInt(const char* key, int value) {
    store()->setIntegerForKey(key, value);
    trace::note(std::string("store:") + key + "=" + std::to_string(value));
}

void DataStub::storeBool(const char* key, bool value) {
    store()->setBoolForKey(key, value);
    trace::note(std::string("store:") + key + "=" + (value ? "1" : "0"));
}

int DataStub::loadStored(const char* key, bool isBool, int firstRun, int lowest, int highest) {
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

void DataStub::loadInt(bool& read, int& mirror, const char* key, int firstRun, int lowest, int highest) {
    if (read) return;
    mirror = loadStored(key, false, firstRun, lowest, highest);
    read = true;
}

void DataStub::loadBool(bool& read, bool& mirror, const char* key, bool firstRun) {
    if (read) return;
    mirror = loadStored(key, true, firstRun, 0, 1) != 0;
    read = true;
}

void DataStub::initBloodNum() { loadInt(bloodNumRead, bloodNum, "blood_num", defaultBloodNum, 0, maxBloodNum); }
void DataStub::initBulletNum() {
    loadInt(bulletNumRead, bulletNum, "bullet_num", defaultBulletNum, 0, maxBulletNum);
}
void DataStub::initCoinNum() { loadInt(coinNumRead, coinNum, "coin_num", defaultCoinNum, 0, maxCoinNum); }
void DataStub::initCurrentLevelNum() {
    loadInt(currentLevelNumRead, currentLevelNum, "current_level_num", defaultCurrentLevelNum, 0, lastLevelNum);
}
void DataStub::initReachLevelNum() {
    // Level 1 is always open: a reached level below it would lock every level.
    loadInt(reachLevelNumRead, reachLevelNum, "reach_level_num", defaultReachLevelNum, 1, maxReachLevelNum);
}
void DataStub::initPlaySound() { loadBool(playSoundRead, playSoundOn, "play_sound", defaultPlaySound); }
void DataStub::initPlayMusic() { loadBool(playMusicRead, playMusicOn, "play_music", defaultPlayMusic); }
void DataStub::initTutorialShowed() {
    loadBool(tutorialShowedRead, tutorialShowed, "tutorial_showed", defaultTutorialShowed);
}
void DataStub::initReviewTipShowed() {
    loadBool(reviewTipShowedRead, reviewTipShowed, "review_tip_showed", defaultReviewTipShowed);
}

// Coins change by pick-ups and by the trade for lives. The change, not the
// total, goes to the store, so the coins that another game on the same data
// folder gained since this one read them are kept; the mirror follows the store.
void DataStub::setCoinNum(int n) {
    initCoinNum();
    const int wanted = std::clamp(n, 0, maxCoinNum);
    coinNum = store()->addToIntegerForKey("coin_num", wanted - coinNum, 0, maxCoinNum).value_or(wanted);
    trace::note("store:coin_num=" + std::to_string(coinNum));
}

void DataStub::setBloodNum(int n) {
    initBloodNum();
    bloodNum = std::clamp(n, 0, maxBloodNum);
    storeInt("blood_num", bloodNum);
}

void DataStub::setBulletNum(int n) {
    initBulletNum();
    bulletNum = std::clamp(n, 0, maxBulletNum);
    storeInt("bullet_num", bulletNum);
}

void DataStub::setCurrentLevelNum(int n) {
    initCurrentLevelNum();
    currentLevelNum = std::clamp(n, 0, lastLevelNum);
    storeInt("current_level_num", currentLevelNum);
}

// The reached level only grows: a game started earlier on the same data
// folder never sets back what another one reached since.
void DataStub::setReachLevelNum(int n) {
    initReachLevelNum();
    const int reached = std::clamp(n, 0, maxReachLevelNum);
    reachLevelNum = store()->raiseIntegerForKey("reach_level_num", reached).value_or(std::max(reachLevelNum, reached));
    trace::note("store:reach_level_num=" + std::to_string(reachLevelNum));
}

void DataStub::setPlaySound(bool on) {
    initPlaySound();
    playSoundOn = on;
    storeBool("play_sound", on);
}

void DataStub::setPlayMusic(bool on) {
    initPlayMusic();
    playMusicOn = on;
    storeBool("play_music", on);
}

void DataStub::setTutorialShowed(bool on) {
    initTutorialShowed();
    tutorialShowed = on;
    storeBool("tutorial_showed", on);
}

void DataStub::setReviewTipShowed(bool on) {
    initReviewTipShowed();
    reviewTipShowed = on;
    storeBool("review_tip_showed", on);
}

void DataStub::gainLife() {
    setBloodNum(maxBloodNum);
    playSound("Gain Life");
}

void DataStub::addBloodWithEffect(int n) {
    initBloodNum();
    setBloodNum(std::min(bloodNum + n, maxBloodNum));

    const std::string file = "node/AddBloodNode.csb";
    RefPtr<engine::Node> node = cssCreateNode(file);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!node || !scene) return;
    node->pinToVisibleArea(engine::Vec2f(0.5f, 0.5f));
    if (auto* text = node->getChildByName<engine::ui::Text>("numTxt")) text->setString(std::to_string(n));
    scene->addChild(node);
    if (auto timeline = engine::LayoutLoader::createTimeline(file)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, false);
    }
}

std::string DataStub::getGemKey(int level, int gemId) {
    return "gem_of_level_" + std::to_string(level) + "_and_gem_id_" + std::to_string(gemId);
}

bool DataStub::getGemPickStatus(int level, int gemId) {
    return store()->getBoolForKey(getGemKey(level, gemId).c_str(), false);
}

void DataStub::setGemPicked(int level, int gemId) {
    storeBool(getGemKey(level, gemId).c_str(), true);
}

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/UserDefault.h"
#include "kit/TestKit.h"
#include "world/LevelLists.h"

namespace {

// Every test starts from an empty store and a fresh data object.
class DataStubStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testkit::testDir("brolt-data");
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        data_ = testkit::freshData();
    }
    void TearDown() override {
        GameTuning::resetForTests();
        LevelLists::resetForTests();
        DataStub::resetInstanceForTests();
        store()->close();
        std::filesystem::remove_all(dir_);
    }
    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

    std::filesystem::path dir_;
    // Not owned by the fixture, which never deletes it. A test that calls freshData again must put
    // the new pointer here.
    DataStub* data_ = nullptr;
};

TEST_F(DataStubStoreTest, FirstRunWritesDefaultsAndMarkers) {
    data_->initBloodNum();
    data_->initBulletNum();
    data_->initCoinNum();
    data_->initCurrentLevelNum();
    data_->initReachLevelNum();
    data_->initPlaySound();
    data_->initPlayMusic();
    data_->initTutorialShowed();
    data_->initReviewTipShowed();
    EXPECT_EQ(data_->bloodNum, 2);
    EXPECT_EQ(data_->bulletNum, 3);
    EXPECT_EQ(data_->coinNum, 0);
    EXPECT_EQ(data_->currentLevelNum, 1);
    EXPECT_EQ(data_->reachLevelNum, 1);
    EXPECT_TRUE(data_->playSoundOn);
    EXPECT_TRUE(data_->playMusicOn);
    EXPECT_FALSE(data_->tutorialShowed);
    EXPECT_FALSE(data_->reviewTipShowed);
    // Both halves are checked for the nine values: the marker has to read true and the value
    // itself has to exist, even where it equals 0 or false.
    for (const char* key : {"blood_num", "bullet_num", "coin_num", "current_level_num", "reach_level_num",
                            "play_sound", "play_music", "tutorial_showed", "review_tip_showed"}) {
        EXPECT_TRUE(store()->getBoolForKey(std::string(key) + "_has_key")) << key;
        EXPECT_TRUE(store()->hasKey(key)) << key;
    }
    EXPECT_EQ(store()->getIntegerForKey("blood_num"), 2);
    EXPECT_TRUE(store()->getBoolForKey("play_music"));
}

TEST_F(DataStubStoreTest, LoaderReadsTheStoreOncePerRun) {
    data_->initCoinNum();
    store()->setIntegerForKey("coin_num", 77);   // changed behind its back
    data_->initCoinNum();
    // The first call settled on 0 and the second leaves it so; the 77 in the store is not picked
    // up by this object.
    EXPECT_EQ(data_->coinNum, 0);
}

TEST_F(DataStubStoreTest, EarlierRunsAreReadBack) {
    // Marker and value are both in place before the first load, as an earlier run leaves them, so
    // 42 wins over the first-run 0.
    store()->setBoolForKey("coin_num_has_key", true);
    store()->setIntegerForKey("coin_num", 42);
    data_->initCoinNum();
    EXPECT_EQ(data_->coinNum, 42);
}

// What a kill between two writes of an older build left behind: a marker over
// no value. Each loader repairs it to the first-run value, in the store too.
TEST_F(DataStubStoreTest, AMarkerWithoutItsValueIsRepairedToTheFirstRunValue) {
    // Loader and mirror as lambdas, not member pointers: GCC 12's vptr check
    // misreads calls through member-pointer tables (a false report).
    struct Case { std::function<int(DataStub&)> load; const char* key; int firstRun; };
    const Case cases[] = {
        {[](DataStub& d) { d.initBloodNum(); return d.bloodNum; }, "blood_num", 2},
        {[](DataStub& d) { d.initBulletNum(); return d.bulletNum; }, "bullet_num", 3},
        {[](DataStub& d) { d.initCoinNum(); return d.coinNum; }, "coin_num", 0},
        {[](DataStub& d) { d.initCurrentLevelNum(); return d.currentLevelNum; }, "current_level_num", 1},
        {[](DataStub& d) { d.initReachLevelNum(); return d.reachLevelNum; }, "reach_level_num", 1},
        {[](DataStub& d) { d.initPlaySound(); return int(d.playSoundOn); }, "play_sound", 1},
        {[](DataStub& d) { d.initPlayMusic(); return int(d.playMusicOn); }, "play_music", 1},
        {[](DataStub& d) { d.initTutorialShowed(); return int(d.tutorialShowed); }, "tutorial_showed", 0},
        {[](DataStub& d) { d.initReviewTipShowed(); return int(d.reviewTipShowed); }, "review_tip_showed", 0},
    };
    for (const auto& c : cases) store()->setBoolForKey(std::string(c.key) + "_has_key", true);
    for (const auto& c : cases) {
        EXPECT_EQ(c.load(*data_), c.firstRun) << c.key;
        ASSERT_TRUE(store()->findValueForKey(c.key)) << c.key;
        EXPECT_EQ(*store()->findValueForKey(c.key), c.firstRun) << c.key;
    }
}

// A hand-edited store: every value is brought into its range as it is loaded
// (a coin count of INT_MAX would overflow the pick-up sums), and written back.
TEST_F(DataStubStoreTest, StoredValuesOutOfRangeAreClampedOnLoad) {
    const auto coins = [](DataStub& d) { d.initCoinNum(); return d.coinNum; };
    const auto reached = [](DataStub& d) { d.initReachLevelNum(); return d.reachLevelNum; };
    struct Case { std::function<int(DataStub&)> load; const char* key; int64_t stored; int loaded; };
    const Case cases[] = {
        {coins, "coin_num", 2147483647, 100},
        {[](DataStub& d) { d.initBloodNum(); return d.bloodNum; }, "blood_num", -7, 0},
        {[](DataStub& d) { d.initBulletNum(); return d.bulletNum; }, "bullet_num", 9999, 20},
        {[](DataStub& d) { d.initCurrentLevelNum(); return d.currentLevelNum; }, "current_level_num", 500, 70},
        {reached, "reach_level_num", 0, 1},   // would lock level 1
        {reached, "reach_level_num", -2147483648, 1},
        {coins, "coin_num", 37, 37},          // in range: kept
    };
    for (const auto& c : cases) {
        data_ = testkit::freshData();
        store()->setBoolForKey(std::string(c.key) + "_has_key", true);
        store()->setIntegerForKey(c.key, static_cast<int>(c.stored));
        EXPECT_EQ(c.load(*data_), c.loaded) << c.key << " " << c.stored;
        EXPECT_EQ(store()->getIntegerForKey(c.key), c.loaded) << c.key << " " << c.stored;
    }
    // The sums of play stay in range from such a start.
    data_ = testkit::freshData();
    store()->setIntegerForKey("coin_num", 2147483647);
    data_->initCoinNum();
    data_->setCoinNum(data_->coinNum + 1);
    EXPECT_EQ(data_->coinNum, 100);
}

// A value whose marker is missing (a store from outside the game) keeps its value.
TEST_F(DataStubStoreTest, AValueWithoutItsMarkerIsKept) {
    store()->setIntegerForKey("reach_level_num", 12);
    // The stored 12 is kept instead of the first-run 1, and the load adds the missing marker, so
    // the pair is complete afterwards.
    data_->initReachLevelNum();
    EXPECT_EQ(data_->reachLevelNum, 12);
    EXPECT_TRUE(store()->getBoolForKey("reach_level_num_has_key"));
}

TEST_F(DataStubStoreTest, ClampedWritesUpdateMirrorAndStore) {
    const auto coins = [](DataStub& d, int n) { d.setCoinNum(n); return d.coinNum; };
    const auto lives = [](DataStub& d, int n) { d.setBloodNum(n); return d.bloodNum; };
    struct Case { std::function<int(DataStub&, int)> set; const char* key; int asked; int stored; };
    const Case cases[] = {
        {coins, "coin_num", 150, 100},
        {coins, "coin_num", -5, 0},
        {lives, "blood_num", 4, 3},
        {lives, "blood_num", -1, 0},
        {[](DataStub& d, int n) { d.setBulletNum(n); return d.bulletNum; }, "bullet_num", 21, 20},
        {[](DataStub& d, int n) { d.setCurrentLevelNum(n); return d.currentLevelNum; }, "current_level_num", 71, 70},
        {[](DataStub& d, int n) { d.setReachLevelNum(n); return d.reachLevelNum; }, "reach_level_num", 12, 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.set(*data_, c.asked), c.stored) << c.key << " " << c.asked;
        EXPECT_EQ(store()->getIntegerForKey(c.key), c.stored) << c.key << " " << c.asked;
    }
}

// Two windows on one data folder: levels 1-5 done, window B wins 6 and 7 and
// gains coins after window A read the store; A then wins 6 and takes coins.
// The reached level never falls and the coins of both are kept.
TEST_F(DataStubStoreTest, AGameStartedEarlierNeverSetsBackWhatAnotherOneStored) {
    store()->setEntries({{"reach_level_num_has_key", true, 1}, {"reach_level_num", false, 6},
                         {"coin_num_has_key", true, 1}, {"coin_num", false, 10}});
    data_->initReachLevelNum();
    data_->initCoinNum();
    store()->setIntegerForKey("reach_level_num", 8);   // window B, behind A's back
    store()->setIntegerForKey("coin_num", 17);

    data_->setReachLevelNum(7);
    EXPECT_EQ(data_->reachLevelNum, 8);
    EXPECT_EQ(store()->getIntegerForKey("reach_level_num"), 8);
    data_->setCoinNum(data_->coinNum + 1);
    data_->setCoinNum(data_->coinNum + 1);
    EXPECT_EQ(data_->coinNum, 19);
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 19);
    // B takes the count to 99; A's next coin makes the hundred that is traded for lives.
    store()->setIntegerForKey("coin_num", 99);
    data_->setCoinNum(data_->coinNum + 1);
    EXPECT_EQ(data_->coinNum, 100);
    data_->setCoinNum(data_->coinNum - 100);
    EXPECT_EQ(data_->coinNum, 0);
    EXPECT_EQ(store()->getIntegerForKey("coin_num"), 0);
}

TEST_F(DataStubStoreTest, GainLifeFillsLivesAndAsksForItsSound) {
    std::vector<std::string> played;
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = events->addCustomEventListener("MSG_PLAY_SOUND", [&](engine::EventCustom* e) {
        // The event carries a pointer to a std::string. The text is copied here, during the
        // dispatch, so nothing depends on how long the sender keeps it.
        played.push_back(*static_cast<std::string*>(e->getUserData()));
    });
    // Starting from 0 tells filling up from adding one: gainLife must end at 3, not at 1.
    data_->setBloodNum(0);
    data_->gainLife();
    // The dispatcher belongs to the Director and the callback refers to the local played, so the
    // listener must be removed before the test returns.
    events->removeEventListener(listener);
    EXPECT_EQ(store()->getIntegerForKey("blood_num"), 3);
    EXPECT_EQ(played, std::vector<std::string>{"Gain Life"});
}

TEST_F(DataStubStoreTest, GemKeys) {
    EXPECT_EQ(DataStub::getGemKey(12, 2), "gem_of_level_12_and_gem_id_2");
    EXPECT_FALSE(data_->getGemPickStatus(12, 2));
    data_->setGemPicked(12, 2);
    EXPECT_TRUE(data_->getGemPickStatus(12, 2));
    // Picking gem 2 must not mark its neighbour: the gem id is part of the key, as the level is.
    EXPECT_FALSE(data_->getGemPickStatus(12, 3));
}

TEST_F(DataStubStoreTest, SpriteTypeTable) {
    // The total notices an entry lost or added outside the eight samples below.
    EXPECT_EQ(data_->spriteTypeByGid.size(), 74u);
    const std::pair<int, SpriteType> cases[] = {
        {83, kSpGem}, {19, kSpSolid}, {3, kSpBg}, {46, kSpEnd}, {45, kSpHero}, {133, kSpJumpFire},
        {88, kSpBridge}, {34, kSpHiddenBrick}};
    for (auto [gid, kind] : cases) EXPECT_EQ(data_->spriteTypeByGid.at(gid), kind) << gid;
    EXPECT_EQ(data_->spriteTypeByGid.count(18), 0u);   // unknown GIDs read as kSpNone
}

TEST_F(DataStubStoreTest, SoundSwitchGatesEffects) {
    int events = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener("MSG_PLAY_SOUND", [&](engine::EventCustom*) { ++events; });
    data_->playSound("Coin");
    data_->setPlaySound(false);
    data_->playSound("Coin");
    // A name longer than any real one travels whole.
    data_->setPlaySound(true);
    std::string got;
    // Added after the two "Coin" calls, so got can hold nothing but the long name. The first
    // listener hears that name too.
    auto* longListener = dispatcher->addCustomEventListener("MSG_PLAY_SOUND", [&](engine::EventCustom* e) {
        got = *static_cast<std::string*>(e->getUserData());
    });
    const std::string longName(64, 'n');
    data_->playSound(longName);
    dispatcher->removeEventListener(listener);
    dispatcher->removeEventListener(longListener);
    // Three sounds were asked for and the second fell while the switch was off, which leaves two
    // events.
    EXPECT_EQ(events, 2);
    EXPECT_EQ(got, longName);
}

TEST_F(DataStubStoreTest, MusicSwitchOffLeavesMusicStateAlone) {
    data_->setPlayMusic(false);
    data_->playMusic("music_1");
    // An id of -1 stands for no music started. With the switch off, playMusic must leave both the
    // id and the name as they were.
    EXPECT_EQ(data_->musicAudioId, -1);
    EXPECT_TRUE(data_->currentMusicName.empty());
    data_->musicStop();   // nothing started: nothing happens
    EXPECT_EQ(data_->musicAudioId, -1);
}

}  // namespace

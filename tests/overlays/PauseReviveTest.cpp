// Pausing and resuming play, the death overlays and the revive after a
// watched reward video, on a hero in a running scene.
#include "OverlayTestKit.h"
#include "actors/Player.h"
#include "app/StageScene.h"
#include "data/GameTuning.h"
#include "play/ReviveLayer.h"
#include "world/LevelLists.h"

namespace overlaytest {
namespace {

// Most deaths here start with letDying and are followed through the overlay under tag 1: the
// revive offer when a video is ready, the result screen when none is.
class PauseReviveTest : public OverlayTest {
protected:
    // A hero in the scene, reachable through the data object as in play.
    Player* addHero() {
        RefPtr<Player> p = Player::create();
        EXPECT_TRUE(p);
        // ASSERT_TRUE needs a void function, so a failed create is reported by the EXPECT above
        // and passed on as null for the caller to assert on.
        if (!p) return nullptr;
        p->setPosition(300, 200);
        // Differs from the start position, so a revive that puts the hero at (260, 180) can be
        // told from one that leaves it at (300, 200).
        p->safePosition = Vec2f(260, 180);
        // The scene keeps the hero alive once the local RefPtr is gone; the returned raw pointer
        // holds no reference of its own.
        scene->addChild(p.get());
        LevelLists::get().player = p.get();
        return p.get();
    }
};

TEST_F(PauseReviveTest, PauseWithAndWithoutSound) {
    struct Case { bool withSound; std::vector<std::string> sounds; };
    for (const Case& c : {Case{true, {"Pause On"}}, Case{false, {}}}) {
        // The first round leaves play paused; starting unpaused lets the second prove that a
        // silent pause also takes effect.
        data->paused = false;
        data->playMusic("music_1");
        takeNotes();
        data->gamePause(c.withSound);
        EXPECT_TRUE(data->paused);
        EXPECT_EQ(takeSounds(), c.sounds) << c.withSound;
        EXPECT_TRUE(contains(takeNotes(), "music:stop")) << c.withSound;
        EXPECT_TRUE(data->currentMusicName.empty());
    }
}

TEST_F(PauseReviveTest, ShowStagePausesSilentlyUnderTagOne) {
    data->playMusic("music_2");
    takeSounds();
    data->showStage(kStageFailed);
    EXPECT_TRUE(data->paused);
    EXPECT_FALSE(contains(sounds, "Pause On"));
    // A dynamic_cast of null is null, so the assertion below catches both a missing overlay and
    // one of another type.
    auto* stage = dynamic_cast<StageScene*>(deathOverlay());
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stageType, kStageFailed);
    EXPECT_TRUE(data->currentMusicName.empty());
}

TEST_F(PauseReviveTest, ResumePlaysPauseOffAndTheThemeTrack) {
    struct Case { int level; bool musicOn; std::string music; };
    // The track follows the level's theme, not its number: level 13 expects music_3.
    const Case cases[] = {
        {13, true, "music:music_3"},
        {5, true, "music:music_5"},
        {1, true, "music:music_1"},
        {13, false, ""},
    };
    for (const Case& c : cases) {
        data->setCurrentLevelNum(c.level);
        data->setPlayMusic(c.musicOn);
        data->gamePause(false);
        takeSounds();
        // Drops the notes of the pause, which include its music:stop; what is read after
        // gameResume comes from the resume alone.
        takeNotes();
        data->gameResume();
        EXPECT_FALSE(data->paused);
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"Pause Off"}) << c.level;
        const auto music = withPrefix(takeNotes(), "music:");
        if (c.music.empty()) {
            EXPECT_TRUE(music.empty()) << c.level;
            EXPECT_TRUE(data->currentMusicName.empty());
        } else {
            // Comparing the whole list also rules out a second start of the track.
            EXPECT_EQ(music, std::vector<std::string>{c.music}) << c.level;
        }
    }
}

TEST_F(PauseReviveTest, DeathWithoutVideoGoesToTheDeathsResultScreen) {
    for (StageType type : {kStageFailed, kStageTimeUp}) {
        Player* hero = addHero();
        ASSERT_NE(hero, nullptr);
        ads->videoReady = false;
        hero->letDying(type);
        // 36 frames, enough to pass the half second between a death and its result.
        runSeconds(0.6);
        auto* stage = dynamic_cast<StageScene*>(deathOverlay());
        ASSERT_NE(stage, nullptr) << type;
        EXPECT_EQ(stage->stageType, type);
        EXPECT_TRUE(data->paused);
        // Both must go before the next round: deathOverlay() looks up tag 1 and could otherwise
        // find this round's screen.
        stage->removeFromParent();
        hero->removeFromParent();
    }
}

TEST_F(PauseReviveTest, DesktopKitHasNoVideoBeforeItsServicesStartAndSaysSo) {
    AdsKit::reset();   // back to the kit of this build
    takeNotes();
    EXPECT_FALSE(data->ifRewardVideoReady());
    EXPECT_EQ(takeNotes(), std::vector<std::string>{"ad:getRewardedVideoStatus:video=0"});
}

TEST_F(PauseReviveTest, RewardVideoSwitchedOffIsNeverReady) {
    ads->videoReady = true;
    EXPECT_TRUE(data->ifRewardVideoReady());
    data->rewardVideoOff = true;
    // The call above has already recorded a status request. With the list cleared, an empty one
    // afterwards proves that the switch is checked before the network is asked.
    ads->calls.clear();
    EXPECT_FALSE(data->ifRewardVideoReady());
    EXPECT_TRUE(ads->calls.empty());
}

TEST_F(PauseReviveTest, VideoWatchedDuringTheOfferRevivesAndResumes) {
    Player* hero = addHero();
    ASSERT_NE(hero, nullptr);
    data->setCurrentLevelNum(7);
    ads->videoReady = true;
    hero->letDying(kStageFailed);
    runSeconds(0.6);
    ASSERT_NE(dynamic_cast<ReviveLayer*>(deathOverlay()), nullptr);
    // A value for the revive to replace: afterwards the clock must stand at hurryTime - 1.
    data->timeLeft = 4;
    takeSounds();
    takeNotes();

    data->showRewardVideo();
    EXPECT_TRUE(contains(ads->calls, "video:video"));
    ads->notifyVideoFinished("video");

    EXPECT_EQ(deathOverlay(), nullptr);
    EXPECT_FALSE(hero->isDying);
    EXPECT_FALSE(data->paused);
    EXPECT_EQ(hero->getPosition(), Vec2f(260, 180));
    EXPECT_EQ(data->timeLeft, GameTuning::get().hurryTime - 1);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Pause Off"});
    EXPECT_TRUE(contains(takeNotes(), "music:music_2"));
    // 600 frames, longer than the countdown, which the next test sees run out within 9.7 seconds
    // of the death.
    runSeconds(10);   // the countdown is gone with its overlay: no failed screen follows
    EXPECT_EQ(deathOverlay(), nullptr);
}

TEST_F(PauseReviveTest, VideoWatchedAfterTheCountdownRemovesTheFailedScreen) {
    Player* hero = addHero();
    ASSERT_NE(hero, nullptr);
    ads->videoReady = true;
    hero->letDying(kStageFailed);
    // 0.6 seconds bring up the offer and 9.1 more let its countdown run out, 582 frames in all; by
    // then the result screen stands under tag 1 in its place.
    runSeconds(0.6 + 9.1);
    ASSERT_NE(dynamic_cast<StageScene*>(deathOverlay()), nullptr);
    data->revivePlayer();
    EXPECT_EQ(deathOverlay(), nullptr);
    EXPECT_FALSE(hero->isDying);
    EXPECT_FALSE(data->paused);
}

TEST_F(PauseReviveTest, VideoEndingWhileTheHeroLivesChangesNothing) {
    Player* hero = addHero();
    ASSERT_NE(hero, nullptr);
    data->showStage(kStageFailed);   // an overlay under tag 1 that must stay
    // Away from the safe position, so an unwanted move to (260, 180) would show.
    hero->setPosition(500, 300);
    takeSounds();
    takeNotes();
    // The hero was never sent dying, so this call must leave the overlay, the pause, the position
    // and the music as they are.
    data->revivePlayer();
    EXPECT_NE(deathOverlay(), nullptr);
    EXPECT_TRUE(data->paused);
    EXPECT_EQ(hero->getPosition(), Vec2f(500, 300));
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(withPrefix(takeNotes(), "music:").empty());

    LevelLists::get().player = nullptr;   // no play scene at all
    data->revivePlayer();
    EXPECT_NE(deathOverlay(), nullptr);
}

TEST_F(PauseReviveTest, OnlyTheRewardZoneRevives) {
    Player* hero = addHero();
    ASSERT_NE(hero, nullptr);
    ads->videoReady = true;
    hero->letDying(kStageFailed);
    runSeconds(0.6);
    data->showRewardVideo();
    // Goes to the same listener as the reward zone's event, but only the zone named video may
    // revive: the hero stays dying and the offer stays up.
    ads->notifyVideoFinished("some_other_zone");
    EXPECT_TRUE(hero->isDying);
    EXPECT_NE(dynamic_cast<ReviveLayer*>(deathOverlay()), nullptr);
}

}  // namespace
}  // namespace overlaytest

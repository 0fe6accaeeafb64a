// The overlays over a real play scene: the tutorial of level 1 until it is
// completed, the HUD's pause picture, and a death without a video.
#include "../play/PlayTestKit.h"
#include "app/GameApplication.h"
#include "app/StageScene.h"
#include "kit/Taps.h"
#include "play/HudLayer.h"
#include "play/PauseLayer.h"
#include "play/ReviveLayer.h"
#include "play/TutorialLayer.h"
#include "services/AdsKit.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"

namespace {

using namespace playtest;

class PlayFlowTest : public PlayTest, public testkit::Taps {
public:
    // The moments of play that the input tests bring the level to.
    enum class Moment { Playing, HeroDying, FailedScreen, PauseMenu, GoalReached, ReviveCountdown };

protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (!std::filesystem::exists(contentDir() + "/node/PauseNode.csb"))
            GTEST_SKIP() << "the content is not built";
        AdsKit::reset();   // the desktop kit, its services not started: no video
        // As the application wires it at launch.
        HudLayer::setPauseLayerFactory([] { return RefPtr<Node>(PauseLayer::create()); });
        writeLevel(1, flatLevel(60));
        writeLevel(4, flatLevel(60));
    }
    void TearDown() override {
        HudLayer::setPauseLayerFactory(nullptr);
        PlayTest::TearDown();
    }

    TutorialLayer* tutorialOf() const {
        if (!game) return nullptr;
        for (const auto& child : game->getChildren())
            if (auto* t = dynamic_cast<TutorialLayer*>(child.get())) return t;
        return nullptr;
    }
    template <class T>
    T* overlay() const {
        for (const auto& child : Director::getInstance()->getRunningScene()->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) return t;
        return nullptr;
    }
    Vec2f onScreen(Vec2f hudPoint) const { return game->getHud()->convertToWorldSpace(hudPoint); }
    Vec2f pausePicture() const {
        const HudControls& c = game->getHud()->getControls();
        return onScreen(c.pauseOrigin + Vec2f(c.pauseRect.getMidX(), c.pauseRect.getMidY()));
    }
    int queuedBullets() const {
        int n = 0;
        for (const auto& sp : LevelLists::get().spInfos) n += sp->kind == kSpBullet ? 1 : 0;
        return n;
    }
    void bringTo(Moment m) {
        switch (m) {
            case Moment::Playing:
                break;
            case Moment::HeroDying:   // the half second before the result
                hero->letDying(kStageFailed);
                runFrames(5);
                break;
            case Moment::FailedScreen:
                hero->letDying(kStageFailed);
                runFrames(40);
                break;
            case Moment::PauseMenu:
                tapAt(pausePicture());
                break;
            case Moment::GoalReached:   // the gate sound plays before the result
                hero->setPosition(game->goalPos + Vec2f(10, 0));
                runFrames(10);
                break;
            case Moment::ReviveCountdown:   // as a death with a video ready puts it up
                hero->isDying = true;
                data->showRevive();
                runFrames(9 * 60 - 30);
                break;
        }
    }
    // A flat level with its goal at column 30.
    void writeGoalLevel(int level) {
        TextMap m = flatLevel(60);
        m.items[m.items.size() - 2][30] = 'E';
        writeLevel(level, m);
    }
};

TEST_F(PlayFlowTest, TutorialOnLevelOneUntilCompleted) {
    ASSERT_NE(startLevel(1), nullptr);
    TutorialLayer* tutorial = tutorialOf();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->margin, 80);
    EXPECT_TRUE(tutorial->step1Shown);   // the scene ran at once, so its enter transition is over
    EXPECT_TRUE(data->paused);
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "Pause On") != sounds.end());
    RefPtr<TutorialLayer> keep(tutorial);

    // The HUD's control keys move the tutorial on, one step per settled caption.
    runFrames(12);
    pressKey(KeyCode::Right);
    EXPECT_TRUE(tutorial->step2Shown);
    runFrames(40);
    pressKey(KeyCode::Space);
    EXPECT_TRUE(tutorial->step3Shown);
    runFrames(40);
    sounds.clear();
    tapAt({600, 400});
    EXPECT_EQ(tutorial->getParent(), nullptr);
    EXPECT_FALSE(data->paused);
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("tutorial_showed"));
    EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), "Pause Off") != sounds.end());

    // Level 1 again: no tutorial, the level runs at once.
    ASSERT_NE(startLevel(1), nullptr);
    EXPECT_EQ(tutorialOf(), nullptr);
    EXPECT_FALSE(data->paused);
}

TEST_F(PlayFlowTest, NoTutorialOnOtherLevels) {
    ASSERT_NE(startLevel(4), nullptr);
    EXPECT_EQ(tutorialOf(), nullptr);
    EXPECT_FALSE(data->paused);
}

TEST_F(PlayFlowTest, PausePictureOpensThePauseOverlayAndResumeContinues) {
    ASSERT_NE(startLevel(4), nullptr);
    runFrames(30);
    const HudControls& c = game->getHud()->getControls();
    const Vec2f pauseAt = c.pauseOrigin + Vec2f(c.pauseRect.getMidX(), c.pauseRect.getMidY());
    const Vec2f onScreen = game->getHud()->convertToWorldSpace(pauseAt);
    sounds.clear();
    tapAt(onScreen);
    PauseLayer* pause = overlay<PauseLayer>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), 100000);
    EXPECT_TRUE(data->paused);
    EXPECT_EQ(sounds, std::vector<std::string>{"Pause On"});
    const int clock = data->timeLeft;
    runFrames(180);   // the level stands still behind the overlay
    EXPECT_EQ(data->timeLeft, clock);

    Node* resume = pause->findDescendantByName("resumeBtn");
    ASSERT_NE(resume, nullptr);
    tapAt(resume->convertToWorldSpace(Vec2f(resume->getContentSize().width / 2, resume->getContentSize().height / 2)));
    EXPECT_EQ(overlay<PauseLayer>(), nullptr);
    EXPECT_FALSE(data->paused);
    runFrames(61);
    EXPECT_EQ(data->timeLeft, clock - 1);
}

TEST_F(PlayFlowTest, DeathWithoutVideoShowsTheFailedScreenOverThePlay) {
    ASSERT_NE(startLevel(4), nullptr);
    runFrames(10);
    takeNotes();
    hero->letDying(kStageFailed);
    runFrames(40);
    auto* stage = overlay<StageScene>();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stageType, kStageFailed);
    EXPECT_EQ(stage->getTag(), 1);
    EXPECT_NE(GameScene::inScene(Director::getInstance()->getRunningScene()), nullptr);   // still beneath
    const auto notes = takeNotes();
    EXPECT_TRUE(hasNote(notes, "ad:getRewardedVideoStatus:video=0"));
    EXPECT_TRUE(hasNote(notes, "event:Level|Failed|4"));
    EXPECT_TRUE(hasNote(notes, "ad:cacheInterstitial:level_complete"));
}

// A window that loses the focus stops the level under the pause menu: the
// player comes back to the menu, and Escape (its resume) goes on playing.
TEST_F(PlayFlowTest, LeavingTheWindowPausesUnderThePauseMenu) {
    ASSERT_NE(startLevel(4), nullptr);
    runFrames(10);
    GameApplication app("", nullptr);
    app.didEnterBackground();
    EXPECT_TRUE(data->paused);
    EXPECT_NE(overlay<PauseLayer>(), nullptr);
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    app.willEnterForeground();
    const int clock = data->timeLeft;
    runFrames(120);
    EXPECT_EQ(data->timeLeft, clock) << "back from the background, play still waits";
    app.didEnterBackground();   // a second loss adds no second menu
    app.willEnterForeground();
    int menus = 0;
    for (const auto& child : Director::getInstance()->getRunningScene()->getChildren())
        menus += dynamic_cast<PauseLayer*>(child.get()) ? 1 : 0;
    EXPECT_EQ(menus, 1);
    pressKey(KeyCode::Escape);
    EXPECT_EQ(overlay<PauseLayer>(), nullptr);
    EXPECT_FALSE(data->paused);
}

// The level track waits where it was while the window is away and plays on
// from there at Resume; a pause the player asks for starts it over at Resume.
TEST_F(PlayFlowTest, LeavingTheWindowKeepsTheMusicWhereItPaused) {
    ASSERT_NE(startLevel(4), nullptr);
    runFrames(10);
    const std::string levelTrack = "music:music_" + std::to_string(DataStub::themeOfLevel(4));
    GameApplication app("", nullptr);
    for (bool leaveTheWindow : {true, false}) {
        const int track = data->musicAudioId;
        ASSERT_TRUE(AudioEngine::isPlaying(track));
        takeNotes();
        if (leaveTheWindow) {
            app.didEnterBackground();
            app.willEnterForeground();
        } else {
            pressKey(KeyCode::Escape);
        }
        runFrames(30);
        ASSERT_NE(overlay<PauseLayer>(), nullptr);
        pressKey(KeyCode::Escape);   // Resume
        ASSERT_EQ(overlay<PauseLayer>(), nullptr);
        const auto notes = takeNotes();
        const std::string how = leaveTheWindow ? "window left" : "pause key";
        EXPECT_EQ(hasNote(notes, "music:pause"), leaveTheWindow) << how;
        EXPECT_EQ(hasNote(notes, "music:resume"), leaveTheWindow) << how;
        EXPECT_EQ(hasNote(notes, "music:stop"), !leaveTheWindow) << how;
        EXPECT_EQ(hasNote(notes, levelTrack), !leaveTheWindow) << how;
        EXPECT_EQ(data->musicAudioId == track, leaveTheWindow) << how;
        EXPECT_TRUE(AudioEngine::isPlaying(data->musicAudioId)) << how;
        runFrames(10);
    }
}

// Keys reach the overlay on top, never the play below: fire does not shoot
// behind the failed screen, and Escape there is its levels button.
TEST_F(PlayFlowTest, KeysBehindTheFailedScreenStayThere) {
    ASSERT_NE(startLevel(4), nullptr);
    runFrames(10);
    hero->letDying(kStageFailed);
    runFrames(40);
    ASSERT_NE(overlay<StageScene>(), nullptr);
    data->initBulletNum();
    const int bullets = data->bulletNum;
    pressKey(KeyCode::K);
    pressKey(KeyCode::Escape);
    data->initBulletNum();
    EXPECT_EQ(data->bulletNum, bullets);
    EXPECT_EQ(overlay<PauseLayer>(), nullptr);
    EXPECT_TRUE(hasNote(takeNotes(), "scene:LevelSelectScene"));
}

// --- input under overlays --------------------------------------------------------

struct InputCase {
    const char* name;
    PlayFlowTest::Moment moment;
    bool live;
};

// The fire key and the fire button shoot, the move keys steer and the pause
// key opens the pause menu only while play is live; under an overlay, or in
// the moments between the goal or a death and its result, they do nothing
// to play, and a pause that could not lead back to play is not offered.
TEST_F(PlayFlowTest, ControlsReachPlayOnlyWhileItIsLive) {
    using M = Moment;
    const InputCase cases[] = {
        {"Playing", M::Playing, true},          {"HeroDying", M::HeroDying, false},
        {"FailedScreen", M::FailedScreen, false}, {"PauseMenu", M::PauseMenu, false},
        {"GoalReached", M::GoalReached, false},
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeSound("Reach Gate", 2.0);
        writeGoalLevel(4);
        ASSERT_NE(startLevel(4), nullptr);
        data->setBulletNum(5);
        runFrames(10);
        bringTo(c.moment);
        const bool pausedBefore = data->paused;
        const size_t overlaysBefore = Director::getInstance()->getRunningScene()->getChildrenCount();

        EventDispatcher* input = Director::getInstance()->getEventDispatcher();
        pressKey(KeyCode::K);
        tapAt(onScreen(data->fireBtnPos));
        input->handleKeyPressed(KeyCode::Right);
        const bool steered = data->rightHeld;
        input->handleKeyReleased(KeyCode::Right);
        data->initBulletNum();
        EXPECT_EQ(data->bulletNum, c.live ? 3 : 5);
        EXPECT_EQ(queuedBullets(), c.live ? 2 : 0);
        EXPECT_EQ(steered, c.live);
        EXPECT_FALSE(data->rightHeld) << "a release always reaches the controls";

        // With an overlay up, Escape is the overlay's own way back.
        if (overlaysBefore > 1) continue;
        pressKey(KeyCode::Escape);
        if (c.live) {
            EXPECT_NE(overlay<PauseLayer>(), nullptr);
            continue;
        }
        EXPECT_EQ(data->paused, pausedBefore);
        EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildrenCount(), overlaysBefore)
            << "no pause menu over it";
    }
}

// A result, revive or completion step that was under way when its level left
// the screen (a retry or the level selection fading in) does nothing: no
// overlay lands on the next screen, and nothing replaces it later.
TEST_F(PlayFlowTest, APendingResultOrCompletionDoesNothingOnceItsLevelHasGone) {
    using M = Moment;
    const InputCase cases[] = {
        {"Death", M::HeroDying, false},
        {"ReviveCountdown", M::ReviveCountdown, false},
        {"Goal", M::GoalReached, false},
        {"LastLevelsGoal", M::GoalReached, true},   // the last level ends in the ending scene
    };
    for (const InputCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writeSound("Reach Gate", 0.5);
        const int level = c.live ? 70 : 4;
        writeGoalLevel(level);
        ASSERT_NE(startLevel(level), nullptr);
        runFrames(10);
        bringTo(c.moment);
        ASSERT_EQ(overlay<StageScene>(), nullptr);
        takeNotes();
        RefPtr<Scene> next = Scene::create();
        Director::getInstance()->replaceScene(next.get());
        runFrames(150);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), next.get());
        EXPECT_EQ(next->getChildrenCount(), 0u) << "nothing was put over the next screen";
        EXPECT_FALSE(hasNote(takeNotes(), "scene:ConScene"));
    }
}

}  // namespace

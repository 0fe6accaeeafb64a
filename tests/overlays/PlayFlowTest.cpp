// The overlays over a real play scene: the tutorial of level 1 until it is
// completed, the HUD's pause picture, and a death without a video.
#include "../play/PlayTestKit.h"
#include "app/GameApplication.h"
#include "app/StageScene.h"
#include "play/HudLayer.h"
#include "play/PauseLayer.h"
#include "play/TutorialLayer.h"
#include "services/AdsKit.h"

namespace {

using namespace playtest;

class PlayFlowTest : public PlayTest {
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
    void tapAt(Vec2f p) {
        Director::getInstance()->getEventDispatcher()->handleTouchBegan(touchId, p);
        Director::getInstance()->getEventDispatcher()->handleTouchEnded(touchId, p);
        ++touchId;
    }
    void pressKey(KeyCode k) {
        Director::getInstance()->getEventDispatcher()->handleKeyPressed(k);
        Director::getInstance()->getEventDispatcher()->handleKeyReleased(k);
    }
    int touchId = 1;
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

}  // namespace

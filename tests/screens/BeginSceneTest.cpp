// The title: its scene, the start button, the back key, the one-time preload
// of the effects, the title track and the two switches.
#include "ScreensTestKit.h"

#include "app/BeginScene.h"
#include "app/ConScene.h"
#include "app/LevelSelectScene.h"
#include "app/PreScene.h"
#include "data/Constants.h"
#include "engine/LayerColor.h"
#include "kit/TestKit.h"
#include "play/GameScene.h"
#include "play/TipLayer.h"

namespace screenstest {
namespace {

// Puts the title, or a screen reached from it, on a running director with start, feeds it taps and
// keys, lets frames pass with runFrames or settle, and then checks what came of it. Results are
// read from the trace notes, the sounds, the audio's played and preloaded lists, and the switches
// in the store. A takeNotes or takeSounds whose result is dropped clears what the opening logged,
// so that the next reading covers the tested action alone; audio->played keeps growing through a
// test. title() searches anew at every call and gives null once another screen is up, so it is
// asked again after a scene change.
class BeginSceneTest : public ScreensTest {
protected:
    BeginScene* title() { return screen<BeginScene>(); }
};

TEST_F(BeginSceneTest, SceneHoldsTheDemoLevelTheDimmerAndTheTitleInOrder) {
    start(BeginScene::createScene());
    BeginScene* t = screenOverTheDemoLevel<BeginScene>();
    ASSERT_NE(t, nullptr);
    for (Node* n : {t->startBtn, t->soundBtn, t->musicBtn, t->musicDisableSp, t->soundDisableSp}) EXPECT_NE(n, nullptr);
    EXPECT_STREQ(t->traceName(), "BeginScene");
    EXPECT_TRUE(contains(takeNotes(), "screen:BeginScene"));
}

TEST_F(BeginSceneTest, StartButtonBreathesAndOpensTheLevelSelection) {
    start(BeginScene::createScene());
    BeginScene* t = title();
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->startBtn->getNumberOfRunningActions(), 0u);
    runFrames(60);   // half way up the 2-second breath
    EXPECT_GT(t->startBtn->getScaleX(), 1.01f);
    // Without these two, entries from the opening would mix into the exact comparison of sounds
    // after the tap.
    takeNotes();
    takeSounds();
    tap(t->startBtn);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Button"});
    // The change is noted during the tap, but the new screen can be looked up only after settle
    // has let it finish.
    EXPECT_TRUE(contains(takeNotes(), "scene:LevelSelectScene"));
    settle();
    EXPECT_NE(screen<LevelSelectScene>(), nullptr);
    EXPECT_EQ(screen<BeginScene>(), nullptr);
}

TEST_F(BeginSceneTest, TouchesBesideTheButtonsStopAtTheTitle) {
    start(BeginScene::createScene());
    // A listener on the demo level below stands for anything that would react.
    int seen = 0;
    // The listener sits on the demo level's node with scene graph priority, so the title drawn
    // above gets the touch first. The count rises at touch began, and zero therefore means that
    // the touch never got down here.
    RefPtr<EventListenerTouchOneByOne> below = EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&seen](Touch*, void*) { ++seen; return true; };
    events()->addEventListenerWithSceneGraphPriority(below.get(), screen<GameScene>());
    takeNotes();
    tapAt(Vec2f(100, 100));
    tapAt(Vec2f(1000, 600));
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(notesStartingWith(takeNotes(), "scene:").empty());
}

// The back key asks before it leaves the application, and only on the title.
TEST_F(BeginSceneTest, BackKeyOnTheTitleAsksBeforeQuitting) {
    start(BeginScene::createScene());
    runFrames(5);
    // Looks through the title's direct children and gives the last tip found, or null. It is
    // called again after every key because the tip comes and goes; a kept pointer could dangle.
    auto tipOnTitle = [this] {
        TipLayer* tip = nullptr;
        for (const auto& child : title()->getChildren())
            if (auto* t = dynamic_cast<TipLayer*>(child.get())) tip = t;
        return tip;
    };
    for (KeyCode key : {KeyCode::Backspace, KeyCode::Down}) pressKey(key);
    EXPECT_EQ(tipOnTitle(), nullptr);
    pressKey(KeyCode::Escape);
    ASSERT_NE(tipOnTitle(), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    // Escape again is "stay": the question goes, the title stays.
    pressKey(KeyCode::Escape);
    EXPECT_EQ(tipOnTitle(), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEnded());
    // Escape, then Enter on the focused "Yes".
    pressKey(KeyCode::Escape);
    pressKey(KeyCode::Enter);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

// Elsewhere Escape is the screen's way back; the intro has none.
TEST_F(BeginSceneTest, BackKeyGoesBackOffTheTitle) {
    // scenes is the whole list of "scene:" notes Escape may cause, in order, so an empty list
    // means that the key changes no scene.
    struct Case {
        const char* name;
        RefPtr<Scene> (*make)();
        std::vector<std::string> scenes;
    };
    const Case cases[] = {
        {"selection", [] { return LevelSelectScene::createScene(); }, {"scene:BeginScene"}},
        {"intro", [] { return PreScene::createScene(2); }, {}},
        {"ending", [] { return ConScene::createScene(); }, {"scene:LevelSelectScene"}},
    };
    for (const Case& c : cases) {
        // The cases share one director, so it is reset to keep a scene or an ended state from
        // reaching the next case.
        Director::getInstance()->resetForTests();
        start(c.make());
        runFrames(5);
        takeNotes();
        pressKey(KeyCode::Escape);
        EXPECT_FALSE(Director::getInstance()->isEnded()) << c.name;
        EXPECT_EQ(notesStartingWith(takeNotes(), "scene:"), c.scenes) << c.name;
    }
}

TEST_F(BeginSceneTest, EffectsArePreloadedOnceARunInTableOrder) {
    start(BeginScene::createScene());
    // Comparing whole lists checks order and number together: a second preload that appended to
    // the list would fail the same comparison after the return to the title.
    std::vector<std::string> expected(kSoundNames.begin(), kSoundNames.end());
    EXPECT_EQ(audio->preloaded, expected);
    EXPECT_TRUE(data->soundsPreloaded);

    // Title -> selection -> title again.
    tap(title()->startBtn);
    settle();
    LevelSelectScene* select = screen<LevelSelectScene>();
    ASSERT_NE(select, nullptr);
    tap(select->getReturnButton());
    settle();
    ASSERT_NE(title(), nullptr);
    EXPECT_EQ(audio->preloaded, expected);
}

TEST_F(BeginSceneTest, TitleTrackStartsOnceOverTwoVisits) {
    start(BeginScene::createScene());
    EXPECT_EQ(data->currentMusicName, "music_1");
    tap(title()->startBtn);
    settle();
    tap(screen<LevelSelectScene>()->getReturnButton());
    settle();
    ASSERT_NE(title(), nullptr);
    // No notes were taken earlier in this test, so this count spans both visits.
    EXPECT_EQ(count(takeNotes(), "music:music_1"), 1);
    EXPECT_EQ(count(audio->played, "music_1.mp3"), 1);
    EXPECT_EQ(data->currentMusicName, "music_1");
}

TEST_F(BeginSceneTest, TheTitleReplacesAnotherTrack) {
    // Must come before start, so that the title finds another track already current when it opens.
    data->playMusic("music_3");
    start(BeginScene::createScene());
    EXPECT_EQ(data->currentMusicName, "music_1");
    EXPECT_EQ(count(audio->played, "music_1.mp3"), 1);
}

TEST_F(BeginSceneTest, MusicSwitchStopsAndRestartsTheTitleTrack) {
    start(BeginScene::createScene());
    BeginScene* t = title();
    EXPECT_FALSE(t->musicDisableSp->isVisible());
    takeNotes();

    tap(t->musicBtn);
    EXPECT_TRUE(t->musicDisableSp->isVisible());
    // The default passed is the opposite of the value expected, so a key that was never written
    // fails the check too.
    EXPECT_FALSE(store()->getBoolForKey("play_music", true));
    EXPECT_EQ(data->currentMusicName, "");
    EXPECT_TRUE(contains(takeNotes(), "music:stop"));

    tap(t->musicBtn);
    EXPECT_FALSE(t->musicDisableSp->isVisible());
    EXPECT_TRUE(store()->getBoolForKey("play_music", false));
    EXPECT_EQ(data->currentMusicName, "music_1");
    // One play comes from opening the title and one from the second tap.
    EXPECT_EQ(count(audio->played, "music_1.mp3"), 2);   // from its beginning again
}

TEST_F(BeginSceneTest, SoundSwitchIsWrittenAtOnceAndSurvivesARestart) {
    start(BeginScene::createScene());
    EXPECT_FALSE(title()->soundDisableSp->isVisible());
    takeSounds();
    tap(title()->soundBtn);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Button"});   // the tap itself still sounds
    EXPECT_TRUE(title()->soundDisableSp->isVisible());
    EXPECT_FALSE(store()->getBoolForKey("play_sound", true));

    // A new run reads the switch back.
    Director::getInstance()->resetForTests();
    // Data is rebuilt from the store before the new title is created, so the sprite checked below
    // can only reflect what the first tap wrote.
    data = testkit::freshData();
    start(BeginScene::createScene());
    EXPECT_TRUE(title()->soundDisableSp->isVisible());
    // The click follows the switch as it stood before the tap: turning sound off is heard, turning
    // it on is not.
    tap(title()->soundBtn);
    EXPECT_TRUE(takeSounds().empty());   // off when tapped
    EXPECT_FALSE(title()->soundDisableSp->isVisible());
    EXPECT_TRUE(store()->getBoolForKey("play_sound", false));
}

TEST_F(BeginSceneTest, MusicOffAtLaunchLeavesTheTitleSilent) {
    // Set before the scene exists, so this tests the title's opening with music off, not a switch
    // tapped later.
    data->setPlayMusic(false);
    start(BeginScene::createScene());
    EXPECT_TRUE(title()->musicDisableSp->isVisible());
    EXPECT_EQ(count(audio->played, "music_1.mp3"), 0);
    EXPECT_EQ(data->currentMusicName, "");
}

}  // namespace
}  // namespace screenstest

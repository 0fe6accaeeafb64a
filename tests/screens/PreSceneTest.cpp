// The level intro: its two forms, the lives guard, the music, and the play
// scene two seconds later.
#include "ScreensTestKit.h"

#include "app/LevelSelectScene.h"
#include "app/PreScene.h"
#include "engine/LayerColor.h"
#include "engine/ui/Text.h"
#include "play/GameScene.h"

namespace screenstest {
namespace {

// Drives the level intro through the director, a fixed number of steps at a time, and judges it by
// the running scene's children, the player data and the trace notes. An intro for a chosen level
// is built with createScene and run by start, which already spends one step. The retry takes its
// level from data and replaces a scene that is already running, so all its steps are still to
// come. Where older notes could match a check, takeNotes empties them first.
class PreSceneTest : public ScreensTest {};

TEST_F(PreSceneTest, ChosenLevelIntroHasTheOpaqueBackdropAndTheNumber) {
    start(PreScene::createScene(13));
    const auto& children = running()->getChildren();
    ASSERT_EQ(children.size(), 2u);
    auto* backdrop = dynamic_cast<LayerColor*>(children[0].get());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getColor(), (Color3B{25, 25, 25}));
    EXPECT_EQ(backdrop->getOpacity(), 255);
    auto* intro = dynamic_cast<PreScene*>(children[1].get());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->levelNum, 13);
    ASSERT_NE(intro->levelTxt, nullptr);
    EXPECT_NE(intro->lifeTxt, nullptr);
    EXPECT_EQ(intro->levelTxt->getString(), "13");
    EXPECT_STREQ(intro->traceName(), "PreScene");
    EXPECT_TRUE(contains(takeNotes(), "screen:PreScene"));
}

// Two seconds on screen, then the play scene of the level.
TEST_F(PreSceneTest, ThePlaySceneOfTheLevelFollowsAfterTwoSeconds) {
    for (int level : {2, 13, 70}) {
        Director::getInstance()->resetForTests();
        start(PreScene::createScene(level));   // its first step is already run
        takeNotes();
        runFrames(118);
        // The prefix catches a change to any scene, not just to the play scene; after 119 steps
        // nothing may have followed yet.
        EXPECT_TRUE(notesStartingWith(takeNotes(), "scene:").empty()) << level;
        EXPECT_NE(screen<PreScene>(), nullptr) << level;
        runFrames(1);   // 120 steps: 2 s
        EXPECT_TRUE(contains(takeNotes(), "scene:GameScene")) << level;
        GameScene* game = screen<GameScene>();
        ASSERT_NE(game, nullptr) << level;
        EXPECT_EQ(game->getLevelNum(), level);
        EXPECT_EQ(data->currentLevelNum, level);
        settle();
        // The same object 70 steps later shows that the intro did not start the level a second
        // time.
        EXPECT_EQ(screen<GameScene>(), game);
    }
}

TEST_F(PreSceneTest, TheRetryIntroHasNoBackdropAndPlaysTheCurrentLevelAgain) {
    data->setCurrentLevelNum(3);
    // The mixed pattern shows a clearing as well as a filling of the flags when it is compared at
    // the end.
    data->levelGemFound = {true, false, true};   // found before the retry: kept
    start(LevelSelectScene::createScene());
    takeNotes();
    PreScene::retryScene();
    EXPECT_TRUE(contains(takeNotes(), "scene:PreScene"));
    settle();
    const auto& children = running()->getChildren();
    ASSERT_EQ(children.size(), 1u);
    auto* intro = dynamic_cast<PreScene*>(children[0].get());
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->levelNum, 3);
    EXPECT_EQ(intro->levelTxt->getString(), "3");
    // settle has used 70 of the intro's 120 steps, so 50 remain.
    runFrames(120 - 70);
    EXPECT_TRUE(contains(takeNotes(), "scene:GameScene"));
    GameScene* game = screen<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getLevelNum(), 3);
    EXPECT_EQ(data->levelGemFound, (std::array<bool, 3>{true, false, true}));
}

// A level never starts without lives; with lives the intro changes nothing.
TEST_F(PreSceneTest, LivesGuard) {
    struct Case {
        int lives;
        int after;
        bool written;
    };
    for (const Case& c : {Case{0, 2, true}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 3, false}}) {
        data->setBloodNum(c.lives);
        // Drops any note from setBloodNum itself; otherwise one life, set as 1 and expected as 1,
        // could look like a write by the intro.
        takeNotes();
        ASSERT_TRUE(PreScene::create()) << c.lives;
        EXPECT_EQ(data->bloodNum, c.after) << c.lives;
        // The fallback of -1 is no expected count, so a missing key fails the check.
        EXPECT_EQ(store()->getIntegerForKey("blood_num", -1), c.after) << c.lives;
        EXPECT_EQ(contains(takeNotes(), "store:blood_num=" + std::to_string(c.after)), c.written) << c.lives;
    }
}

TEST_F(PreSceneTest, EveryIntroStopsTheMusic) {
    data->playMusic("music_1");
    start(PreScene::createScene(2));
    EXPECT_EQ(data->currentMusicName, "");
    EXPECT_TRUE(contains(takeNotes(), "music:stop"));

    // Music has to play again, or the stop made by the first intro would still satisfy the check
    // after the retry.
    data->playMusic("music_1");
    PreScene::retryScene();
    EXPECT_EQ(data->currentMusicName, "");
}

TEST_F(PreSceneTest, ALevelThatCannotBeBuiltLeadsBackToTheSelection) {
    std::filesystem::remove(dir_ / "levels" / "89.pvr.ccz");
    // The shipped content is also on the search paths, so a level 89 there would be found and the
    // failure could not be provoked.
    const bool shipped = std::filesystem::exists(contentDir() + "/levels/89.pvr.ccz");
    if (shipped) GTEST_SKIP() << "the shipped content has a level 89";
    start(PreScene::createScene(89));
    runFrames(120);
    const auto notes = takeNotes();
    EXPECT_FALSE(contains(notes, "scene:GameScene"));
    EXPECT_TRUE(contains(notes, "scene:LevelSelectScene"));
    settle();
    EXPECT_NE(screen<LevelSelectScene>(), nullptr);
}

}  // namespace
}  // namespace screenstest

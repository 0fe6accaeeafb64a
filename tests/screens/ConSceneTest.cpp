// The ending after the last level: its scene, the fanfare, the music, and the
// way on to the level selection.
#include "ScreensTestKit.h"

#include "app/ConScene.h"
#include "app/LevelSelectScene.h"
#include "engine/LayerColor.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "play/GameScene.h"

namespace screenstest {
namespace {

class ConSceneTest : public ScreensTest {};

TEST_F(ConSceneTest, EndingPlaysTheFanfareOverTheOpaqueBackdrop) {
    // A track must be playing beforehand, so that the music:stop note and the empty track name
    // below show the ending stopping it.
    data->playMusic("music_2");
    // Drops the notes made by starting music_2, so that those read later come from the ending.
    takeNotes();
    start(ConScene::createScene());
    const auto& children = running()->getChildren();
    ASSERT_EQ(children.size(), 2u);
    auto* backdrop = dynamic_cast<LayerColor*>(children[0].get());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getOpacity(), 255);
    EXPECT_EQ(backdrop->getColor(), (Color3B{25, 25, 25}));
    auto* ending = dynamic_cast<ConScene*>(children[1].get());
    ASSERT_NE(ending, nullptr);
    EXPECT_STREQ(ending->traceName(), "ConScene");

    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Game Win"});
    const auto notes = takeNotes();
    EXPECT_TRUE(contains(notes, "music:stop"));
    EXPECT_TRUE(contains(notes, "sound:Game Win"));
    EXPECT_TRUE(contains(notes, "screen:ConScene"));
    EXPECT_EQ(data->currentMusicName, "");
    auto* title = dynamic_cast<ui::Text*>(ending->findDescendantByName("titleTxt"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFontName(), "res/fonts/Walibi0615.ttf");
}

TEST_F(ConSceneTest, FanfareIsSilentWithSoundOff) {
    // Must come before start(), since the fanfare plays as the ending opens.
    data->setPlaySound(false);
    start(ConScene::createScene());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(ConSceneTest, LevelsButtonOpensTheLevelSelection) {
    data->setReachLevelNum(70);
    start(ConScene::createScene());
    takeSounds();
    takeNotes();
    tap(screen<ConScene>()->findDescendantByName("levelsBtn"));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Button"});
    EXPECT_TRUE(contains(takeNotes(), "scene:LevelSelectScene"));
    settle();
    LevelSelectScene* s = screen<LevelSelectScene>();
    ASSERT_NE(s, nullptr);
    // Pages count from 0 and hold ten levels each: level 70 is on page (70 - 1) / 10 = 6, the last
    // of seven.
    EXPECT_EQ(s->pageView->getCurrentPageIndex(), 6);
}

// Winning the last level brings the ending, and the ending the selection.
TEST_F(ConSceneTest, TheLastLevelWonLeadsThroughTheEndingToTheSelection) {
    data->setReachLevelNum(70);
    RefPtr<Scene> play = GameScene::createScene(70);
    start(play);
    GameScene* game = screen<GameScene>();
    ASSERT_NE(game, nullptr);
    runFrames(2);
    // Ends the level directly instead of playing it through. As 70 is the last level, the win
    // leads to ConScene and not to a further level.
    game->finish(0, "");
    EXPECT_TRUE(contains(takeNotes(), "scene:ConScene"));
    settle();
    ConScene* ending = screen<ConScene>();
    ASSERT_NE(ending, nullptr);
    // The ending can be found and tapped only after the settle() above has finished the change
    // from the play scene; this tap starts another change, which needs a settle() of its own.
    tap(ending->findDescendantByName("levelsBtn"));
    settle();
    EXPECT_NE(screen<LevelSelectScene>(), nullptr);
}

}  // namespace
}  // namespace screenstest

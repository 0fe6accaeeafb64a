// The play scene's set-up, its transitions and the end of a won level: the
// reached level, the gems, the result overlay or the ending, retry, music.
#include "PlayTestKit.h"

#include "app/ConScene.h"
#include "app/StageScene.h"
#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "engine/armature/Armature.h"
#include "play/HudLayer.h"
#include "world/LevelLists.h"

namespace playtest {
namespace {

// Each test writes a level, starts it with startLevel, places the hero by hand, runs frames and
// then reads the notes and the stored values. takeNotes hands over the notes and empties them, so
// a call whose result is dropped marks where the checked stretch begins.
class GameSceneTest : public PlayTest {
protected:
    // A level whose goal stands at column 6 and whose hero starts at column 2.
    static TextMap levelWithGoal() {
        TextMap m = flatLevel(40);
        // The second row from the end is the one whose floor lies at y 52, one tile up, the same
        // row the hero starts in. A hero at column 2 therefore begins four columns short of the
        // goal and can't win unless a test moves him.
        m.items[m.items.size() - 2][6] = 'F';
        return m;
    }

    // The result overlay the finish put over the running scene, if any.
    StageScene* resultOverlay() const {
        // Gives null when no scene runs, when no child has tag 1, and when that child is of
        // another type, because dynamic_cast turns both a null and a mismatch into null.
        Scene* s = Director::getInstance()->getRunningScene();
        return s ? dynamic_cast<StageScene*>(s->getChildByTag(1)) : nullptr;
    }

    // The default of false makes a gem that was never written look the same as one written false;
    // telling them apart takes the store notes. Gems count from 1 here, while levelGemFound is
    // indexed from 0.
    static bool storedGem(int level, int gem) {
        return UserDefault::getInstance()->getBoolForKey(DataStub::getGemKey(level, gem).c_str(), false);
    }
};

TEST_F(GameSceneTest, SetUpBuildsTheLevelInItsOrderAndPlaces) {
    TextMap m = flatLevel(40);
    // The start mark moves from column 2 to column 7, so the position check below proves that the
    // map was read and not that a fixed start was used.
    m.items[m.items.size() - 2][2] = '.';
    m.items[m.items.size() - 2][7] = '@';
    writeLevel(3, m);
    // Leftover finds from an earlier level, set so that the reset to three false values can be
    // seen.
    data->levelGemFound = {true, true, false};
    ASSERT_TRUE(startLevel(3));
    const auto notes = takeNotes();
    EXPECT_TRUE(hasNote(notes, "screen:GameScene-level-3"));
    EXPECT_EQ(data->levelGemFound, (std::array<bool, 3>{false, false, false}));
    EXPECT_EQ(data->currentLevelNum, 3);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("current_level_num"), 3);

    // The layer is raised by fgHeight and the HUD lowered by the same amount, so the two offsets
    // add up to zero.
    EXPECT_FLOAT_EQ(game->getPositionY(), game->fgHeight);
    EXPECT_EQ(LevelLists::get().tileMapLayer, game->getTileMapLayer());
    EXPECT_EQ(LevelLists::get().player, hero);
    EXPECT_EQ(game->getTileMapLayer()->getParent(), game);
    EXPECT_EQ(game->getTileMapLayer()->getLocalZOrder(), 1);
    EXPECT_EQ(game->getTileMapLayer()->getPosition(), Vec2f(0, 0));
    EXPECT_EQ(hero->getParent(), game);
    EXPECT_EQ(hero->getLocalZOrder(), 3);
    EXPECT_EQ(hero->getAnchorPoint(), Vec2f(0.5f, 0));
    // Column 7 starts at 7 * 52 = 364 and half a tile more gives x 390. With the anchor at the
    // middle of the bottom edge, y 52 puts the feet on top of the lowest row.
    EXPECT_EQ(hero->getPosition(), Vec2f(7 * 52 + 26, 52));
    EXPECT_EQ(hero->safePosition, hero->getPosition());
    EXPECT_EQ(game->getHud()->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(game->getHud()->getPositionY(), -game->fgHeight);
    EXPECT_EQ(game->getHud()->levelNum, 3);
    EXPECT_EQ(game->goalPos, game->getTileMapLayer()->goalPos);

    // The background pictures and the light come first, at z-order 0.
    const auto& children = game->getChildren();
    // The loop below indexes five children, so a shorter list has to end the test here.
    ASSERT_GE(children.size(), 5u);
    const auto far = game->getFarBgSps();
    const auto near = game->getNearBgSps();
    const Node* expected[5] = {far[0], far[1], near[0], near[1], game->getLightSp()};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(children[i].get(), expected[i]) << i;
        EXPECT_EQ(children[i]->getLocalZOrder(), 0) << i;
    }
    EXPECT_EQ(game->getLightSp()->getAnchorPoint(), Vec2f(1, 1));
    EXPECT_EQ(game->lightPos, VisibleRect::rightTop());
    EXPECT_FALSE(game->isFinishing());
    EXPECT_TRUE(game->isLevelRunning());
}

TEST_F(GameSceneTest, CreateSceneStoresTheLevelClampedButPlaysTheLevelAsked) {
    writeLevel(75, flatLevel(30));
    ASSERT_TRUE(startLevel(75));
    // 75 lies above the highest level, 70, so the stored number is cut to 70 while the scene keeps
    // the 75 it was asked for.
    EXPECT_EQ(data->currentLevelNum, 70);
    EXPECT_EQ(game->getLevelNum(), 75);
}

TEST_F(GameSceneTest, ALevelThatCannotBeBuiltGivesNoScene) {
    // levels/89.pvr.ccz does not exist anywhere on the search paths (no shipped level has that number).
    EXPECT_EQ(GameScene::createScene(89), nullptr);
    // The failed build must leave no pointer in the shared lists, since nothing would own the hero
    // or the map it pointed to.
    EXPECT_EQ(LevelLists::get().player, nullptr);
    EXPECT_EQ(LevelLists::get().tileMapLayer, nullptr);
}

struct MusicCase {
    int level;
    const char* track;   // "" for none
};

class LevelMusicTest : public GameSceneTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(LevelMusicTest, EachLevelPlaysTheTrackOfItsTheme) {
    writeLevel(GetParam().level, flatLevel(30));
    ASSERT_TRUE(startLevel(GetParam().level));
    const auto notes = takeNotes();
    int tracks = 0;
    // rfind with position 0 matches only at the start of the note, so the bool adds 1 for a note
    // such as "music:music_1". The count also catches a second track, which hasNote would miss.
    for (const auto& n : notes) tracks += n.rfind("music:music_", 0) == 0;
    // An empty track has the terminating zero as its first character, so it takes the else branch,
    // where no track at all may start.
    if (GetParam().track[0]) {
        EXPECT_TRUE(hasNote(notes, std::string("music:") + GetParam().track));
        EXPECT_EQ(tracks, 1);
    } else {
        EXPECT_EQ(tracks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, LevelMusicTest,
                         ::testing::Values(MusicCase{0, ""}, MusicCase{1, "music_1"}, MusicCase{6, "music_1"},
                                           MusicCase{10, "music_5"}, MusicCase{13, "music_3"}));

TEST_F(GameSceneTest, NoMusicStartsWithTheMusicSwitchOff) {
    writeLevel(4, flatLevel(30));
    data->setPlayMusic(false);
    // Drops the notes made so far; the loop below then sees only what startLevel caused.
    takeNotes();
    ASSERT_TRUE(startLevel(4));
    for (const auto& n : takeNotes()) EXPECT_NE(n.rfind("music:", 0), 0u) << n;
}

TEST_F(GameSceneTest, TheDemoLevelHasNoMusicAndAnEmptyHud) {
    writeLevel(0, flatLevel(30));
    // The layer is created without createScene and put into a plain scene by hand, so the test
    // covers the level itself without the scene set-up around it.
    RefPtr<GameScene> demo = GameScene::create(0);
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->getHud()->getChildrenCount(), 0u);
    RefPtr<Scene> s = Scene::create();
    s->addChild(demo.get());
    Director::getInstance()->runWithScene(s.get());
    runFrames(10);   // it runs like any level
    EXPECT_TRUE(demo->isLevelRunning());
}

TEST_F(GameSceneTest, TheFirstLevelAsksForItsTutorialWhenItHasComeOnScreen) {
    for (int level : {1, 2}) writeLevel(level, flatLevel(30));
    int shown = 0;
    Director::getInstance()->getEventDispatcher()->addCustomEventListener("MSG_SHOW_TUTORIAL",
                                                                          [&shown](EventCustom*) { ++shown; });
    // Level 2 goes first to show that starting a level does not send the message by itself; only
    // level 1 may raise the count.
    ASSERT_TRUE(startLevel(2));
    EXPECT_EQ(shown, 0);
    RefPtr<Scene> next = GameScene::createScene(1);
    ASSERT_TRUE(next);
    // The message must still be missing 30 frames after the replacement and must have come exactly
    // once by frame 70.
    Director::getInstance()->replaceScene(next.get());
    runFrames(30);
    EXPECT_EQ(shown, 0);
    runFrames(40);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(GameScene::inScene(next.get())->getHero()->isProtected);
}

TEST_F(GameSceneTest, LeavingTheScreenStopsTheLevelAndLetsGoOfItsWorld) {
    writeLevel(3, flatLevel(30));
    ASSERT_TRUE(startLevel(3));
    // Holds the layer, and with it the hero it parents, so both can still be read after the scene
    // has been replaced.
    RefPtr<GameScene> keep(game);
    RefPtr<Scene> other = Scene::create();
    Director::getInstance()->replaceScene(other.get());
    EXPECT_TRUE(game->isFinishing());   // at once, when the exit transition starts
    const Vec2f heroAt = hero->getPosition();
    // Runs well past the exit transition. The hero's unchanged position shows that no level step
    // reached him after finishing began.
    runFrames(70);
    EXPECT_EQ(hero->getPosition(), heroAt);
    EXPECT_EQ(LevelLists::get().player, nullptr);
    EXPECT_EQ(LevelLists::get().tileMapLayer, nullptr);
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
}

TEST_F(GameSceneTest, RetryBuildsTheCurrentLevelAgainThroughAFade) {
    writeLevel(3, flatLevel(30));
    ASSERT_TRUE(startLevel(3));
    // Used only for comparing addresses and never dereferenced, because the old scene may be gone
    // once the fade is over.
    Player* oldHero = hero;
    takeNotes();
    GameScene::retryScene();
    EXPECT_TRUE(hasNote(takeNotes(), "scene:GameScene"));
    // By now the fade is over and the running scene is the new one, so inScene can find the
    // rebuilt layer in it.
    runFrames(61);
    GameScene* again = GameScene::inScene(Director::getInstance()->getRunningScene());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, game);
    EXPECT_EQ(again->getLevelNum(), 3);
    EXPECT_NE(LevelLists::get().player, oldHero);
    EXPECT_EQ(LevelLists::get().player, again->getHero());
}

// --- winning ----------------------------------------------------------------------------

struct WinCase {
    int level;
    // The reached level before the win; reachAfter is what must be read back. Winning raises it to
    // level + 1 only when that is higher, so 5 with 5 before gives 6, while 5 with 9 before stays
    // 9.
    int reachBefore;
    int reachAfter;
    bool stored;               // reach_level_num written
    StageType shown;
};

class WinTest : public GameSceneTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinTest, PassingTheGoalStoresTheReachedLevelAndShowsTheResult) {
    const WinCase c = GetParam();
    writeLevel(c.level, levelWithGoal());
    data->setReachLevelNum(c.reachBefore);
    data->setPlaySound(false);   // no completion sound to wait for
    ASSERT_TRUE(startLevel(c.level));
    hero->setPosition(game->goalPos + Vec2f(1, 0));
    // Discards the notes of the set-up, so a store note found below can only come from the winning
    // frame.
    takeNotes();
    runFrames(1);
    const auto notes = takeNotes();
    EXPECT_TRUE(game->isFinishing());
    data->initReachLevelNum();
    EXPECT_EQ(data->reachLevelNum, c.reachAfter);
    // Compares two bools, so the cases with stored false also prove that the number was not
    // written again.
    EXPECT_EQ(hasNote(notes, "store:reach_level_num=" + std::to_string(c.reachAfter)), c.stored);
    if (haveContent()) {
        StageScene* result = resultOverlay();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->stageType, c.shown);
    }
}

// Winning the newest level, 5 of 5, shows the first-completion result. With 6 or 9 already reached
// it is a plain completion. Level 69 still has a successor, so it raises the number to 70 and
// shows the overlay, unlike level 70.
INSTANTIATE_TEST_SUITE_P(Progress, WinTest,
                         ::testing::Values(WinCase{5, 5, 6, true, kStageFirstCompleted},
                                           WinCase{5, 6, 6, false, kStageCompleted},
                                           WinCase{5, 9, 9, false, kStageCompleted},
                                           WinCase{69, 69, 70, true, kStageFirstCompleted}));

TEST_F(GameSceneTest, WinningTheLastLevelGoesToTheEnding) {
    writeLevel(70, levelWithGoal());
    data->setReachLevelNum(70);
    data->setPlaySound(false);
    ASSERT_TRUE(startLevel(70));
    hero->setPosition(game->goalPos);
    takeNotes();
    runFrames(1);
    const auto notes = takeNotes();
    data->initReachLevelNum();
    EXPECT_EQ(data->reachLevelNum, 70);   // 71 clamped
    EXPECT_TRUE(hasNote(notes, "store:reach_level_num=70"));
    EXPECT_TRUE(hasNote(notes, "scene:ConScene"));
    EXPECT_EQ(resultOverlay(), nullptr);
    // The change to the ending is noted in the winning frame, but its scene is looked up only
    // after the transition has run out.
    runFrames(61);
    Scene* running = Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    bool ending = false;
    for (const auto& child : running->getChildren()) ending |= dynamic_cast<ConScene*>(child.get()) != nullptr;
    EXPECT_TRUE(ending);
}

TEST_F(GameSceneTest, AHeroShortOfTheGoalOrOnABossLevelDoesNotFinish) {
    writeLevel(5, levelWithGoal());
    data->setReachLevelNum(5);
    ASSERT_TRUE(startLevel(5));
    // Half a unit short of the goal's x must not count, while the tests above win at exactly
    // goalPos and at one unit past it.
    hero->setPosition(game->goalPos - Vec2f(0.5f, 0));
    runFrames(1);
    EXPECT_FALSE(game->isFinishing());
    // A boss in the level: the goal is ignored.
    addCharacter(kSpBoss, "gold/gold0001.png", {900, 300});
    // 50 units past the goal would win on a level without a boss, and three frames give the check
    // several chances to go wrong.
    hero->setPosition(game->goalPos + Vec2f(50, 0));
    runFrames(3);
    EXPECT_FALSE(game->isFinishing());
    data->initReachLevelNum();
    EXPECT_EQ(data->reachLevelNum, 5);
}

TEST_F(GameSceneTest, TheGemsFoundAreStoredOnceAndNeverWrittenFalse) {
    writeLevel(5, levelWithGoal());
    data->setPlaySound(false);
    data->setGemPicked(5, 1);   // found in an earlier run
    ASSERT_TRUE(startLevel(5));
    data->levelGemFound = {true, false, true};
    hero->setPosition(game->goalPos);
    // Also drops the note of the setGemPicked call above, which would otherwise look like a second
    // write of gem 1.
    takeNotes();
    runFrames(1);
    const auto notes = takeNotes();
    EXPECT_FALSE(hasNote(notes, "store:" + DataStub::getGemKey(5, 1) + "=1"));
    EXPECT_TRUE(hasNote(notes, "store:" + DataStub::getGemKey(5, 3) + "=1"));
    // Gem 2 was not found, so its key may not turn up in any note; this rules out a write of
    // false, which storedGem could not reveal.
    for (const auto& n : notes) EXPECT_EQ(n.find(DataStub::getGemKey(5, 2)), std::string::npos) << n;
    EXPECT_TRUE(storedGem(5, 1));
    EXPECT_FALSE(storedGem(5, 2));
    EXPECT_TRUE(storedGem(5, 3));
}

TEST_F(GameSceneTest, TheCompletionWaitsForTheGateSoundAndASecondFinishDoesNothing) {
    writeLevel(5, levelWithGoal());
    writeSound("Reach Gate", 0.5);
    data->setReachLevelNum(5);
    ASSERT_TRUE(startLevel(5));
    data->levelGemFound = {false, true, false};
    hero->setPosition(game->goalPos + Vec2f(10, 0));
    takeNotes();
    runFrames(1);
    auto notes = takeNotes();
    EXPECT_TRUE(hasNote(notes, "sound:Reach Gate"));
    EXPECT_TRUE(hasNote(notes, "store:reach_level_num=6"));   // stored at once
    EXPECT_FALSE(storedGem(5, 2));                           // the rest after the sound
    // A second finish while the first still waits. If it were accepted, the gate sound would be
    // noted again.
    game->finish(0, "Reach Gate");
    runFrames(10);
    notes = takeNotes();
    EXPECT_FALSE(hasNote(notes, "sound:Reach Gate"));
    EXPECT_FALSE(storedGem(5, 2));
    // The gem was still unstored 11 frames after the hero reached the gate; by frame 41 the
    // half-second sound is over and the completion has run.
    runFrames(30);
    EXPECT_TRUE(storedGem(5, 2));
    // The hero faded out at the gate.
    EXPECT_LT(hero->heroArmature->getOpacity(), 255);
}

TEST_F(GameSceneTest, FinishingWithoutASoundCompletesAtOnce) {
    writeLevel(5, levelWithGoal());
    // The sound exists here too, so the missing sound note comes from the empty name passed to
    // finish and not from a missing sound.
    writeSound("Reach Gate", 0.5);
    data->setReachLevelNum(7);
    ASSERT_TRUE(startLevel(5));
    data->levelGemFound = {true, false, false};
    takeNotes();
    game->finish(0, "");   // the boss ending: the result comes at once
    // No frame runs between finish and these checks, so the gem and the overlay must be done
    // inside the call itself.
    const auto notes = takeNotes();
    for (const auto& n : notes) EXPECT_NE(n.rfind("sound:", 0), 0u) << n;
    EXPECT_TRUE(game->isFinishing());
    EXPECT_TRUE(storedGem(5, 1));
    if (haveContent()) {
        ASSERT_NE(resultOverlay(), nullptr);
        EXPECT_EQ(resultOverlay()->stageType, kStageCompleted);   // level 5 was reached before
    }
}

// --- the bone-precise overlap --------------------------------------------------------

struct BoneCase {
    SpriteType kind;
    float velocityX;
    // Given in the same space as the character's position, not in the armature's.
    RectF r;
    bool touches;
};

class BoneOverlapTest : public GameSceneTest, public ::testing::WithParamInterface<BoneCase> {};

// A 20 x 20 hit bone "c1" whose display box is (20, 30, 20, 20) in the
// armature's space; the character stands at (300, 100); the armature sits at
// (10, 0) in it.
TEST_P(BoneOverlapTest, OnlyTheHitBonesTouch) {
    // Each display is 20 x 20 and centred on its bone, so c1 at (30, 40) covers x 20 to 40 and y
    // 30 to 50. The idle key repeats the bone's own position, so the movement does not shift the
    // box.
    static const char* kXml = R"(<armature name="playtest_boned">
      <bone name="body" y="40"><display frame="playtest/bone.png"/></bone>
      <bone name="c1" x="30" y="40"><display frame="playtest/bone.png"/></bone>
      <movement name="idle" duration="10" loop="1"><track bone="c1"><key frame="0" x="30" y="40"/></track></movement>
    </armature>)";
    const BoneCase c = GetParam();
    writeLevel(3, flatLevel(30));
    ASSERT_TRUE(startLevel(3));
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(20, 20, std::vector<uint8_t>(20 * 20 * 4, 255));
    // Registered under the name the XML uses, and before the armature is created from it.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(tex.get(), RectF(0, 0, 20, 20), false, {}, SizeF(20, 20)).get(), "playtest/bone.png");
    std::string error;
    auto parsed = ArmatureDataParser::parse(kXml, "boned.xml", &error);
    ASSERT_TRUE(parsed) << error;
    RefPtr<Armature> arm = Armature::createWithData(parsed);
    ASSERT_TRUE(arm);
    Character* x = addCharacter(c.kind, "gold/gold0001.png", {300, 100}, {0.5f, 0});
    arm->setPosition({10, 0});
    x->addChild(arm.get());
    x->armature = arm.get();
    x->velocity = Vec2f(c.velocityX, 0);
    // Pins the box that all the expected results are worked out from, so a change in the armature
    // code stops the test here instead of showing up as a wrong overlap.
    ASSERT_EQ(arm->getBone("c1")->getDisplayBoundingBox(), RectF(20, 30, 20, 20));
    EXPECT_EQ(game->ifCollideWithBones(x, c.r), c.touches);
}

// Unmirrored, the bone covers x 320 to 340, from 300 + 20. Mirrored, it covers 260 to 280, from
// 300 - 40. The rectangle at 345 would touch if the armature's offset of 10 counted for a normal
// character, since the bone would then reach 350. For the sewer it does count: the bone covers 330
// to 350, so 345 touches and 322 to 325 does not. The last rectangle lies inside the body's
// display, x 290 to 310, and must still miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoneOverlapTest,
    ::testing::Values(
        // Facing left: the bone at (320, 130).
        BoneCase{kSpNormal1, -1, RectF(325, 135, 5, 5), true},
        BoneCase{kSpNormal1, 0, RectF(345, 135, 5, 5), false},
        // Moving right the armature is mirrored: the bone at (260, 130).
        BoneCase{kSpNormal1, 1, RectF(265, 135, 5, 5), true},
        BoneCase{kSpNormal1, 1, RectF(325, 135, 5, 5), false},
        // The sewer's armature moves inside its clip window: its offset counts.
        BoneCase{kSpSewer, -1, RectF(345, 135, 3, 3), true},
        BoneCase{kSpSewer, -1, RectF(322, 135, 3, 3), false},
        // The body bone is no hit shape.
        BoneCase{kSpNormal1, -1, RectF(290, 130, 5, 5), false}));

}  // namespace
}  // namespace playtest

// The frame update on real play scenes: the left edge, falling out, spawn
// timing, fragments, removal, activation and visibility, bullets, pick-ups
// with the coin rule, the hurting tile, the stomp kick and the phases in
// which nothing happens.
#include "PlayTestKit.h"

#include "data/GameTuning.h"
#include "world/BrokenBrick.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"

namespace playtest {
namespace {

class FrameUpdateTest : public PlayTest {};

// --- the left edge and falling out ----------------------------------------------

struct LeftEdgeCase {
    float startX, velocityX;
    bool left, right;
    float expectedX;   // after one frame: the edge, then the hero's own step
};

class LeftEdgeTest : public PlayTest, public ::testing::WithParamInterface<LeftEdgeCase> {};

// The edge rule runs before the hero's step. A held key first takes the speed from 2 to 2.25, so
// the pushed-back hero ends at 0 - 2.25, while the one walking right ends at -10 + 2.25 = -7.75.
TEST_P(LeftEdgeTest, PushingLeftPastTheStartIsPutBackToZero) {
    const LeftEdgeCase c = GetParam();
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    hero->setPosition(c.startX, 52);
    hero->velocity = Vec2f(c.velocityX, 0);
    data->leftHeld = c.left;
    data->rightHeld = c.right;
    runFrames(1);
    EXPECT_FLOAT_EQ(hero->getPositionX(), c.expectedX);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeftEdgeTest,
                         ::testing::Values(
                             // put back to 0, then one step at -2.25
                             LeftEdgeCase{-10, -2, true, false, -2.25f},
                             // standing still left of the start: left alone
                             LeftEdgeCase{-10, 0, false, false, -10},
                             // moving right: not touched, one step at 2.25
                             LeftEdgeCase{-10, 2, false, true, -7.75f}));

TEST_F(FrameUpdateTest, FallingOutBelowMinusFiveKillsInTheSameFrame) {
    TextMap m = flatLevel(40);
    // The last row of items is the ground. Clearing column 5 opens a gap from x 260 to 312, and
    // pitX = 286 is its middle, so no ground tile can catch the hero.
    m.items.back()[5] = '.';   // a pit at column 5
    writeLevel(3, m);
    ASSERT_TRUE(startLevel(3));
    const float pitX = 5 * 52 + 26;

    hero->setPosition(pitX, -5.5f);
    hero->velocity = Vec2f(0, 0);
    runFrames(1);
    EXPECT_TRUE(hero->isDying);
    // The frame ended at once: the hero did not step (no fall this frame).
    EXPECT_FLOAT_EQ(hero->getPositionY(), -5.5f);
}

// The limit is strict and is tested before the hero's step. At exactly -5 the frame goes on and
// the step takes the hero lower, so the next frame's test is the one that finds it out.
TEST_F(FrameUpdateTest, StandingExactlyAtMinusFiveIsNotFallingOut) {
    TextMap m = flatLevel(40);
    m.items.back()[5] = '.';
    writeLevel(3, m);
    ASSERT_TRUE(startLevel(3));
    hero->setPosition(5 * 52 + 26, -5.0f);
    hero->velocity = Vec2f(0, 0);
    runFrames(1);
    EXPECT_FALSE(hero->isDying);
    EXPECT_LT(hero->getPositionY(), -5.0f);   // it fell on in its step...
    runFrames(1);
    EXPECT_TRUE(hero->isDying);               // ...and is out in the next frame
}

// --- spawn requests ----------------------------------------------------------------

TEST_F(FrameUpdateTest, ACoinQueuedByABrickIsCreatedInTheNextFrame) {
    TextMap m = flatLevel(40);
    // Column 2 spans x 104..156, so the hero at x 130 is right below the brick's middle.
    m.items[7][2] = '?';   // a coin brick whose cell spans y 208..260, over the hero's start
    writeLevel(3, m);
    data->setCoinNum(4);
    ASSERT_TRUE(startLevel(3));
    // Jumping: the head reaches into the brick during this frame's step.
    hero->setPosition(130, 112);
    hero->velocity = Vec2f(0, 12);
    runFrames(1);
    // The hit has only queued a request so far: no coin character exists and the count is still 4.
    // Both change in the next frame, which means the coin is counted when it is created and not
    // when the brick is struck.
    ASSERT_EQ(LevelLists::get().spInfos.size(), 1u);
    EXPECT_EQ(LevelLists::get().spInfos[0]->kind, kSpCoin);
    EXPECT_EQ(countOfKind(kSpCoin), 0);
    data->initCoinNum();
    EXPECT_EQ(data->coinNum, 4);

    runFrames(1);
    EXPECT_TRUE(LevelLists::get().spInfos.empty());
    EXPECT_EQ(countOfKind(kSpCoin), 1);
    EXPECT_EQ(data->coinNum, 5);
}

TEST_F(FrameUpdateTest, RequestsAreCreatedInTheOrderTheyWereQueued) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    LevelLists::get().addSp(kSpHeart, Vec2f(600, 300), Vec2f(0, 0));
    LevelLists::get().addSp(kSpStar, Vec2f(700, 300), Vec2f(0, 0));
    // Taken after queueing but before the frame, so it is the index at which the first new
    // character must appear. Heart then star at before and before + 1 shows that the queue is
    // worked from its front and appended to the list.
    const size_t before = LevelLists::get().cachedCharacters.size();
    runFrames(1);
    ASSERT_EQ(LevelLists::get().cachedCharacters.size(), before + 2);
    EXPECT_EQ(LevelLists::get().cachedCharacters[before]->getTag(), kSpHeart);
    EXPECT_EQ(LevelLists::get().cachedCharacters[before + 1]->getTag(), kSpStar);
    EXPECT_TRUE(LevelLists::get().spInfos.empty());
}

// --- brick fragments and removal ----------------------------------------------------

TEST_F(FrameUpdateTest, FragmentsFlyWithoutContactsAndGoOnceBelowTheLevel) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    Texture2D* tex = TextureCache::getInstance()->addImage("tileset/fixture_tiles.png");
    ASSERT_NE(tex, nullptr);
    // The fragment is put both under the tile map layer, for drawing, and in brokenBricks, which
    // the frame update walks. The returned reference keeps it alive for the checks after the list
    // has dropped it.
    auto make = [&](Vec2f p) {
        RefPtr<BrokenBrick> b = BrokenBrick::create(tex, RectF(4, 4, 26, 26));
        b->setPosition(p);
        LevelLists::get().tileMapLayer->addChild(b.get(), 6);
        LevelLists::get().brokenBricks.push_back(b);
        return b;
    };
    // Three stages side by side: one still in flight, one already too low, and one marked finished
    // before the frame starts.
    RefPtr<BrokenBrick> flying = make({500, -50});
    RefPtr<BrokenBrick> low = make({520, -101});
    RefPtr<BrokenBrick> done = make({540, 300});
    done->isFinished = true;

    runFrames(1);
    // Default motion: (-1, 0) plus gravity, no tiles in the way.
    EXPECT_FLOAT_EQ(flying->getPositionX(), 499);
    // Gravity is added to the speed before the move: 0 - 0.8 gives -0.8, and -50 - 0.8 = -50.8.
    EXPECT_FLOAT_EQ(flying->getPositionY(), -50.8f);
    EXPECT_TRUE(low->isFinished);
    // A fragment found too low is marked and not moved. It stays in the list for this frame, so
    // two are left: this one and the flying one.
    EXPECT_FLOAT_EQ(low->getPositionY(), -101);
    EXPECT_FALSE(done->isVisible());
    ASSERT_EQ(LevelLists::get().brokenBricks.size(), 2u);

    // Marking and removal are a frame apart: the low fragment, marked in the first frame, is
    // hidden and dropped in this one, and the list of those to remove is empty again afterwards.
    runFrames(1);
    ASSERT_EQ(LevelLists::get().brokenBricks.size(), 1u);
    EXPECT_EQ(LevelLists::get().brokenBricks[0].get(), flying.get());
    EXPECT_FALSE(low->isVisible());
    EXPECT_TRUE(LevelLists::get().brokenBricksToRemove.empty());
}

TEST_F(FrameUpdateTest, RemovableCharactersLeaveTheListButStayInTheLevelInvisible) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    Character* gold = addCharacter(kSpGold, "gold/gold0001.png", {700, 300});
    ASSERT_NE(gold, nullptr);
    // A reference of the test's own, so that the pointer stays valid for the checks whatever the
    // lists release.
    RefPtr<Character> keep(gold);
    gold->isRemovable = true;
    runFrames(1);
    EXPECT_EQ(countOfKind(kSpGold), 0);
    EXPECT_FALSE(gold->isVisible());
    // Removal from the list hides the node without detaching it from its parent, so code that
    // walks the layer's children still meets it.
    EXPECT_EQ(gold->getParent(), LevelLists::get().tileMapLayer);
    EXPECT_TRUE(LevelLists::get().cachedCharactersToRemove.empty());
}

// --- activation and visibility --------------------------------------------------------

struct BandCase {
    float screenX;
    bool activeBefore;
    bool activeAfter;
    bool visibleAfter;
};

class ActivationTest : public PlayTest, public ::testing::WithParamInterface<BandCase> {};

// The right limit is 1136 + 150 = 1286. Waking needs an x below it, while the view window includes
// it, so an actor at exactly 1286 is visible but still asleep. Sleeping needs more than 600 behind
// the left edge: -600 stays awake and -601 does not. The right side wakes actors but puts none to
// sleep, as the awake one at 1286 shows.
TEST_P(ActivationTest, ActorsWakeNearTheRightEdgeAndSleepFarBehindTheLeft) {
    const BandCase c = GetParam();
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    // The layer has not scrolled yet, so map x is screen x in the first frame.
    Character* gold = addCharacter(kSpGold, "gold/gold0001.png", {c.screenX, 300});
    ASSERT_NE(gold, nullptr);
    gold->isActive = c.activeBefore;
    runFrames(1);
    EXPECT_EQ(gold->isActive, c.activeAfter);
    EXPECT_EQ(gold->isVisible(), c.visibleAfter);
}

INSTANTIATE_TEST_SUITE_P(Band, ActivationTest,
                         ::testing::Values(BandCase{1285, false, true, true},      // inside right + 150
                                           BandCase{1286, false, false, true},     // at it: stays asleep
                                           BandCase{1286, true, true, true},       // ...or awake
                                           BandCase{1287, false, false, false},    // beyond the view window
                                           BandCase{-600, true, true, false},      // not more than 600 behind
                                           BandCase{-601, true, false, false},     // more: asleep
                                           BandCase{-151, false, true, false},     // left of the window, awake
                                           BandCase{-150, false, true, true}));

// Each bullet source starts with the opposite of what the view window would give it: hidden at
// 700, visible at 2000. Both must stay so, while the gold coin at 2000 shows that the window rule
// did run in this frame.
TEST_F(FrameUpdateTest, TheBulletSourceKeepsItsOwnVisibility) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    Character* inView = addCharacter(kSpUnlimitedBulletPowerup, "bullet.png", {700, 300});
    Character* outOfView = addCharacter(kSpUnlimitedBulletPowerup, "bullet.png", {2000, 300});
    Character* gold = addCharacter(kSpGold, "gold/gold0001.png", {2000, 300});
    inView->setVisible(false);
    runFrames(1);
    EXPECT_FALSE(inView->isVisible());
    EXPECT_TRUE(outOfView->isVisible());
    EXPECT_FALSE(gold->isVisible());
}

TEST_F(FrameUpdateTest, AnInactiveCharacterIsNotSteppedAndAHitOneOnlyTumbles) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    // Kind 16 is an actor kind: it walks left at 1 when stepped.
    Character* asleep = addCharacter(kSpNormal1, "gold/gold0001.png", {2000, 300});
    Character* awake = addCharacter(kSpNormal1, "gold/gold0001.png", {800, 300});
    Character* tumbling = addCharacter(kSpNormal1, "gold/gold0001.png", {900, 300});
    // Same kind as the walker, but marked as hit: it moves by its own speed, 900 + 8 = 908,
    // instead of walking left by 1.
    tumbling->isHit = true;
    tumbling->velocity = Vec2f(8, 12);
    runFrames(1);
    EXPECT_FLOAT_EQ(asleep->getPositionX(), 2000);
    EXPECT_FLOAT_EQ(awake->getPositionX(), 799);
    EXPECT_FLOAT_EQ(awake->heroPosition.x, 130);   // recorded after its step
    // hit_step: no tile contacts, no carry; the record is not made.
    EXPECT_FLOAT_EQ(tumbling->getPositionX(), 908);
    // Still the starting value, unlike the 130 that the stepped walker recorded.
    EXPECT_FLOAT_EQ(tumbling->heroPosition.x, 0);
}

// --- bullets -------------------------------------------------------------------------

struct BulletScreenCase {
    float screenX;
    bool removed;
};

class BulletScreenTest : public PlayTest, public ::testing::WithParamInterface<BulletScreenCase> {};

// The limits lie 100 outside the 1136-wide screen on both sides and are themselves allowed: -100
// and 1236 stay, half a unit further is dropped. The bullet is marked in this frame, and the flag
// is what the test reads.
TEST_P(BulletScreenTest, BulletsFarOffTheDesignWidthAreDropped) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    Character* b = addCharacter(kSpBullet, "bullet.png", {GetParam().screenX, 400});
    ASSERT_NE(b, nullptr);
    b->isActive = true;   // -100.5 is awake; make both sides alike
    runFrames(1);
    EXPECT_EQ(b->isRemovable, GetParam().removed);
}

INSTANTIATE_TEST_SUITE_P(Limits, BulletScreenTest,
                         ::testing::Values(BulletScreenCase{1236, false}, BulletScreenCase{1236.5f, true},
                                           BulletScreenCase{-100, false}, BulletScreenCase{-100.5f, true}));

struct ShotCase {
    SpriteType kind;
    bool hit;
};

class BulletTargetTest : public PlayTest, public ::testing::WithParamInterface<ShotCase> {};

// Target and bullet start on the same spot, far from the hero, so the contact is certain and the
// target's kind alone decides the outcome. The two isHit flags go together: a bullet that strikes
// nothing is not marked either and can fly on.
TEST_P(BulletTargetTest, BulletsStrikeActorsButNotGhostsGemsOrPowerups) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    Character* target = addCharacter(GetParam().kind, "gold/gold0001.png", {800, 400});
    Character* bullet = addCharacter(kSpBullet, "bullet.png", {800, 400});
    ASSERT_TRUE(target && bullet);
    // The sign of the speed gives the direction of the knock, and no acceleration keeps the flight
    // level. Flying right at 13, the bullet sends the target off at 8 and comes back itself at -8.
    bullet->velocity = Vec2f(13, 0);
    bullet->acceleration = Vec2f(0, 0);
    runFrames(1);
    EXPECT_EQ(target->isHit, GetParam().hit);
    EXPECT_EQ(bullet->isHit, GetParam().hit);
    if (GetParam().hit) {
        // Knocked the way the bullet flew; the bullet bounces back.
        EXPECT_FLOAT_EQ(target->velocity.x, 8);
        EXPECT_FLOAT_EQ(bullet->velocity.x, -8);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BulletTargetTest,
                         ::testing::Values(ShotCase{kSpNormal1, true}, ShotCase{kSpFly, true},
                                           ShotCase{kSpGhost, false}, ShotCase{kSpGem, false},
                                           ShotCase{kSpUnlimitedBulletPowerup, false},
                                           ShotCase{kSpHeart, false}, ShotCase{kSpStar, false},
                                           // no actor kind: never shot at
                                           ShotCase{kSpGold, false}));

// --- the hero's pick-ups and the coin rule --------------------------------------------

struct CoinCase {
    int coinsBefore, livesBefore;
    int coinsAfter, livesAfter;
    bool lifeSound;
};

class CoinRuleTest : public PlayTest, public ::testing::WithParamInterface<CoinCase> {};

// The trade happens at 99 coins or more before the pick-up. From 98 the count just becomes 99;
// from 99 and from 100 alike it becomes 0, with nothing carried over, and the lives go to 3
// whether there were 1 or 2.
TEST_P(CoinRuleTest, AGoldCoinAtNinetyNineTradesAHundredCoinsForFullLives) {
    const CoinCase c = GetParam();
    TextMap m = flatLevel(40);
    m.info.assign(m.items.size(), std::string(40, '.'));
    // The second row from the bottom lies on the ground, and column 2 spans x 104..156 around the
    // hero's start at 130, so the first frame already touches the coin.
    m.info[m.items.size() - 2][2] = 'o';   // a gold coin in the hero's start cell
    writeLevel(3, m);
    data->setCoinNum(c.coinsBefore);
    data->setBloodNum(c.livesBefore);
    ASSERT_TRUE(startLevel(3));
    ASSERT_EQ(countOfKind(kSpGold), 1);
    // Anything played while the level started is dropped, so that sounds[0] below is the first
    // sound of the frame under test.
    sounds.clear();
    runFrames(1);
    data->initCoinNum();
    data->initBloodNum();
    EXPECT_EQ(data->coinNum, c.coinsAfter);
    EXPECT_EQ(data->bloodNum, c.livesAfter);
    // The new count must also have reached the stored settings, not just the data object in
    // memory.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("coin_num"), c.coinsAfter);
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], "Coin");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Gain Life"), c.lifeSound ? 1 : 0);
    // The coin was taken in the frame before; it has left the character list by the end of this
    // one.
    runFrames(1);
    EXPECT_EQ(countOfKind(kSpGold), 0);   // collected once
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinRuleTest,
                         ::testing::Values(CoinCase{98, 1, 99, 1, false}, CoinCase{99, 1, 0, 3, true},
                                           CoinCase{100, 2, 0, 3, true}, CoinCase{0, 2, 1, 2, false}));

struct PickupCase {
    SpriteType kind;
    const char* frame;
    const char* name;                     // node name, for the gem
    // Runs before the level starts, to set the counts it begins with; null where a case needs
    // none. The check below runs after the frame and gets the hero too, for effects that live on
    // the player.
    std::function<void(DataStub*)> before;
    std::function<void(DataStub*, Player*)> check;
    const char* sound;
};

class PickupTest : public PlayTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupTest, TheHeroCollectsWhatItTouches) {
    const PickupCase& c = GetParam();
    writeLevel(3, flatLevel(40));
    if (c.before) c.before(data);
    ASSERT_TRUE(startLevel(3));
    // The hero exists once startLevel has run. Its position is at its feet and its box is 90 high,
    // so 45 up is the middle of the box, and the item is touched without anything having to move.
    Character* item = addCharacter(c.kind, c.frame, hero->getPosition() + Vec2f(0, 45));
    ASSERT_NE(item, nullptr);
    if (c.name[0]) item->setName(c.name);
    sounds.clear();
    runFrames(1);
    EXPECT_TRUE(item->isRemovable);
    c.check(data, hero);
    if (c.sound[0]) {
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.sound), sounds.end()) << c.sound;
    }
}

// Several pick-ups appear below and at their cap: bullets go from 5 to 6 but stay at 20, and a
// heart takes lives from 1 to 2 but leaves 3 alone. The life heart fills up at once, from 1 to 3.
// An item is used up and sounds even when the count is already full.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PickupTest,
    ::testing::Values(
        PickupCase{kSpBulletPowerup, "bullet_powerup.png", "", [](DataStub* d) { d->setBulletNum(5); },
                   [](DataStub* d, Player*) { EXPECT_EQ(d->bulletNum, 6); }, "Gain Powerup"},
        PickupCase{kSpBulletPowerup, "bullet_powerup.png", "", [](DataStub* d) { d->setBulletNum(20); },
                   [](DataStub* d, Player*) { EXPECT_EQ(d->bulletNum, 20); }, "Gain Powerup"},
        PickupCase{kSpHeart, "heart/heart0001.png", "", [](DataStub* d) { d->setBloodNum(1); },
                   [](DataStub* d, Player*) { EXPECT_EQ(d->bloodNum, 2); }, "Gain Powerup"},
        PickupCase{kSpHeart, "heart/heart0001.png", "", [](DataStub* d) { d->setBloodNum(3); },
                   [](DataStub* d, Player*) { EXPECT_EQ(d->bloodNum, 3); }, "Gain Powerup"},
        PickupCase{kSpLifeHeart, "life_heart/life_heart0001.png", "", [](DataStub* d) { d->setBloodNum(1); },
                   [](DataStub* d, Player*) { EXPECT_EQ(d->bloodNum, 3); }, "Gain Life"},
        PickupCase{kSpGem, "gem/gem0001.png", "gem2", nullptr,
                   [](DataStub* d, Player*) {
                       // The number in the node's name is one above the index: "gem2" sets entry
                       // 1, and entry 0 must stay untouched.
                       EXPECT_FALSE(d->levelGemFound[0]);
                       EXPECT_TRUE(d->levelGemFound[1]);
                   },
                   "Gain Powerup"},
        PickupCase{kSpStar, "star/star0001.png", "", nullptr,
                   [](DataStub*, Player* h) {
                       EXPECT_TRUE(h->isInvincible);
                       EXPECT_TRUE(h->isProtected);
                   },
                   "Gain Powerup"},
        PickupCase{kSpClock, "clock/clock0001.png", "", nullptr,
                   [](DataStub* d, Player*) { EXPECT_EQ(d->timeLeft, GameTuning::get().levelTime + 50); },
                   "Gain Powerup"}));

// --- the hurting tile --------------------------------------------------------------------

struct HurtCase {
    float overlapW, overlapH;
    bool hurts;
};

class HurtTileTest : public PlayTest, public ::testing::WithParamInterface<HurtCase> {};

// A third of the 52-wide tile is about 17.33. An overlap of 17.3 both ways does no harm, while 18
// in either direction does, even with 17 in the other. One deep side is enough: 40 by 2 hurts
// although the contact is a thin strip.
TEST_P(HurtTileTest, OnlyAContactDeeperThanAThirdHurts) {
    const HurtCase c = GetParam();
    TextMap m = flatLevel(40);
    m.items[5][10] = 'x';   // the tile spans x 520..572, y 312..364
    writeLevel(3, m);
    data->setBloodNum(3);
    ASSERT_TRUE(startLevel(3));
    ASSERT_EQ(countOfKind(kSpHurtTile), 1);
    // Protection, which a starting level can give the hero, would keep the life count at 3 and
    // hide the result.
    hero->isProtected = false;
    // The hero's box (x - 22.5, y, 45, 90) reaches into the tile's bottom-left corner.
    hero->setPosition(520 - 22.5f + c.overlapW, 312 - 90 + c.overlapH);
    hero->velocity = Vec2f(0, 0);
    runFrames(1);
    data->initBloodNum();
    EXPECT_EQ(data->bloodNum, c.hurts ? 2 : 3);
}

INSTANTIATE_TEST_SUITE_P(Thirds, HurtTileTest,
                         ::testing::Values(HurtCase{17, 17, false}, HurtCase{17.3f, 17.3f, false},
                                           HurtCase{18, 17, true}, HurtCase{17, 18, true},
                                           HurtCase{40, 2, true}, HurtCase{2, 40, true}));

// --- other actors, the kick, and when nothing happens -------------------------------------

TEST_F(FrameUpdateTest, AStompRequestBecomesAKickAndOneAirJump) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    hero->bounceRequested = true;
    runFrames(1);
    EXPECT_FLOAT_EQ(hero->velocity.y, 12.5f);
    EXPECT_TRUE(hero->bounceJumpAllowed);
    EXPECT_FALSE(hero->bounceRequested);
}

TEST_F(FrameUpdateTest, NothingMovesWhilePausedOrWhileTheHeroIsDying) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    Character* walker = addCharacter(kSpNormal1, "gold/gold0001.png", {800, 300});
    // In the air, so that a single step would show as a fall; on the ground a frozen hero and a
    // standing one look alike.
    hero->setPosition(300, 200);   // in the air
    data->paused = true;
    runFrames(3);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 200);
    EXPECT_FLOAT_EQ(walker->getPositionX(), 800);
    EXPECT_FLOAT_EQ(game->getPositionX(), 0);

    data->paused = false;
    // The pause is lifted first, so the hero's dying is the one reason left to stand still. It
    // holds the walker too, not just the hero.
    hero->isDying = true;
    runFrames(3);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 200);
    EXPECT_FLOAT_EQ(walker->getPositionX(), 800);

    // The counter-check: with both flags off, one frame moves the hero and the walker from the
    // very places they kept, so nothing else was holding them.
    hero->isDying = false;
    runFrames(1);
    EXPECT_LT(hero->getPositionY(), 200);
    EXPECT_FLOAT_EQ(walker->getPositionX(), 799);
}

TEST_F(FrameUpdateTest, NothingHappensBeforeTheEnterTransitionHasFinished) {
    writeLevel(3, flatLevel(40));
    // A scene has to be running first, so that replaceScene has something to change from. The play
    // scene is built by hand here because the test needs to look at it while the transition is
    // still going on.
    RefPtr<Scene> first = Scene::create();
    Director::getInstance()->runWithScene(first.get());
    RefPtr<Scene> play = GameScene::createScene(3);
    ASSERT_TRUE(play);
    Director::getInstance()->replaceScene(play.get());
    GameScene* g = GameScene::inScene(play.get());
    Player* h = g->getHero();
    h->setPosition(300, 200);
    // About half of the one-second fade at 60 frames a second. The hero hangs at 200 although
    // nothing is under it, so the level is not being stepped yet.
    runFrames(30);
    EXPECT_FALSE(g->isLevelRunning());
    EXPECT_FLOAT_EQ(h->getPositionY(), 200);
    runFrames(40);   // the 1-second fade is over
    EXPECT_TRUE(g->isLevelRunning());
    EXPECT_LT(h->getPositionY(), 200);
    EXPECT_TRUE(h->isProtected);   // 2 s of protection once on screen
}

TEST_F(FrameUpdateTest, AnActorTouchedByTheHeroAppliesItsOwnRule) {
    writeLevel(3, flatLevel(40));
    ASSERT_TRUE(startLevel(3));
    // The invincible hero knocks away what it touches (the plain rule of every actor).
    hero->isInvincible = true;
    Character* walker = addCharacter(kSpNormal1, "gold/gold0001.png", hero->getPosition() + Vec2f(0, 45));
    // At 900 it is inside the waking limit, so it is awake like the other; it stays unhit because
    // the hero does not touch it.
    Character* far = addCharacter(kSpNormal1, "gold/gold0001.png", {900, 300});
    runFrames(1);
    EXPECT_TRUE(walker->isHit);
    EXPECT_FALSE(far->isHit);
}

}  // namespace
}  // namespace playtest

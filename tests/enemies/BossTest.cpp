// The boss with the real armature and bar layout: its hit points, the hit
// lock of its blink, the pause after a hit, walking towards the hero, its
// death and defeat with and without sound, and a missing bar.
#include "EnemiesTestKit.h"

#include "actors/Boss.h"
#include "data/TraceNotes.h"
#include "engine/ui/LoadingBar.h"
#include "world/LevelLists.h"

namespace enemytest {
namespace {

// Exercises the boss mostly in a bare world, where step() moves it and runFrames() lets the timed
// effects, such as the blink and the wait after death, run on. The last two tests use the play
// scene instead, where the frame loop steps the boss and finds the collisions. Damage goes through
// hit(), which takes 20 of 100 points and then locks until the blink is over, so tests that need
// several hits must let frames pass between them. Trace notes are switched on for the whole
// fixture because the death sound is looked up there.
class BossTest : public EnemiesTest {
protected:
    // The base set-up comes first; the notes are then emptied so that a test starts without those
    // of the set-up.
    void SetUp() override {
        EnemiesTest::SetUp();
        trace::setEnabled(true);
        trace::take();
    }
    void TearDown() override {
        trace::setEnabled(false);
        EnemiesTest::TearDown();
    }

    // Unlike a freshly built boss, this one has taken one step, so positions should be read from
    // it and not worked out from the cell.
    Boss* bossWorld() {
        if (!world({"................", "................", "........Z.......", "================"})) return nullptr;
        Boss* b = first<Boss>();
        EXPECT_TRUE(b);
        if (b) b->step();   // stands on the ground
        return b;
    }

    // Hits separated by the 2-second blink, each one taken.
    static void hitTimes(Boss* b, int n) {
        // The wait comes before each hit but the first, so the boss must not be blinking on entry
        // and is still locked on return. Five hits run 4 x 121 = 484 frames.
        for (int i = 0; i < n; ++i) {
            if (i > 0) runFrames(121);
            b->hit(Vec2f(10, 0));
        }
    }

    static bool noted(const std::string& what) {
        // Asking takes the notes away, so a second question about the same moment would find
        // nothing.
        for (const std::string& n : trace::take())
            if (n == what) return true;
        return false;
    }
};

TEST_F(BossTest, ABossIsBuiltWithFullHitPointsAndItsBarAboveThePicture) {
    // Builds the world directly because bossWorld() would already have stepped the boss.
    ASSERT_TRUE(world({"..........", "....Z.....", "=========="}));
    Boss* b = first<Boss>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getTag(), kSpBoss);
    EXPECT_EQ(b->getPosition(), corner(4, 1) + Vec2f(26, 0));
    EXPECT_EQ(b->getContentSize(), SizeF(120, 180));
    EXPECT_EQ(b->armature->getPosition(), Vec2f(60, 0));
    EXPECT_EQ(b->armature->getArmatureName(), "boss");
    EXPECT_FLOAT_EQ(b->armature->getAnimation()->getSpeedScale(), 0.5f);
    EXPECT_FLOAT_EQ(b->hp, 100);
    EXPECT_EQ(b->velocity, Vec2f(-4, 0));
    EXPECT_TRUE(b->canOnLift());
    ASSERT_TRUE(b->hpNode);
    ASSERT_TRUE(b->hpBar);
    EXPECT_EQ(b->hpNode->getParent(), b->armature);
    EXPECT_EQ(b->hpBar->getParent(), b->hpNode);
    EXPECT_EQ(b->hpBar->getName(), "hpBar");
    EXPECT_FLOAT_EQ(b->hpBar->getPercent(), 100);
    // The bar's height is cut to a whole number: a picture 180.6 high would put it at 205.
    EXPECT_FLOAT_EQ(b->hpNode->getPositionY(), float(int(b->armature->getBoundingBox().size.height + 25)));
}

TEST_F(BossTest, TwoHitsInOneFrameTakeTwentyNotForty) {
    Boss* b = bossWorld();
    ASSERT_TRUE(b);
    b->hit(Vec2f(10, 0));
    b->hit(Vec2f(10, 0));
    // The first hit takes 100 to 80 and sets the lock; the second finds the lock and changes
    // nothing.
    EXPECT_FLOAT_EQ(b->hp, 80);
    EXPECT_FLOAT_EQ(b->hpBar->getPercent(), 80);
    EXPECT_TRUE(b->hitLocked);
    EXPECT_FALSE(b->isHit);   // no tumbling: a boss takes hits on its hit points
    EXPECT_EQ(b->armature->getAnimation()->getCurrentMovementID(), "hit");
    EXPECT_EQ(b->velocity, Vec2f(0, 0));
    EXPECT_EQ(b->pauseFrames, 30);
}

// The refused hits at frames 60 and 119 must not restart the blink, otherwise the lock would still
// hold at frame 121.
TEST_F(BossTest, TheBlinkLocksOutHitsForTwoSeconds) {
    Boss* b = bossWorld();
    b->hit(Vec2f(10, 0));
    runFrames(60);
    b->hit(Vec2f(10, 0));
    EXPECT_FLOAT_EQ(b->hp, 80);
    runFrames(59);
    b->hit(Vec2f(10, 0));
    EXPECT_FLOAT_EQ(b->hp, 80) << "still blinking at 119 frames";
    runFrames(2);
    EXPECT_FALSE(b->hitLocked);
    // The blink must not end on a hidden picture, so both the boss and its armature are checked.
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->armature->isVisible());
    b->hit(Vec2f(10, 0));
    EXPECT_FLOAT_EQ(b->hp, 60);
}

TEST_F(BossTest, AfterAHitItStandsThirtyStepsThenHeadsForTheHero) {
    // Hero to the right or to the left of the boss: the way it walks afterwards.
    for (float side : {300.0f, -300.0f}) {
        SCOPED_TRACE(side > 0 ? "hero right" : "hero left");
        TearDown();
        SetUp();
        Boss* b = bossWorld();
        ASSERT_TRUE(b);
        // No frame update records the hero here, so the test supplies the position the boss steers
        // by.
        b->heroPosition = b->getPosition() + Vec2f(side, 0);
        b->hit(Vec2f(10, 0));
        const Vec2f held = b->getPosition();
        for (int i = 1; i <= 30; ++i) {
            b->step();
            EXPECT_EQ(b->getPosition(), held) << "step " << i;
        }
        // The thirtieth step ends the pause and sets the new velocity without moving yet; the
        // first 4 units come with step 31.
        EXPECT_EQ(b->armature->getAnimation()->getCurrentMovementID(), "run");
        EXPECT_EQ(b->velocity, Vec2f(side > 0 ? 4.0f : -4.0f, 0));
        b->step();
        EXPECT_FLOAT_EQ(b->getPositionX(), held.x + (side > 0 ? 4.0f : -4.0f));
        // The bar is never mirrored with the picture: its net scale stays -1.
        EXPECT_FLOAT_EQ(b->armature->getScaleX(), side > 0 ? -1.0f : 1.0f);
        // With the hero to the right the scales are 1 and -1, to the left -1 and 1, so the product
        // is the same.
        EXPECT_FLOAT_EQ(b->hpNode->getScaleX() * b->armature->getScaleX(), -1.0f);
    }
}

TEST_F(BossTest, TheFifthHitKillsItAndItIsDefeatedWhenTheDeathSoundEnds) {
    // The two frame counts bracket the expected moment at 60 frames a second: 2.2 s is 132 frames,
    // between 125 and 140, and 1.5 s is 90, between 85 and 95.
    struct Case {
        bool soundOn;
        int notYet, done;   // frames after the death
    } cases[] = {
        {true, 125, 140},   // "Boss Death" lasts 2.2 s
        {false, 85, 95},    // 1.5 s without sound
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.soundOn ? "sound on" : "sound off");
        TearDown();
        SetUp();
        // Has to follow SetUp(), which replaces the data and its settings.
        data->setPlaySound(k.soundOn);
        Boss* b = bossWorld();
        ASSERT_TRUE(b);
        hitTimes(b, 4);
        EXPECT_FLOAT_EQ(b->hp, 20);
        EXPECT_FALSE(b->isDying);
        trace::take();
        // Lets the fourth blink run out; a fifth hit during it would be refused and the boss would
        // stay at 20.
        runFrames(121);
        takeSounds();
        b->hit(Vec2f(10, 0));
        EXPECT_EQ(b->hp, 0.0f);
        EXPECT_TRUE(b->isDying);
        EXPECT_FALSE(b->isHit);
        EXPECT_EQ(b->armature->getAnimation()->getCurrentMovementID(), "death2");
        EXPECT_EQ(b->velocity, Vec2f(0, 0));
        EXPECT_FLOAT_EQ(b->hpBar->getPercent(), 0);
        // Played directly, not through the notification layer.
        EXPECT_EQ(noted("sound:Boss Death"), k.soundOn);
        EXPECT_TRUE(takeSounds().empty());
        EXPECT_FALSE(b->isDefeated);
        runFrames(k.notYet);
        EXPECT_FALSE(b->isDefeated);
        runFrames(k.done - k.notYet);
        EXPECT_TRUE(b->isDefeated);
        EXPECT_FALSE(b->isRemovable);   // it stays in the level
    }
}

// Touches the boss alive, then dead, with the same hero, so the one life lost comes from the first
// touch alone.
TEST_F(BossTest, ADeadBossIgnoresHitsAndNoLongerHurts) {
    Boss* b = bossWorld();
    addHero(b->getPosition() + Vec2f(-40, 0));
    data->initBloodNum();
    const int lives = data->bloodNum;
    heroTouches(b);
    EXPECT_EQ(data->bloodNum, lives - 1) << "a live boss hurts";
    // The hurt left the hero protected; unless this is cleared, the protection and not the death
    // could explain the harmless touch at the end.
    hero->isProtected = false;
    hitTimes(b, 5);
    ASSERT_EQ(b->hp, 0.0f);
    // Waits out the last blink, so that the hit below is refused because of the death and not
    // because of the lock.
    runFrames(121);
    b->hit(Vec2f(10, 0));
    EXPECT_EQ(b->hp, 0.0f);
    EXPECT_EQ(b->armature->getAnimation()->getCurrentMovementID(), "death2");
    b->meet();   // the frame update skips dying characters; even a direct touch is harmless
    EXPECT_EQ(data->bloodNum, lives - 1);
}

TEST_F(BossTest, ItCannotBeStompedNorKnockedByTheInvincibleHero) {
    Boss* b = bossWorld();
    addHero(Vec2f(0, 0));
    data->initBloodNum();
    const int lives = data->bloodNum;
    // This is the pose that makes a shot bounce the hero and yield a coin; on a boss it costs a
    // life like a plain touch.
    heroLandsOn(b);
    heroTouches(b);
    EXPECT_EQ(data->bloodNum, lives - 1);
    EXPECT_FALSE(hero->bounceRequested);
    EXPECT_EQ(queued(kSpCoin), 0);
    hero->isInvincible = true;   // protected since the hurt as well
    heroTouches(b);
    EXPECT_FALSE(b->isHit);
    EXPECT_FLOAT_EQ(b->hp, 100);
    EXPECT_EQ(data->bloodNum, lives - 1);
}

TEST_F(BossTest, WithoutItsBarLayoutItStillFightsAndDies) {
    const std::pair<const char*, const char*> layouts[] = {
        {"not a layout", "{ this is not JSON"},
        {"no hpBar child",
         R"({"version": 1, "root": {"type": "Node", "name": "root", "position": [0, 0], "children": [
              {"type": "Sprite", "name": "hpBgSp", "position": [0, 0], "picture": "css_pics/hp_bg.png"}]}})"},
    };
    for (auto [what, text] : layouts) {
        SCOPED_TRACE(what);
        TearDown();
        SetUp();
        // The temp folder comes first on the search paths, so this file hides the generated
        // layout. It must be written after SetUp() makes the folder and before the boss is built.
        writeFile("node/BossHpNode.csb", text);
        data->setPlaySound(false);
        Boss* b = bossWorld();
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->hpNode);
        EXPECT_FALSE(b->hpBar);
        b->step();
        hitTimes(b, 5);
        EXPECT_EQ(b->hp, 0.0f);
        // With the sound off the defeat comes after 90 frames, so 95 are enough.
        runFrames(95);
        EXPECT_TRUE(b->isDefeated);
    }
}

// --- in the play scene ------------------------------------------------------------

TEST_F(BossTest, TwoBulletsMeetingTheBossInOneFrameTakeTwenty) {
    writeLevel(950, {"....................", "....................", "....................",
                     "....................", "....................", "....................",
                     "....................", "....................", "....................",
                     "..@.........Z.......", "===================="});
    ASSERT_TRUE(startLevel(950));
    // Lets the scene take the boss into play before the shots are placed; the check below confirms
    // that it is active.
    runFrames(2);
    Boss* b = first<Boss>();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->isActive);
    // Two shots on the middle of its body, both in flight towards it.
    const RectF box = frameBox(b);
    const Vec2f at(box.getMidX(), box.origin.y + box.size.height * 0.5f);
    std::vector<Character*> shots;
    for (int i = 0; i < 2; ++i) {
        RefPtr<Character> s = Character::createWithCache(kSpBullet, "bullet.png", at, {0.5f, 0.5f}, {0, 0});
        ASSERT_TRUE(s);
        s->velocity = Vec2f(10, 0);
        // The layer must hold the shot before s goes out of scope, as the pointer kept below does
        // not own it.
        LevelLists::get().tileMapLayer->addChild(s.get());
        shots.push_back(s.get());
    }
    // Guards the set-up: if the shots missed every bone, the hit points below would say nothing
    // about the lock.
    ASSERT_TRUE(game->ifCollideWithBones(b, RectF(at.x - 10, at.y - 10, 20, 20))) << "the shots must meet a bone";
    runFrames(1);
    // Both shots are used up, yet only one counts: 80 is left and not 60.
    EXPECT_FLOAT_EQ(b->hp, 80);
    EXPECT_TRUE(b->hitLocked);
    for (Character* s : shots) EXPECT_TRUE(s->isHit) << "each shot met the boss";
}

TEST_F(BossTest, OnTheBossLevelTheBossWalksToTheHeroAndHurtsIt) {
    ASSERT_TRUE(std::filesystem::exists(contentDir() + "/levels/90.pvr.ccz")) << "the boss level is not built";
    ASSERT_TRUE(startLevel(90));
    Boss* b = first<Boss>();
    ASSERT_TRUE(b);
    data->initBloodNum();
    const int lives = data->bloodNum;
    const float x0 = b->getPositionX();
    int frame = 0;
    // Stops at the first life lost, or after 600 frames (10 seconds), so a boss that never arrives
    // fails the test instead of hanging it.
    while (frame < 600 && data->bloodNum == lives) {
        runFrames(1);
        ++frame;
    }
    EXPECT_EQ(data->bloodNum, lives - 1) << "after " << frame << " frames";
    // At 4 units a step this takes more than 50 steps, which rules out a hero hurt where the boss
    // started.
    EXPECT_LT(b->getPositionX(), x0 - 200);
    EXPECT_TRUE(hero->isProtected);
}

}  // namespace
}  // namespace enemytest

// The turret and its shot with the real armature and sprite frame: the
// rhythm of the shots, where a shot starts and how it creeps, and what the
// hero's stomp and touch do to it.
#include "EnemiesTestKit.h"

#include "actors/BatteryAttack.h"
#include "actors/BatteryAttackBullet.h"
#include "world/LevelLists.h"

namespace enemytest {
namespace {

// Checks the turret in a small text-drawn world where the test calls step() itself, and once in
// the running play scene. In the bare world a shot the turret asks for just waits in the spInfos
// queue of LevelLists, so the tests read the request there, clear it, or build the shot from it by
// hand. In the play scene the frame loop turns requests into shots, and the test only watches the
// queue. SetUp builds no level, so each test has to make its world before it looks for an actor.
class BatteryAttackTest : public EnemiesTest {
protected:
    // The turret stands in column 8, directly above the ground row, and has not been stepped yet,
    // so a test sees it as it was built. Answers null when the world cannot be made.
    BatteryAttack* turretWorld() {
        if (!world({"............", "............", "........T...", "============"})) return nullptr;
        BatteryAttack* t = first<BatteryAttack>();
        EXPECT_TRUE(t);
        return t;
    }
};

TEST_F(BatteryAttackTest, ATurretIsActiveFromItsCreationAndRestsOnItsFirstPicture) {
    BatteryAttack* t = turretWorld();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getTag(), kSpBatteryAttack);
    // Row 2 of four rows has its bottom at 52 and column 8 starts at 416; half a cell more gives
    // (442, 52).
    EXPECT_EQ(t->getPosition(), corner(8, 2) + Vec2f(26, 0));
    EXPECT_EQ(t->getContentSize(), SizeF(56, 40));
    EXPECT_TRUE(t->isActive);
    EXPECT_EQ(t->firePeriod, 300);
    // The counter starts at the full period, which is why the very first step fires.
    EXPECT_EQ(t->fireFrames, 300);
    EXPECT_EQ(t->muzzleOffset, Vec2f(-130, 78));
    EXPECT_EQ(t->armature->getAnimation()->getCurrentMovementID(), "fire");
    EXPECT_FALSE(t->armature->getAnimation()->isPlaying());
    EXPECT_FALSE(t->canOnLift());
}

TEST_F(BatteryAttackTest, ItFiresAtTheFirstStepAndThenEvery301Steps) {
    BatteryAttack* t = turretWorld();
    ASSERT_TRUE(t);
    std::vector<int> shots;
    for (int step = 1; step <= 1000; ++step) {
        t->step();
        if (queued(kSpBatteryAttackBullet) == 0) continue;
        shots.push_back(step);
        ASSERT_EQ(LevelLists::get().spInfos.size(), 1u);
        EXPECT_EQ(LevelLists::get().spInfos[0]->position, t->getPosition() + Vec2f(-130, 78));
        EXPECT_EQ(LevelLists::get().spInfos[0]->velocity, Vec2f(0, 0));
        EXPECT_EQ(t->armature->getAnimation()->getCurrentMovementID(), "fire");
        EXPECT_TRUE(t->armature->getAnimation()->isPlaying());
        // A request left in the queue would be counted as a new shot at every later step.
        LevelLists::get().spInfos.clear();
    }
    // The gap is one step longer than firePeriod; the next shot would come at step 1205, past the
    // end of the loop.
    EXPECT_EQ(shots, (std::vector<int>{1, 302, 603, 904}));
}

// Calls the contact handlers directly, with the hero placed on the turret, so no collision test
// can hide a reaction.
TEST_F(BatteryAttackTest, BulletsTilesAndTouchesDoNothingToTheTurret) {
    BatteryAttack* t = turretWorld();
    addHero(t->getPosition());
    data->initBloodNum();
    const int lives = data->bloodNum;
    const Vec2f at = t->getPosition();
    t->hit(Vec2f(10, 0));
    t->meetLeft(RectF(0, 0, 52, 52));
    t->meetBottom(RectF(0, 0, 52, 52));
    heroTouches(t);
    EXPECT_FALSE(t->isHit);
    EXPECT_FALSE(t->isDying);
    EXPECT_EQ(t->getPosition(), at);
    EXPECT_EQ(data->bloodNum, lives);
}

TEST_F(BatteryAttackTest, AShotStartsBesideTheMuzzleAndCreepsLeftTwoUnitsAStep) {
    BatteryAttack* t = turretWorld();
    t->step();
    ASSERT_EQ(queued(kSpBatteryAttackBullet), 1);
    const Vec2f asked = LevelLists::get().spInfos[0]->position;
    // Nothing in this world serves the queue, so the test creates the shot itself from the
    // requested position, here (312, 130).
    ASSERT_TRUE(LevelLists::get().tileMapLayer->createSpAtPos(kSpBatteryAttackBullet, asked, Vec2f(0, 0), Vec2f(0, 0)));
    BatteryAttackBullet* s = first<BatteryAttackBullet>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getTag(), kSpBatteryAttackBullet);
    EXPECT_EQ(s->getParent(), LevelLists::get().tileMapLayer);
    EXPECT_TRUE(s->isActive);
    EXPECT_FALSE(s->armature);
    EXPECT_EQ(s->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("battery_attack_bullet.png"));
    EXPECT_EQ(s->shotOrigin, asked + Vec2f(26, 0));
    EXPECT_EQ(s->getPosition(), asked + Vec2f(26, 0));
    EXPECT_EQ(s->shotSpeed, -2);
    for (int i = 1; i <= 50; ++i) s->step();
    // Fifty steps of -2 bring the shot from x 338 to x 238; shotOffset is counted from shotOrigin.
    EXPECT_EQ(s->shotOffset, -100);
    // No gravity and no tiles: only x changes.
    EXPECT_EQ(s->getPosition(), asked + Vec2f(26 - 100, 0));
    EXPECT_FALSE(s->canOnLift());
}

TEST_F(BatteryAttackTest, AStompedShotTumblesAwayAndYieldsACoinATouchedOneHurts) {
    for (bool stomp : {true, false}) {
        SCOPED_TRACE(stomp ? "stomp" : "touch");
        // Each case needs a fresh world and fresh data, since the first one leaves a hit shot and
        // a queued coin behind.
        TearDown();
        SetUp();
        ASSERT_TRUE(world({"........", "........", "........", "========"}));
        ASSERT_TRUE(LevelLists::get().tileMapLayer->createSpAtPos(kSpBatteryAttackBullet, corner(4, 1), Vec2f(0, 0), Vec2f(0, 0)));
        BatteryAttackBullet* s = first<BatteryAttackBullet>();
        ASSERT_TRUE(s);
        // The position is only a placeholder: the helpers below move the hero and set the velocity
        // that tells a stomp from a walk.
        addHero(Vec2f(0, 0));
        data->initBloodNum();
        const int lives = data->bloodNum;
        if (stomp) heroLandsOn(s);
        else heroWalksInto(s);
        // Drops earlier sounds, so that the list checked below holds only those of the touch.
        takeSounds();
        heroTouches(s);
        EXPECT_EQ(s->isHit, stomp);
        EXPECT_FALSE(s->isDying);
        EXPECT_EQ(hero->bounceRequested, stomp);
        EXPECT_EQ(queued(kSpCoin), stomp ? 1 : 0);
        EXPECT_EQ(data->bloodNum, stomp ? lives : lives - 1);
        if (stomp) {
            EXPECT_EQ(takeSounds(), (std::vector<std::string>{"Step On", "Hit"}));
            // Knocked the way the falling hero moved.
            EXPECT_EQ(s->velocity, Vec2f(-8, 12));
        }
    }
}

// --- in the play scene ------------------------------------------------------------

TEST_F(BatteryAttackTest, ATurretFarBeyondTheViewKeepsItsRhythm) {
    std::vector<std::string> rows(10, std::string(80, '.'));
    rows.push_back(std::string(80, '='));
    rows[9][2] = '@';
    rows[9][75] = 'T';   // 3900 units in, far right of the view
    writeLevel(951, rows);
    ASSERT_TRUE(startLevel(951));
    BatteryAttack* t = first<BatteryAttack>();
    ASSERT_TRUE(t);
    std::vector<int> shots;
    // The 610 frames leave seven after the third request, enough for it to become a shot as well.
    for (int frame = 1; frame <= 610; ++frame) {
        runFrames(1);
        if (queued(kSpBatteryAttackBullet) > 0) shots.push_back(frame);
    }
    EXPECT_EQ(shots, (std::vector<int>{1, 302, 603}));
    EXPECT_FALSE(t->isVisible());
    // Each request became a shot at the start of the next frame.
    EXPECT_EQ(all<BatteryAttackBullet>().size(), 3u);
}

}  // namespace
}  // namespace enemytest

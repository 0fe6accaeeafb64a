// The hero without a world: walking speeds, facing and movements, hurts,
// protection, the star, death, revive and firing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorsTestKit.h"
#include "actors/Player.h"
#include "data/Constants.h"
#include "engine/UserDefault.h"
#include "engine/armature/Armature.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"

namespace {

using namespace actortest;

// Puts one hero into an empty scene with no tile map, so the numbers checked here come from the
// hero's own rules and not from collisions. The tests set the held-key flags in data and the
// hero's open fields, call step() or setDirection() by hand, and read the result back. Effects
// that last, such as blinking, tinting and protection, need runFrames() instead, because time has
// to pass for them to end.
class PlayerTest : public ActorsTest {
protected:
    // The base class has to run first, since the scene the hero is added to is used right after
    // it. HurtCases calls this again by hand to get a new hero for each row.
    void SetUp() override {
        ActorsTest::SetUp();
        hero = Player::create();
        ASSERT_TRUE(hero);
        scene->addChild(hero.get(), 3);
        LevelLists::get().player = hero.get();
    }
    // One hero step in the air, with nothing around: gravity only changes y.
    float stepX() {
        // A full step runs, not just the sideways part, so y speed and flags also change between
        // two calls.
        hero->step();
        return hero->velocity.x;
    }
    std::string movement() const { return hero->heroArmature->getAnimation()->getCurrentMovementID(); }

    RefPtr<Player> hero;
};

// The start velocity is kInitialVelocity, not zero. Tests that need a standstill must therefore
// clear velocity themselves.
TEST_F(PlayerTest, CreateSetsTheHeroConstants) {
    EXPECT_EQ(hero->getContentSize(), SizeF(45, 90));
    EXPECT_EQ(hero->getAnchorPoint(), Vec2f(0.5f, 0));
    ASSERT_TRUE(hero->heroArmature);
    EXPECT_EQ(hero->armature, nullptr);   // the hero keeps its own armature
    EXPECT_EQ(hero->heroArmature->getPosition(), Vec2f(26, 0));
    EXPECT_EQ(hero->heroArmature->getLocalZOrder(), 3);
    EXPECT_EQ(movement(), "stand");
    EXPECT_EQ(hero->acceleration, kGravity);
    EXPECT_EQ(hero->velocityLimit, kHeroMaxSpeed);
    EXPECT_EQ(hero->velocity, kInitialVelocity);
    EXPECT_EQ(hero->direction, 1);
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());   // the hero is reached through player
}

// The hero from SetUp was made while the data was still registered, so only the second create()
// meets the gap. It has to return null and not a hero without an armature.
TEST_F(PlayerTest, CreateFailsWithoutTheHeroArmature) {
    ArmatureDataManager::getInstance()->removeArmatureData("hero");
    EXPECT_FALSE(Player::create());
}

// Frame 0 gives 1.0 and frame 16 gives 1.0 + 0.25 * 16 = 5.0, which is why the loop has 17 rounds.
// Quarters are exact in binary floats, so plain equality is enough.
TEST_F(PlayerTest, SpeedRampFromStandstill) {
    hero->velocity = {0, 0};
    data->rightHeld = true;
    // 1.0 at once, then +0.25 a frame up to 5, then 5 stays.
    for (int i = 0; i < 17; ++i) EXPECT_EQ(stepX(), 1.0f + 0.25f * float(i)) << "frame " << i;
    // Five more pushes at the limit must not add anything.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(stepX(), 5.0f);
    data->rightHeld = false;
    data->leftHeld = true;
    // Turning does not restart the ramp at -1: the speed goes from 5 to 5 - 0.25 = 4.75 and has to
    // pass through zero first.
    EXPECT_EQ(stepX(), 4.75f);   // turning: 0.25 a frame against the motion
}

// Each start speed is a whole number of 0.125 steps, for example 0.375 = 3 * 0.125, so braking
// lands on zero without a remainder.
TEST_F(PlayerTest, BrakingReachesExactlyZero) {
    struct Case {
        float start;
        int frames;
    };
    // 0.125 a frame: 5 takes 40 frames, the start speed -1 takes 8.
    for (Case c : {Case{5, 40}, Case{-5, 40}, Case{-1, 8}, Case{0.375f, 3}}) {
        hero->velocity = {c.start, 0};
        for (int i = 1; i <= c.frames; ++i) {
            // copysign gives the brake the sign of the start speed, so the value moves towards
            // zero from either side: -5 becomes -5 + 0.125 = -4.875 after one frame.
            const float expect = c.start - std::copysign(0.125f * float(i), c.start);
            ASSERT_EQ(stepX(), expect) << c.start << " frame " << i;
        }
        EXPECT_EQ(hero->velocity.x, 0.0f) << c.start;
        // One more step after the stop shows that the brake does not push the hero off in the
        // other direction.
        EXPECT_EQ(stepX(), 0.0f) << c.start;
        EXPECT_EQ(hero->acceleration.x, 0.0f);
    }
}

// Speed and facing are decided separately: right wins for the push, left wins for the facing.
// Direction 0 is left and goes with a mirrored armature (scale x of -1), direction 1 is right.
TEST_F(PlayerTest, BothDirectionsHeldRunsRightFacingLeft) {
    hero->velocity = {0, 0};
    data->leftHeld = true;
    data->rightHeld = true;
    EXPECT_EQ(stepX(), 1.0f);
    EXPECT_EQ(stepX(), 1.25f);
    EXPECT_EQ(hero->direction, 0);
    EXPECT_EQ(hero->getDirection(), 0);
    EXPECT_EQ(hero->heroArmature->getScaleX(), -1.0f);
    data->leftHeld = false;
    stepX();
    EXPECT_EQ(hero->direction, 1);
    EXPECT_EQ(hero->heroArmature->getScaleX(), 1.0f);
}

TEST_F(PlayerTest, CoastingOnlyActsAboveWalkingSpeed) {
    // A coast count of 0 or less is no coast: at 5 the hero keeps walking rules.
    hero->velocity = {5, 0};
    hero->coasting = true;
    // The coasting flag alone is not enough. With a count of -3 the normal brake applies, 5 -
    // 0.125 = 4.875, and the count is left as it was.
    hero->coastFrames = -3;
    EXPECT_EQ(stepX(), 4.875f);
    EXPECT_EQ(hero->coastFrames, -3);

    // Above 5 with frames left: no braking, limit 10, the count runs down on solid ground only.
    hero->velocity = {8, 0};
    hero->coastFrames = 2;
    // A lift counts as solid ground for the countdown, so this step takes the count from 2 to 1.
    // In the air below, the speed is kept as well but the count stands still.
    hero->onLiftFlag = true;
    EXPECT_EQ(stepX(), 8.0f);
    EXPECT_EQ(hero->velocityLimit.x, 10.0f);
    EXPECT_EQ(hero->coastFrames, 1);
    hero->onLiftFlag = false;
    hero->onGroundFlag = false;
    EXPECT_EQ(stepX(), 8.0f);
    EXPECT_EQ(hero->coastFrames, 1);
    hero->onLiftFlag = true;
    EXPECT_EQ(stepX(), 8.0f);
    EXPECT_EQ(hero->coastFrames, 0);
    // Coast over: above the limit the hero brakes.
    EXPECT_EQ(stepX(), 7.875f);
    // A held direction pushing further out brakes too.
    data->rightHeld = true;
    EXPECT_EQ(stepX(), 7.75f);
    // A press clears coasting at the HUD; standing still clears it here.
    hero->coasting = true;
    hero->coastFrames = 5;
    hero->velocity = {0, 0};
    stepX();
    EXPECT_FALSE(hero->coasting);
    EXPECT_EQ(hero->coastFrames, 0);
}

// Each row first plays the "before" movement, then lets setDirection() choose. Where "before" and
// "expect" are equal, the row proves that the movement was left alone; where they differ, that it
// was switched.
TEST_F(PlayerTest, FacingAndMovements) {
    struct Case {
        const char* name;
        Vec2f velocity;
        bool left, right, onSolid;
        const char* before;
        const char* expect;
    };
    const Case cases[] = {
        {"standing still on ground", {0, 0}, false, false, true, "run", "stand"},
        {"sliding on ground", {2, 0}, false, false, true, "stand", "run"},
        {"walking on ground", {0, 0}, false, true, true, "stand", "run"},
        {"walking in the air keeps the movement", {1, 0}, true, false, false, "stand", "stand"},
        {"rising", {0, 5}, false, false, false, "run", "jumpup"},
        {"falling slowly keeps the movement", {0, -1.5f}, false, false, false, "jumpup", "jumpup"},
        {"falling fast", {0, -3}, false, false, false, "jumpup", "jumpdown"},
    };
    for (const Case& c : cases) {
        hero->heroArmature->getAnimation()->play(c.before, -1, 1);
        // The two shown flags block a repeated start of the jump movements, so they are cleared to
        // keep one row from deciding the next.
        hero->jumpUpShown = false;
        hero->jumpDownShown = false;
        hero->bounceJumpAllowed = true;
        hero->velocity = c.velocity;
        hero->onGroundFlag = c.onSolid;
        data->leftHeld = c.left;
        data->rightHeld = c.right;
        hero->setDirection();
        EXPECT_EQ(movement(), c.expect) << c.name;
        // A fall faster than 2 takes the permission away: -1.5 keeps it, -3 clears it.
        EXPECT_EQ(hero->bounceJumpAllowed, c.velocity.y >= -2) << c.name;
    }
    // A rise starts "jumpup" once; landing (vy = 0) allows the next one.
    hero->velocity = {0, 5};
    hero->jumpUpShown = false;
    hero->setDirection();
    // "run" is put on by hand between two calls with the same rise. If the second call started
    // "jumpup" again, the check below would see it.
    hero->heroArmature->getAnimation()->play("run", -1, 1);
    hero->setDirection();
    EXPECT_EQ(movement(), "run");
    // The ground flag is still false from the last row, so a vertical speed of zero is enough to
    // reset the flag.
    hero->velocity = {0, 0};
    hero->setDirection();
    EXPECT_FALSE(hero->jumpUpShown);
}

TEST_F(PlayerTest, JumpKeepAndBounce) {
    hero->velocity = {0, 0};
    hero->jumpKeep();
    EXPECT_EQ(hero->velocity.y, 12.0f);
    hero->step();
    // The sum is written out so that the test does the same float addition as the step, not a
    // comparison with a rounded 11.2.
    EXPECT_EQ(hero->velocity.y, 12.0f + -0.8f);
    // Without the hold gravity takes over, down to the hero's fall limit of 12.
    for (int i = 0; i < 60; ++i) hero->step();
    // From 11.2 it takes 23.2 / 0.8 = 29 steps to reach -12, so 60 steps run well into the limit.
    // Without it the speed would be about -36.8.
    EXPECT_EQ(hero->velocity.y, -12.0f);
    hero->bounce();
    EXPECT_TRUE(hero->bounceRequested);
}

TEST_F(PlayerTest, HurtCases) {
    struct Case {
        const char* name;
        int lives;
        bool protectedBefore;
        bool invincible;
        int livesAfter;
        bool dying;
        std::vector<std::string> sounds;
    };
    // The last-life row expects 2 and not 0, because dying refills the lives at once.
    const std::vector<Case> cases = {
        {"a life is lost and the hero blinks", 3, false, false, 2, false, {"Hurt"}},
        {"the last life kills", 1, false, false, 2, true, {"Player Dies"}},
        {"protected: nothing", 3, true, false, 3, false, {}},
        {"invincible: nothing", 2, false, true, 2, false, {}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp, and will run TearDown once more at the end. Tearing
        // down first and setting up second keeps those calls in pairs, and no protection or death
        // leaks into the next row.
        ActorsTest::TearDown();
        SetUp();
        data->setBloodNum(c.lives);
        if (c.protectedBefore) hero->protect_for_time(2);
        if (c.invincible) hero->invincible();
        // Empties the sound list, so that sounds from the preparation above are not counted as the
        // hurt's.
        takeSounds();
        hero->hurt();
        EXPECT_EQ(data->bloodNum, c.livesAfter) << c.name;
        // The stored value must follow the one in memory, including the refill after the last
        // life.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("blood_num"), c.livesAfter) << c.name;
        EXPECT_EQ(hero->isDying, c.dying) << c.name;
        EXPECT_EQ(takeSounds(), c.sounds) << c.name;
        EXPECT_TRUE(hero->isProtected) << c.name;
    }
}

TEST_F(PlayerTest, HurtProtectsForTwoSecondsOfBlinking) {
    data->setBloodNum(3);
    hero->hurt();
    hero->hurt();   // ignored while protected
    EXPECT_EQ(data->bloodNum, 2);
    // Two seconds are 120 frames. The check at 60 lies in the middle, and the one at 60 + 62 = 122
    // just past the end.
    runFrames(60);
    EXPECT_TRUE(hero->isProtected);
    runFrames(62);
    EXPECT_FALSE(hero->isProtected);
    // Blinking switches the visibility on and off, so it must not end on a hidden phase.
    EXPECT_TRUE(hero->isVisible());
    hero->hurt();
    EXPECT_EQ(data->bloodNum, 1);
}

TEST_F(PlayerTest, ProtectForTime) {
    hero->protect_for_time(2);
    EXPECT_TRUE(hero->isProtected);
    // 115 frames are just short of the 120 that two seconds take, and 125 just beyond, which
    // leaves a small margin on both sides.
    runFrames(115);
    EXPECT_TRUE(hero->isProtected);
    runFrames(10);
    EXPECT_FALSE(hero->isProtected);
}

TEST_F(PlayerTest, InvincibleForTenSeconds) {
    hero->invincible();
    EXPECT_TRUE(hero->isInvincible);
    EXPECT_TRUE(hero->isProtected);
    // The count of running actions is how the test sees that a second call does not stack another
    // tint on the armature.
    EXPECT_EQ(hero->heroArmature->getNumberOfRunningActions(), 1u);
    hero->invincible();   // already on: nothing new
    EXPECT_EQ(hero->heroArmature->getNumberOfRunningActions(), 1u);
    runFrames(8);   // a tint towards cyan is under way
    EXPECT_LT(hero->heroArmature->getColor().g, 255);
    // 8 + 590 = 598 frames, just under the 600 of ten seconds; the next 10 pass the end.
    runFrames(590);
    EXPECT_TRUE(hero->isInvincible);
    runFrames(10);
    EXPECT_FALSE(hero->isInvincible);
    EXPECT_FALSE(hero->isProtected);
    EXPECT_EQ(hero->heroArmature->getColor(), Color3B::white());
}

// Two deaths are asked for in a row. One sound in the list and 2 lives, not more, show that the
// second call stopped early.
TEST_F(PlayerTest, DyingOnceRefillsTheLives) {
    data->setBloodNum(1);
    hero->velocity = {3, 5};
    takeSounds();
    hero->letDying(kStageTimeUp);
    hero->letDying(kStageFailed);   // ignored
    EXPECT_TRUE(hero->isDying);
    EXPECT_EQ(hero->velocity, Vec2f(0, 0));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Player Dies"});
    EXPECT_EQ(movement(), "dead");
    EXPECT_EQ(data->bloodNum, 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("blood_num"), 2);
    // Without a reward video the result screen would follow after 0.5 s.
    EXPECT_FALSE(data->ifRewardVideoReady());
    // 40 frames are longer than the half second (30 frames) of the delay, so no action may be left
    // on the hero.
    runFrames(40);
    EXPECT_EQ(hero->getNumberOfRunningActions(), 0u);
}

// The time left is raised to at least 29 and never cut: 10 becomes 29, while 30 and 100 stay. The
// cases share one hero, which works because revive() clears isDying and so lets letDying() act
// again.
TEST_F(PlayerTest, ReviveCases) {
    struct Case {
        int timeLeft;
        int expect;
    };
    for (Case c : {Case{10, 29}, Case{29, 29}, Case{30, 30}, Case{100, 100}}) {
        hero->letDying(kStageFailed);
        hero->safePosition = {300, 104};
        hero->setPosition({900, -20});
        data->timeLeft = c.timeLeft;
        // Everything is switched on beforehand, so a flag that revive() forgot would still be true
        // below.
        data->leftHeld = data->rightHeld = data->fireHeld = data->jumpHeld = data->paused = true;
        hero->revive();
        EXPECT_FALSE(hero->isDying);
        EXPECT_EQ(data->timeLeft, c.expect) << c.timeLeft;
        EXPECT_EQ(hero->getPosition(), Vec2f(300, 104));
        EXPECT_TRUE(hero->onGroundFlag);
        EXPECT_FALSE(data->leftHeld || data->rightHeld || data->fireHeld || data->jumpHeld || data->paused);
        EXPECT_EQ(movement(), "stand");
        EXPECT_TRUE(hero->isProtected);
        // Lets the protection given by revive() run out before the next case starts.
        runFrames(125);
        EXPECT_FALSE(hero->isProtected);
    }
}

TEST_F(PlayerTest, FireSpendsABulletAndQueuesTheShot) {
    hero->setPosition({400, 104});
    // With no bullets, fire() must neither queue a shot nor make a sound.
    data->setBulletNum(0);
    takeSounds();
    hero->fire();
    EXPECT_TRUE(LevelLists::get().spInfos.empty());
    EXPECT_TRUE(takeSounds().empty());

    data->setBulletNum(3);
    hero->fire();
    EXPECT_EQ(data->bulletNum, 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("bullet_num"), 2);
    ASSERT_EQ(LevelLists::get().spInfos.size(), 1u);
    EXPECT_EQ(LevelLists::get().spInfos[0]->kind, kSpBullet);
    // The shot starts at an offset of (-26, +49) from the hero's position: 400 - 26 = 374 and 104
    // + 49 = 153.
    EXPECT_EQ(LevelLists::get().spInfos[0]->position, Vec2f(374, 153));
    EXPECT_EQ(LevelLists::get().spInfos[0]->velocity, Vec2f(0, 0));
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Fireball"});
}

}  // namespace

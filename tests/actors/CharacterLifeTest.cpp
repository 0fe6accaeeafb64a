// Being hit, tumbling, dying, landing on others, coins and the hero's touch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorsTestKit.h"
#include "actors/Player.h"
#include "data/Constants.h"
#include "world/Character.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"

namespace {

using namespace actortest;

// A 40 x 40 bottom-anchored character that counts its meet() calls and meets no tiles.
class Dummy : public Character {
public:
    // The bottom-centre anchor puts the box 20 to each side of the position and 40 above it, the
    // geometry that the box cases below rely on. The check is an EXPECT because gtest's ASSERT
    // macros return void and cannot be used in a function that returns a value.
    static RefPtr<Dummy> make(SpriteType tag = kSpNormal1) {
        RefPtr<Dummy> c(new Dummy());
        EXPECT_TRUE(c->initWithSpriteFrame(addSolidFrame("test/box40.png", 40, 40)));
        c->setAnchorPoint({0.5f, 0});
        c->setTag(tag);
        return c;
    }
    void meet() override { ++meets; }
    // An empty table means that no floor, wall or ceiling can alter a result here.
    SurroundingTiles getSurroundingTiles() override { return {}; }
    int meets = 0;
};

// A lift answers stepOnTop from the rider's pending velocity.
class DummyLift : public Dummy {
public:
    static RefPtr<DummyLift> make() {
        RefPtr<DummyLift> c(new DummyLift());
        EXPECT_TRUE(c->initWithSpriteFrame(addSolidFrame("test/box40.png", 40, 40)));
        c->setAnchorPoint({0.5f, 0});
        return c;
    }
    bool isLift() override { return true; }
};

class CharacterLifeTest : public ActorsTest {
protected:
    // The dummy has to be in the running scene, since its spin and its dying delay are actions
    // that advance with the scene's frames.
    RefPtr<Dummy> addDummy(SpriteType tag = kSpNormal1) {
        auto d = Dummy::make(tag);
        scene->addChild(d.get());
        return d;
    }
};

// The sign of the striker's x speed picks the side and its size does not matter: 3 gives +8, while
// 0 and -0.5 both give -8. The striker's y of 5 leaves no trace, as the upward speed is 12 in each
// case.
TEST_F(CharacterLifeTest, HitKnocksAwayByTheStrikersDirection) {
    struct Case {
        float strikerX;
        Vec2f velocity;
        float rotation;
    };
    // A striker standing still (v.x = 0) knocks to the left.
    for (const Case& c : {Case{3, {8, 12}, 1800}, Case{0, {-8, 12}, -1800}, Case{-0.5f, {-8, 12}, -1800}}) {
        // A fresh dummy is needed for each case, because a character that was already hit ignores
        // the next hit.
        auto d = addDummy();
        // Both flags start set so that the onSolid check below proves that the hit clears them; a
        // character still marked as standing would not be pulled down by gravity.
        d->onGroundFlag = true;
        d->onLiftFlag = true;
        takeSounds();
        d->hit({c.strikerX, 5});
        EXPECT_TRUE(d->isHit);
        EXPECT_EQ(d->velocity, c.velocity) << c.strikerX;
        EXPECT_EQ(d->velocityLimit, Vec2f(50, -160)) << c.strikerX;
        // The anchor moves from the feet to the middle, so the spin turns about the centre of the
        // body.
        EXPECT_EQ(d->getAnchorPoint(), Vec2f(0.5f, 0.5f));
        EXPECT_FALSE(d->onSolid());
        EXPECT_EQ(takeSounds(), std::vector<std::string>{"Hit"});
        // At 60 frames a second, 121 frames is just over 2 seconds, enough for the full 1800
        // degrees, which is five turns. The sign of the rotation follows the sign of the knock.
        runFrames(121);   // the 2-second spin
        EXPECT_NEAR(d->getRotation(), c.rotation, 1e-2f) << c.strikerX;
        EXPECT_FALSE(d->isRemovable);
        runFrames(121);   // and 2 more seconds
        EXPECT_TRUE(d->isRemovable) << c.strikerX;
    }
}

TEST_F(CharacterLifeTest, SecondHitChangesNothing) {
    auto d = addDummy();
    d->hit({1, 0});
    // A speed that no hit produces is written in, so a second hit that took effect would show up
    // as (-8, 12).
    d->velocity = {3, 4};
    takeSounds();
    d->hit({-1, 0});
    EXPECT_EQ(d->velocity, Vec2f(3, 4));
    EXPECT_EQ(d->velocityLimit, Vec2f(50, -160));
    EXPECT_TRUE(takeSounds().empty());
    // One action means that the second hit did not start another spin and removal timer beside the
    // first.
    EXPECT_EQ(d->getNumberOfRunningActions(), 1u);
}

TEST_F(CharacterLifeTest, HitStepFliesWithoutTilesOrCarry) {
    auto d = addDummy();
    d->setPosition({200, 100});
    // The carry would put x at 199 if it were added. The expected 192 is 200 - 8, so a knocked
    // character no longer moves with what carried it.
    d->carryOffset = {7, 0};
    d->hit({0, 0});
    d->hit_step();
    // Gravity is added before the move, so the first step already rises by 11.2 instead of 12 and
    // ends at y = 111.2.
    const float vy = 12.0f + -0.8f;
    EXPECT_EQ(d->velocity, Vec2f(-8, vy));
    EXPECT_EQ(d->getPosition(), Vec2f(192, 100.0f + vy));
    EXPECT_EQ(d->acceleration, kGravity);
    EXPECT_EQ(d->velocityLimit, kHitMaxSpeed);
    // Later steps fall at most at 16 under the hit limits.
    for (int i = 0; i < 60; ++i) d->hit_step();
    // From 11.2 it takes 34 steps of -0.8 to reach -16, so 60 steps are well past the clamp. The
    // -160 in the hit limit does not let the fall go faster.
    EXPECT_EQ(d->velocity, Vec2f(-8, -16));
    EXPECT_FALSE(d->onSolid());
}

TEST_F(CharacterLifeTest, StepOnTopCases) {
    // This character's box is (0, 0, 100, 50); the other is 40 x 40 on its feet.
    struct Case {
        const char* name;
        Vec2f otherPos;
        float ownVy, otherVy;
        bool hitFirst;
        bool expect;
    };
    // At (50, 45) the other's box overlaps by 40 x 5, which is wide; at (118, 20) it overlaps by 2
    // x 30, which is tall. The closing speed is own vy minus the other's vy, so -11 gives 11 and
    // passes the tall limit of 10, while -10 does not.
    const Case cases[] = {
        {"feet inside a wide overlap, coming down", {50, 45}, 0, -3, false, true},
        {"wide overlap, no closing speed", {50, 45}, 0, 0, false, false},
        {"tall overlap needs rel > 10", {118, 20}, 0, -11, false, true},
        {"tall overlap at rel = 10 is not enough", {118, 20}, 0, -10, false, false},
        {"tall overlap, slow", {118, 20}, 0, -5, false, false},
        {"head inside, feet below", {50, -30}, 0, -20, false, false},
        {"a knocked character carries nobody", {50, 45}, 0, -3, true, false},
    };
    for (const Case& c : cases) {
        auto self = addDummy();
        auto other = addDummy();
        // The box is given directly because self takes no step in this test.
        self->ownRect = RectF(0, 0, 100, 50);
        self->velocity = {0, c.ownVy};
        other->setPosition(c.otherPos);
        other->velocity = {0, c.otherVy};
        // The hit comes after the speeds are set and lifts self's vy to 12, a closing speed of 15
        // against the other's -3. The refusal therefore comes from being knocked and not from a
        // lack of closing speed.
        if (c.hitFirst) self->hit({1, 0});
        EXPECT_EQ(self->stepOnTop(other.get()), c.expect) << c.name;
    }
}

TEST_F(CharacterLifeTest, LiftReadsTheRidersPendingVelocity) {
    auto lift = DummyLift::make();
    scene->addChild(lift.get());
    auto rider = addDummy();
    lift->ownRect = RectF(0, 0, 100, 50);
    rider->setPosition({50, 45});
    // The velocity stays at -3 for both questions, so the change of answer can come from the
    // pending velocity alone.
    rider->velocity = {0, -3};
    rider->pendingVelocity = {0, 0};
    EXPECT_FALSE(lift->stepOnTop(rider.get()));
    rider->pendingVelocity = {0, -3};
    EXPECT_TRUE(lift->stepOnTop(rider.get()));
}

TEST_F(CharacterLifeTest, StepOnTopWithSoundAsksAboutTheHero) {
    auto hero = Player::create();
    ASSERT_TRUE(hero);
    scene->addChild(hero.get());
    // stepOnTopWithSound takes no argument and finds the hero through the level lists, so the hero
    // must be registered before the call.
    LevelLists::get().player = hero.get();
    auto enemy = addDummy();
    enemy->ownRect = RectF(0, 0, 100, 50);
    hero->setPosition({50, 45});
    hero->velocity = {0, -4};
    takeSounds();
    EXPECT_TRUE(enemy->stepOnTopWithSound());
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Step On"});
    hero->setPosition({50, -50});   // the head inside, the feet below the box
    EXPECT_FALSE(enemy->stepOnTopWithSound());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(CharacterLifeTest, BeforeMeetLetsTheInvincibleHeroKnockAwayAllButBossAndBullet) {
    auto hero = Player::create();
    ASSERT_TRUE(hero);
    scene->addChild(hero.get());
    LevelLists::get().player = hero.get();
    // The hero's speed to the right is the striker's direction, hence the knock of (8, 12)
    // expected below.
    hero->velocity = {3, 0};
    struct Case {
        SpriteType tag;
        bool invincible;
        bool dying;
        bool knocked;
        int meets;
    };
    const Case cases[] = {
        {kSpNormal1, false, false, false, 1}, {kSpNormal1, true, false, true, 1},
        {kSpBoss, true, false, false, 1},     {kSpBullet, true, false, false, 1},
        {kSpNormal1, true, true, false, 0},
    };
    for (const Case& c : cases) {
        auto d = addDummy(c.tag);
        hero->isInvincible = c.invincible;
        // Dying is tested ahead of the rest: the last case has an invincible hero, yet it gets
        // neither a knock nor a meet.
        d->isDying = c.dying;
        d->beforeMeet();
        EXPECT_EQ(d->isHit, c.knocked) << c.tag;
        if (c.knocked) {
            EXPECT_EQ(d->velocity, Vec2f(8, 12));
        }
        // Being knocked away does not replace the meeting, as meet still runs once for a knocked
        // character.
        EXPECT_EQ(d->meets, c.meets) << c.tag;
    }
}

TEST_F(CharacterLifeTest, DyingCharacterIsRemovableAfterOneSecond) {
    auto d = addDummy();
    d->letDying(kStageFailed);
    EXPECT_TRUE(d->isDying);
    // The two waits bracket the one-second delay: 55 frames is about 0.92 s and 65 frames about
    // 1.08 s.
    runFrames(55);
    EXPECT_FALSE(d->isRemovable);
    runFrames(10);
    EXPECT_TRUE(d->isRemovable);
}

TEST_F(CharacterLifeTest, RiseCoinQueuesACoinAtThePosition) {
    auto d = addDummy();
    d->setPosition({130, 260});
    // The coin is not built here. A description with kind, position and zero velocity is appended
    // to the queue, and the bullet added next lands behind it, so the order of requests is kept.
    d->riseCoin(1);
    LevelLists::get().addSp(kSpBullet, {1, 2}, {3, 4});
    ASSERT_EQ(LevelLists::get().spInfos.size(), 2u);
    EXPECT_EQ(LevelLists::get().spInfos[0]->kind, kSpCoin);
    EXPECT_EQ(LevelLists::get().spInfos[0]->position, Vec2f(130, 260));
    EXPECT_EQ(LevelLists::get().spInfos[0]->velocity, Vec2f(0, 0));
    EXPECT_EQ(LevelLists::get().spInfos[1]->kind, kSpBullet);
    EXPECT_EQ(LevelLists::get().spInfos[1]->velocity, Vec2f(3, 4));
    EXPECT_EQ(LevelLists::get().spInfos[0]->getReferenceCount(), 1u);   // the queue holds the only reference
}

TEST_F(CharacterLifeTest, DefaultQueries) {
    auto d = addDummy();
    EXPECT_FALSE(d->isArmor());
    EXPECT_FALSE(d->isLift());
    EXPECT_TRUE(d->canOnLift());
    EXPECT_FALSE(d->isActive);
    d->active();
    EXPECT_TRUE(d->isActive);
    d->inactive();
    EXPECT_FALSE(d->isActive);
}

}  // namespace

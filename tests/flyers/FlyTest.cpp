// The winged enemies: the fly's bounces, its three states under stomps and
// touches, the hovering fly's path and its fall after losing its wings.
#include "FlyerTestKit.h"

#include "actors/Fly.h"
#include "actors/Fly2.h"

namespace flyertest {
namespace {

// Builds one-fly levels from small text maps and drives the fly by hand, with no frame loop: step
// for motion, touch and then meet for contact. touch has to come before meet, because it records
// the fly's box and places the hero against it. A stomp takes flyState from kFlying to kFalling,
// landing takes it on to kWalking, and a stomp there kills. Landings are compared exactly with
// kGround, so a fly has to stop on the tile top itself, not near it.
constexpr float kGround = 52;   // the top of the bottom row

TEST_F(FlyersTest, AFlyingFlyBouncesOffTheFloorAtTenAndDriftsLeft) {
    writeLevel(3, flyerRows('f', 15, 6));
    ASSERT_TRUE(buildWorld(3));
    Fly* fly = first<Fly>();
    ASSERT_TRUE(fly);
    const float x0 = fly->getPositionX();

    std::vector<int> bounces;
    for (int i = 1; i <= 200; ++i) {
        fly->step();
        EXPECT_GE(fly->getPositionY(), kGround) << "step " << i;
        // The speed is exactly 10 only on the step that lands, since the next step already takes
        // 0.3 off it; so each landing is recorded once.
        if (fly->velocity.y == 10) {
            EXPECT_EQ(fly->getPositionY(), kGround) << "step " << i;
            bounces.push_back(i);
        }
        EXPECT_FLOAT_EQ(fly->getPositionX(), x0 - float(i)) << "step " << i;
    }
    // The fall from the start height ends at bounces[0] and is shorter than a hop, so only the
    // gaps between landings are compared.
    ASSERT_GE(bounces.size(), 3u);
    // Every hop takes the same time and stays a flying fly.
    EXPECT_EQ(bounces[2] - bounces[1], bounces[1] - bounces[0]);
    EXPECT_EQ(fly->flyState, Fly::kFlying);
}

TEST_F(FlyersTest, AFlyRisingIntoACeilingTurnsDownWithoutMovingUp) {
    std::vector<std::string> rows = flyerRows('f', 15, 8);
    rows[6] = std::string(30, '=');   // a ceiling two cells up
    writeLevel(3, rows);
    ASSERT_TRUE(buildWorld(3));
    Fly* fly = first<Fly>();
    ASSERT_TRUE(fly);
    float highest = 0;
    bool turned = false;
    for (int i = 0; i < 200; ++i) {
        const float before = fly->getPositionY();
        const float vy = fly->velocity.y;
        fly->step();
        highest = std::max(highest, fly->getPositionY());
        // Tells a ceiling hit from the top of a hop. A hit at speed 7 gives -(7 - 0.3) = -6.7,
        // while at the top 0.1 becomes -0.2, which is not the 0.2 this asks for.
        if (vy > 0 && fly->velocity.y < 0 && fly->velocity.y == -(vy - 0.3f)) {
            EXPECT_EQ(fly->getPositionY(), before);   // that step's rise is dropped
            turned = true;
        }
    }
    EXPECT_TRUE(turned);
    // 156 is the underside of row 6: (10 - 1 - 6) * 52. A free hop adds 9.7 + 9.4 + ... + 0.1,
    // about 162, and would carry the feet from 52 to about 214.
    EXPECT_LT(highest, 156);   // it never gets up past the ceiling
}

// --- stomps and touches ----------------------------------------------------------------------

struct MeetCase {
    const char* name;
    int state;
    bool fromAbove;
    int stateAfter;
    bool dying, hurt, bounced;
    int coins;
};

void PrintTo(const MeetCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one in FlyersTest.
class FlyMeetTest : public FlyersTest, public ::testing::WithParamInterface<MeetCase> {};

TEST_P(FlyMeetTest, StompsTakeTheWingsThenTheLifeTouchesHurt) {
    const MeetCase& c = GetParam();
    writeLevel(3, flyerRows('f', 15, 6));
    ASSERT_TRUE(buildWorld(3));
    Fly* fly = first<Fly>();
    ASSERT_TRUE(fly && addHero({}));
    data->setBloodNum(3);
    fly->flyState = c.state;
    // Rising at 4, so that the (-1, 0) expected after a stomp proves the climb was cancelled. For
    // a side touch, touch() sets the vertical speed to 0 itself.
    fly->velocity = Vec2f(-1, 4);
    touch(fly, hero, c.fromAbove);
    // Drops what was heard during set-up, so the count below covers meet() alone.
    takeSounds();

    fly->meet();
    EXPECT_EQ(fly->flyState, c.stateAfter);
    EXPECT_EQ(fly->isDying, c.dying);
    const HeroOutcome h = heroOutcome(data, hero);
    EXPECT_EQ(h.hurt, c.hurt);
    EXPECT_EQ(h.bounced, c.bounced);
    EXPECT_EQ(queuedOfKind(kSpCoin), c.coins);
    const std::vector<std::string> heard = takeSounds();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Step On"), c.bounced ? 1 : 0);
    if (c.state == Fly::kFlying && c.bounced) {
        // Wingless: it drops straight, keeping its walk, and shows its legs.
        EXPECT_EQ(fly->velocity, Vec2f(-1, 0));
        EXPECT_EQ(fly->armature->getAnimation()->getCurrentMovementID(), "run");
    }
    if (c.dying) {
        EXPECT_EQ(fly->armature->getAnimation()->getCurrentMovementID(), "death1");
        EXPECT_FLOAT_EQ(fly->armature->getAnimation()->getSpeedScale(), 5);
    }
}

// The two falling rows expect nothing at all: until it lands, a wingless fly neither hurts the
// hero nor can be stomped, so a hero still overlapping it after the first stomp causes no second
// effect. Only the stomp that kills pays a coin.
INSTANTIATE_TEST_SUITE_P(
    States, FlyMeetTest,
    ::testing::Values(MeetCase{"FlyingStomped", Fly::kFlying, true, Fly::kFalling, false, false, true, 0},
                      MeetCase{"FlyingTouched", Fly::kFlying, false, Fly::kFlying, false, true, false, 0},
                      MeetCase{"WalkingStomped", Fly::kWalking, true, Fly::kWalking, true, false, true, 1},
                      MeetCase{"WalkingTouched", Fly::kWalking, false, Fly::kWalking, false, true, false, 0},
                      MeetCase{"FallingStomped", Fly::kFalling, true, Fly::kFalling, false, false, false, 0},
                      MeetCase{"FallingTouched", Fly::kFalling, false, Fly::kFalling, false, false, false, 0}),
    [](const ::testing::TestParamInfo<MeetCase>& i) { return std::string(i.param.name); });

TEST_F(FlyersTest, AFlyStompedInTheAirDropsLandsWalksAndCanBeStompedAgain) {
    writeLevel(3, flyerRows('f', 15, 4));
    ASSERT_TRUE(buildWorld(3));
    Fly* fly = first<Fly>();
    ASSERT_TRUE(fly && addHero({}));
    touch(fly, hero, true);
    fly->meet();
    ASSERT_EQ(fly->flyState, Fly::kFalling);

    int steps = 0;
    // The cap makes a fly that never lands fail the state check below instead of hanging the test.
    while (fly->flyState == Fly::kFalling && steps < 200) {
        const float x = fly->getPositionX();
        fly->step();
        EXPECT_FLOAT_EQ(fly->getPositionX(), x - 1);   // no horizontal change on the way down
        ++steps;
    }
    ASSERT_EQ(fly->flyState, Fly::kWalking);
    EXPECT_EQ(fly->getPositionY(), kGround);
    // Thirty steps into a hop a flying fly would be about 160 units up, so this count cannot
    // mistake a bounce for a walk.
    for (int i = 0; i < 30; ++i) fly->step();
    EXPECT_EQ(fly->getPositionY(), kGround);   // walking, no more hops
    EXPECT_EQ(fly->velocity, Vec2f(-1, 0));

    // Clears the first stomp's request, so the last check can be met only by the second one.
    hero->bounceRequested = false;
    touch(fly, hero, true);
    fly->meet();
    EXPECT_TRUE(fly->isDying);
    EXPECT_TRUE(hero->bounceRequested);
}

// --- the hovering fly --------------------------------------------------------------------------

TEST_F(FlyersTest, AHoveringFlyTurnsAt102AndMinus102AndIgnoresTiles) {
    // Ground a cell under it and a ceiling a cell over it: the path crosses both.
    writeLevel(3, flyerRows('2', 15, 5, {{15, 3, '='}, {15, 7, '='}}));
    ASSERT_TRUE(buildWorld(3));
    Fly2* fly = first<Fly2>();
    ASSERT_TRUE(fly);
    const Vec2f origin = fly->hoverOrigin;
    ASSERT_EQ(fly->getPosition(), origin);

    std::vector<float> turns;
    float prevSpeed = fly->hoverSpeed;
    for (int i = 0; i < 300; ++i) {
        fly->step();
        EXPECT_EQ(fly->getPosition(), origin + Vec2f(0, fly->hoverOffset));
        // A change of hoverSpeed marks a turn, and the offset after that step is the height where
        // it happened.
        if (fly->hoverSpeed != prevSpeed) turns.push_back(fly->hoverOffset);
        prevSpeed = fly->hoverSpeed;
    }
    // Three turns take 102 + 204 + 204 = 510 units of travel, so 300 steps are enough from 1.7
    // units a step upwards.
    ASSERT_GE(turns.size(), 3u);
    EXPECT_EQ(turns[0], 102);
    EXPECT_EQ(turns[1], -102);
    EXPECT_EQ(turns[2], 102);
    EXPECT_EQ(fly->velocity, Vec2f(-1, 0));   // hovering leaves its walk alone
    EXPECT_EQ(fly->flyState, Fly::kFlying);
}

TEST_F(FlyersTest, AHoveringFlyStompedFallsUnderGravityAndWalksAfterLanding) {
    writeLevel(3, flyerRows('2', 15, 5));
    ASSERT_TRUE(buildWorld(3));
    Fly2* fly = first<Fly2>();
    ASSERT_TRUE(fly && addHero({}));
    // Moves it off hoverOrigin first, so a fall that wrongly began at the origin would show in the
    // height checked below.
    for (int i = 0; i < 10; ++i) fly->step();
    touch(fly, hero, true);
    fly->meet();
    ASSERT_EQ(fly->flyState, Fly::kFalling);
    EXPECT_TRUE(hero->bounceRequested);

    const float y = fly->getPositionY();
    fly->step();
    // The fall starts from rest and gravity acts before the move, so the first step drops exactly
    // 0.3.
    EXPECT_FLOAT_EQ(fly->getPositionY(), y - 0.3f);
    int steps = 0;
    while (fly->flyState == Fly::kFalling && steps++ < 200) fly->step();
    ASSERT_EQ(fly->flyState, Fly::kWalking);
    EXPECT_EQ(fly->getPositionY(), kGround);
    const float x = fly->getPositionX();
    for (int i = 0; i < 10; ++i) fly->step();
    EXPECT_FLOAT_EQ(fly->getPositionX(), x - 10);
    EXPECT_EQ(fly->getPositionY(), kGround);
}

}  // namespace
}  // namespace flyertest

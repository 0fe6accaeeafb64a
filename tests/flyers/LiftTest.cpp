// The lifts: the swing of Lift and SideLift, who stands on a lift, the
// hero landing on one, the drop lift's count under standing and jumping,
// the bridge, and a side lift carrying its rider.
#include <algorithm>
#include <cmath>

#include "FlyersTestKit.h"

#include "actors/Bridge.h"
#include "actors/DropLift.h"
#include "actors/Ghost.h"
#include "actors/Normal1.h"
#include "actors/SideLift.h"

namespace flyertest {
namespace {

constexpr int kRows = 10;

// An open world with ground in the bottom row and one map character at (column, row).
std::vector<std::string> worldWith(char c, int column, int row, size_t columns = 30) {
    std::vector<std::string> rows(kRows, std::string(columns, '.'));
    rows.back() = std::string(columns, '=');
    rows[size_t(row)][size_t(column)] = c;
    return rows;
}

// --- the swing -------------------------------------------------------------------------

struct SwingCase {
    char mapChar;
    bool vertical;
};

class SwingTest : public FlyersTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(SwingTest, StartsUpOrRightTurnsOncePast130AndKeepsTheOtherCoordinate) {
    const SwingCase c = GetParam();
    writeLevel(3, worldWith(c.mapChar, 10, 4));
    ASSERT_TRUE(buildWorld(3));
    Lift* lift = first<Lift>();
    ASSERT_TRUE(lift);
    const Vec2f home = lift->liftHome;

    std::vector<float> offsets;
    for (int i = 0; i < 400; ++i) {
        lift->step();
        const Vec2f p = lift->getPosition();
        // Only its own axis moves, and the position follows the offset exactly.
        EXPECT_EQ(c.vertical ? p.x : p.y, c.vertical ? home.x : home.y);
        EXPECT_EQ(c.vertical ? p.y : p.x, (c.vertical ? home.y : home.x) + lift->liftOffset);
        offsets.push_back(lift->liftOffset);
    }
    EXPECT_NEAR(offsets[0], 130.0f / 90.0f, 1e-6);   // up, or right, first
    // 91 steps take it past 130; the 92nd is the first on the way back.
    EXPECT_GT(offsets[90], 130);
    EXPECT_LT(offsets[91], offsets[90]);
    const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end());
    EXPECT_GT(*hi, 131);
    EXPECT_LT(*hi, 131.5f);
    EXPECT_LT(*lo, -131);
    EXPECT_GT(*lo, -131.5f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SwingTest, ::testing::Values(SwingCase{'-', true}, SwingCase{'~', false}));

TEST_F(FlyersTest, ABridgeNeverMovesAndShrugsOffShots) {
    std::vector<std::string> rows = worldWith('_', 6, 8);
    writeLevel(3, rows);
    ASSERT_TRUE(buildWorld(3));
    Bridge* bridge = first<Bridge>();
    ASSERT_TRUE(bridge);
    const Vec2f at = bridge->getPosition();
    for (int i = 0; i < 100; ++i) bridge->step();
    bridge->hit(Vec2f(13, 0));
    EXPECT_EQ(bridge->getPosition(), at);
    EXPECT_FALSE(bridge->isHit);
    EXPECT_TRUE(bridge->isLift());
    EXPECT_FALSE(bridge->canOnLift());
    // The bridge tile stays as a picture over it.
    EXPECT_EQ(world->itemsLayer->getTileGIDAt(Vec2f(6, 8)), 68u);
}

// --- who stands on a lift ----------------------------------------------------------------

struct StandCase {
    const char* name;
    float dx;        // the rider's x from the lift's left edge
    float feet;      // the rider's feet above the lift's top edge
    bool ghost;      // a rider that may not ride lifts
    bool standing;
};

void PrintTo(const StandCase& c, std::ostream* os) { *os << c.name; }

class StandTest : public FlyersTest, public ::testing::WithParamInterface<StandCase> {};

TEST_P(StandTest, FeetWithinOneUnitOfTheTopEdgeOverTheLift) {
    const StandCase& c = GetParam();
    writeLevel(3, worldWith('-', 10, 4));
    ASSERT_TRUE(buildWorld(3));
    Lift* lift = first<Lift>();
    ASSERT_TRUE(lift);
    const Vec2f top = lift->getPosition();   // its top-left corner
    Character* rider = nullptr;
    if (c.ghost) {
        RefPtr<Ghost> g = Ghost::create();
        ASSERT_TRUE(g);
        world->addChild(g.get());
        rider = g.get();
    } else {
        rider = addHero({});
    }
    ASSERT_TRUE(rider);
    rider->setPosition(top + Vec2f(c.dx, c.feet));
    EXPECT_EQ(lift->spOnLift(rider), c.standing);
}

INSTANTIATE_TEST_SUITE_P(
    Riders, StandTest,
    ::testing::Values(StandCase{"OnTheEdge", 100, 0, false, true},
                      StandCase{"JustAboveTouchesNothing", 100, 0.99f, false, false},
                      StandCase{"JustInside", 100, -0.99f, false, true},
                      StandCase{"OneUnitInside", 100, -1, false, false},
                      StandCase{"OneUnitAbove", 100, 1, false, false},
                      StandCase{"HalfOverTheRightEnd", 208 + 22, 0, false, true},
                      StandCase{"BesideTheRightEnd", 208 + 23, 0, false, false},
                      StandCase{"AGhost", 100, 0, true, false}),
    [](const ::testing::TestParamInfo<StandCase>& i) { return std::string(i.param.name); });

// --- the hero landing on a lift ------------------------------------------------------------

struct LandCase {
    const char* name;
    float feet;        // the hero's feet above the lift's top edge
    float pendingVy;   // the hero's pendingVelocity.y
    bool onGround;
    bool lands;
};

void PrintTo(const LandCase& c, std::ostream* os) { *os << c.name; }

class LandTest : public FlyersTest, public ::testing::WithParamInterface<LandCase> {};

TEST_P(LandTest, AFallingHeroLandsOnTheTopEdge) {
    const LandCase& c = GetParam();
    writeLevel(3, worldWith('-', 10, 4));
    ASSERT_TRUE(buildWorld(3));
    Lift* lift = first<Lift>();
    ASSERT_TRUE(lift && addHero({}));
    const Vec2f top = lift->getPosition() + Vec2f(100, 0);
    lift->ownRect = lift->getBoundingBox();   // as the frame update records it
    hero->setPosition(top + Vec2f(0, c.feet));
    hero->nextPosition = hero->getPosition();
    hero->velocity = Vec2f(0, c.pendingVy);
    hero->pendingVelocity = Vec2f(0, c.pendingVy);
    hero->onGroundFlag = c.onGround;

    lift->meet();
    if (c.lands) {
        EXPECT_EQ(hero->getPosition(), top);
        EXPECT_EQ(hero->velocity.y, 0);
    } else {
        EXPECT_EQ(hero->getPosition(), top + Vec2f(0, c.feet));
        EXPECT_EQ(hero->velocity.y, c.pendingVy);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LandTest,
                         ::testing::Values(LandCase{"Falling", -5, -5, false, true},
                                           LandCase{"FallingFast", -20, -16, false, true},
                                           LandCase{"Rising", -5, 6, false, false},
                                           LandCase{"OnGround", -5, -5, true, false},
                                           LandCase{"HeadInside", -95, -5, false, false}),
                         [](const ::testing::TestParamInfo<LandCase>& i) { return std::string(i.param.name); });

// --- the drop lift ---------------------------------------------------------------------------

struct DropCase {
    const char* name;
    std::string pattern;   // per step: 'S' the hero stands on it, '.' the hero is away
    bool falls;
};

void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class DropCountTest : public FlyersTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropCountTest, FallsAfterThirtyStandingStepsInARow) {
    const DropCase& c = GetParam();
    writeLevel(3, worldWith('v', 10, 4));
    ASSERT_TRUE(buildWorld(3));
    DropLift* lift = first<DropLift>();
    ASSERT_TRUE(lift && addHero({}));
    const Vec2f top = lift->getPosition() + Vec2f(100, 0);
    for (char s : c.pattern) {
        hero->setPosition(top + Vec2f(0, s == 'S' ? 0 : 40));
        lift->step();
    }
    EXPECT_EQ(lift->isFalling(), c.falls);
    const float y = lift->getPositionY();
    EXPECT_EQ(y, lift->liftHome.y);   // it only starts to fall on the step after
    lift->step();
    EXPECT_EQ(lift->getPositionY(), c.falls ? y - 6 : y);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, DropCountTest,
    ::testing::Values(DropCase{"TwentyNine", std::string(29, 'S'), false},
                      DropCase{"Thirty", std::string(30, 'S'), true},
                      DropCase{"BrokenAtTwentyNine", std::string(29, 'S') + "." + std::string(29, 'S'), false},
                      DropCase{"ThirtyAfterABreak", std::string(10, 'S') + ".." + std::string(30, 'S'), true}),
    [](const ::testing::TestParamInfo<DropCase>& i) { return std::string(i.param.name); });

TEST_F(FlyersTest, AFallingDropLiftFallsForEver) {
    writeLevel(3, worldWith('v', 10, 4));
    ASSERT_TRUE(buildWorld(3));
    DropLift* lift = first<DropLift>();
    ASSERT_TRUE(lift);
    lift->standFrames = lift->dropDelay;
    const float y = lift->getPositionY();
    for (int i = 0; i < 200; ++i) lift->step();
    EXPECT_EQ(lift->getPositionY(), y - 1200);
    EXPECT_EQ(lift->getPositionX(), lift->liftHome.x);
}

// The hero starts on a drop lift over a pit (row 6, columns 8-11).
std::vector<std::string> dropLiftLevel() {
    std::vector<std::string> rows(kRows, std::string(30, '.'));
    rows.back() = std::string(30, '=');
    for (int c = 6; c <= 14; ++c) rows.back()[size_t(c)] = '.';
    rows[6][8] = 'v';
    rows[5][9] = '@';
    return rows;
}

TEST_F(FlyersTest, ADropLiftUnderAHeroJumpingEveryTwentyFramesNeverFalls) {
    writeLevel(3, dropLiftLevel());
    ASSERT_TRUE(startLevel(3));
    DropLift* lift = first<DropLift>();
    ASSERT_TRUE(lift);
    const float top = lift->getPositionY();
    ASSERT_EQ(hero->getPositionY(), top);

    int standing = 0, jumps = 0, mostStanding = 0;
    for (int frame = 0; frame < 600; ++frame) {
        runFrames(1);
        const bool onIt = hero->getPositionY() == top && hero->velocity.y == 0;
        standing = onIt ? standing + 1 : 0;
        mostStanding = std::max(mostStanding, lift->standFrames);
        if (standing == 20) {
            hero->velocity.y = 10;   // a jump straight up
            ++jumps;
            standing = 0;
        }
    }
    EXPECT_GE(jumps, 10);
    EXPECT_FALSE(hero->isDying);
    EXPECT_FALSE(lift->isFalling());
    EXPECT_EQ(lift->getPositionY(), top);
    EXPECT_LT(mostStanding, 30);
    EXPECT_GE(mostStanding, 19);
}

TEST_F(FlyersTest, ADropLiftUnderAStandingHeroFallsAfterHalfASecondAndSlipsFromUnderIt) {
    writeLevel(3, dropLiftLevel());
    ASSERT_TRUE(startLevel(3));
    DropLift* lift = first<DropLift>();
    ASSERT_TRUE(lift);
    const float top = lift->getPositionY();

    runFrames(30);
    EXPECT_EQ(lift->getPositionY(), top);
    EXPECT_TRUE(lift->isFalling());
    runFrames(1);
    EXPECT_EQ(lift->getPositionY(), top - 6);
    // Six a frame is faster than the one-unit hold: the lift leaves from
    // under the hero, who falls after it under gravity and lands on it again
    // only when he has caught up with it.
    EXPECT_EQ(hero->getPositionY(), top);
    std::vector<float> falls;
    int landings = 0;
    for (int i = 0; i < 40; ++i) {
        const float y = hero->getPositionY();
        runFrames(1);
        if (i < 4) falls.push_back(y - hero->getPositionY());
        const float liftTop = lift->getBoundingBox().getMaxY();
        EXPECT_GE(hero->getPositionY(), liftTop - 0.001f) << "frame " << i << ": never inside the lift";
        if (hero->getPositionY() == liftTop && !hero->isDying) ++landings;
    }
    // The first frame still finds him standing: he stood on it when it was counted.
    const float expected[] = {0, 0.8f, 1.6f, 2.4f};
    ASSERT_EQ(falls.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(falls[i], expected[i], 1e-3) << "frame " << i;
    EXPECT_GE(landings, 2);   // caught up about every sixteen frames
    EXPECT_LE(landings, 6);
    EXPECT_LT(lift->getPositionY(), top - 200);
    EXPECT_LT(hero->getPositionY(), top - 100);
}

// A falling drop lift leaves from under its rider again and again; the rider
// may still jump off it on every frame of the fall, the frames between two
// landings included.
class FallingDropLiftJumpTest : public FlyersTest, public ::testing::WithParamInterface<int> {};

TEST_P(FallingDropLiftJumpTest, TheJumpKeyWorksOnEveryFrameOfTheFall) {
    const int k = GetParam();
    writeLevel(3, dropLiftLevel());
    ASSERT_TRUE(startLevel(3));
    DropLift* lift = first<DropLift>();
    ASSERT_TRUE(lift);
    runFrames(30 + k);   // the lift has fallen k times
    ASSERT_TRUE(lift->isFalling());
    ASSERT_FALSE(hero->isDying);
    ASSERT_GE(hero->getPositionY(), lift->getBoundingBox().getMaxY() - 0.001f);
    EventDispatcher* keys = Director::getInstance()->getEventDispatcher();
    keys->handleKeyPressed(KeyCode::Space);
    runFrames(1);
    EXPECT_GT(hero->velocity.y, 0) << "frame " << k << " of the fall";
}

INSTANTIATE_TEST_SUITE_P(Frames, FallingDropLiftJumpTest, ::testing::Range(1, 30));

// The frames after a lift allow one jump, not a second one in the air.
TEST_F(FlyersTest, AJumpOffALiftIsOneJump) {
    writeLevel(3, dropLiftLevel());
    ASSERT_TRUE(startLevel(3));
    EventDispatcher* keys = Director::getInstance()->getEventDispatcher();
    runFrames(5);
    ASSERT_TRUE(hero->onLiftFlag);
    keys->handleKeyPressed(KeyCode::Space);
    EXPECT_TRUE(data->jumpHeld);
    runFrames(3);
    keys->handleKeyReleased(KeyCode::Space);
    ASSERT_GT(hero->velocity.y, 0);
    ASSERT_FALSE(hero->onLiftFlag);
    keys->handleKeyPressed(KeyCode::Space);
    EXPECT_FALSE(data->jumpHeld) << "a second jump in the air";
}

// Walking off the end of a lift (here a bridge over a pit) is walking off
// the ground: no jump in the air after it.
TEST_F(FlyersTest, NoJumpInTheAirAfterWalkingOffALift) {
    std::vector<std::string> rows(kRows, std::string(30, '.'));
    rows.back() = std::string(30, '=');
    for (int c = 6; c <= 20; ++c) rows.back()[size_t(c)] = '.';
    rows[6][8] = rows[6][9] = '_';
    rows[5][9] = '@';
    writeLevel(3, rows);
    ASSERT_TRUE(startLevel(3));
    EventDispatcher* keys = Director::getInstance()->getEventDispatcher();
    runFrames(10);
    ASSERT_TRUE(hero->onLiftFlag);
    const float top = hero->getPositionY();
    keys->handleKeyPressed(KeyCode::Right);
    int air = 0;
    for (int i = 0; i < 120 && air < 3; ++i) {
        runFrames(1);
        air = hero->getPositionY() < top ? air + 1 : 0;
    }
    ASSERT_EQ(air, 3) << "the hero walks off the bridge";
    keys->handleKeyPressed(KeyCode::Space);
    EXPECT_FALSE(data->jumpHeld);
}

// --- a side lift carrying its rider ----------------------------------------------------------

// A side lift over a pit (row 6, columns 10-13); the rider stands on its right half.
std::vector<std::string> sideLiftLevel(bool walker) {
    std::vector<std::string> rows(kRows, std::string(40, '.'));
    rows.back() = std::string(40, '=');
    for (int c = 6; c <= 20; ++c) rows.back()[size_t(c)] = '.';
    rows[6][10] = '~';
    rows[5][12] = walker ? 'n' : '@';
    if (walker) rows[8][2] = '@';
    return rows;
}

TEST_F(FlyersTest, ASideLiftCarriesTheHeroStandingOnIt) {
    REQUIRE_FRAME_UPDATE_HOOKS();
    writeLevel(3, sideLiftLevel(false));
    ASSERT_TRUE(startLevel(3));
    SideLift* lift = first<SideLift>();
    ASSERT_TRUE(lift);
    // A new hero walks off at -1 and brakes to a stand within ten frames.
    runFrames(10);
    ASSERT_EQ(hero->velocity.x, 0);
    const float liftX = lift->getPositionX(), heroX = hero->getPositionX();

    runFrames(60);
    EXPECT_TRUE(hero->onLiftFlag);
    EXPECT_FLOAT_EQ(hero->carryOffset.x, lift->liftSpeed);
    EXPECT_EQ(hero->getPositionY(), lift->getPositionY());
    // Standing still, the hero has moved exactly as far as the lift.
    const float moved = lift->getPositionX() - liftX;
    EXPECT_NEAR(moved, 60 * lift->liftSpeed, 0.01);
    EXPECT_NEAR(hero->getPositionX() - heroX, moved, 0.01);
}

TEST_F(FlyersTest, ASideLiftCarriesAWalkerAtItsOwnSpeedPlusTheWalk) {
    REQUIRE_FRAME_UPDATE_HOOKS();
    writeLevel(3, sideLiftLevel(true));
    ASSERT_TRUE(startLevel(3));
    SideLift* lift = first<SideLift>();
    Normal1* walker = first<Normal1>();
    ASSERT_TRUE(lift && walker);
    const float liftTop = lift->getPositionY();
    // It sinks a little into the lift until its body touches it, then lands.
    runFrames(10);
    ASSERT_EQ(walker->getPositionY(), liftTop);
    const float walkerX = walker->getPositionX();

    runFrames(60);
    EXPECT_TRUE(walker->onLiftFlag);
    EXPECT_FLOAT_EQ(walker->carryOffset.x, lift->liftSpeed);
    EXPECT_EQ(walker->getPositionY(), liftTop);
    // Walking left at 1 on a lift moving right at 1.44: it drifts right.
    EXPECT_NEAR(walker->getPositionX() - walkerX, 60 * (lift->liftSpeed - 1), 0.01);
}

}  // namespace
}  // namespace flyertest

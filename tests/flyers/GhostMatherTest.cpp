// The ghost's circle and facing, and the flying mother's chase, brake,
// releases and reactions.
#include <cmath>

#include "FlyerTestKit.h"

#include "actors/Ghost.h"
#include "actors/Mather.h"
#include "world/LevelLists.h"

namespace flyertest {
namespace {

// --- the ghost --------------------------------------------------------------------------------

TEST_F(FlyersTest, AGhostCirclesCounterClockwiseAndStartsAgainOnEvery450thStep) {
    writeLevel(3, flyerRows('y', 15, 5, {{14, 4, '='}}));   // a tile on its path changes nothing
    ASSERT_TRUE(buildWorld(3));
    Ghost* ghost = first<Ghost>();
    ASSERT_TRUE(ghost);
    const Vec2f c = ghost->circleCentre;

    std::vector<int> restarts;
    // Three full laps, so an error that grew from lap to lap would show in the radius or in the
    // final position.
    for (int i = 1; i <= 1350; ++i) {
        ghost->step();
        const Vec2f d = ghost->getPosition() - c;
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y), 156, 1e-3) << "step " << i;
        // Comparing with exactly 0 works only because the angle is set back to 0 at the end of a
        // lap; a running sum of rounded steps would hardly meet it.
        if (ghost->circleAngle == 0) restarts.push_back(i);
        if (i == 1) {
            EXPECT_GT(d.y, 0);   // from the right-hand side, upwards first
            EXPECT_GT(d.x, 155);
        }
        if (i == 449) {
            // A lap of 450 steps turns about 0.01396 radians a step, so step 449 stands at about
            // 6.269, just short of the full 6.283.
            EXPECT_GT(ghost->circleAngle, 6.26f);
        }
    }
    EXPECT_EQ(restarts, (std::vector<int>{450, 900, 1350}));
    EXPECT_EQ(ghost->getPosition(), c + Vec2f(156, 0));
}

// A scale of -1 mirrors the picture towards a hero on the right. A hero at exactly the ghost's x
// counts as being on the left, which the row with 0 pins down.
struct FacingCase {
    float heroDx;    // the recorded hero's x from the ghost's next x
    float scaleX;
};

class GhostFacingTest : public FlyersTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(GhostFacingTest, FacesTheHeroOfTheLastFrame) {
    writeLevel(3, flyerRows('y', 15, 5));
    ASSERT_TRUE(buildWorld(3));
    Ghost* ghost = first<Ghost>();
    ASSERT_TRUE(ghost);
    // Where the next step puts it.
    const float nextX = ghost->circleCentre.x + 156 * std::cos(ghost->circleStep);
    // Set by hand, since no frame update runs here and no hero is in the world. The offset is from
    // the x after the move, because that is where the ghost stands when its facing is checked.
    ghost->heroPosition = Vec2f(nextX + GetParam().heroDx, 0);
    ghost->step();
    EXPECT_EQ(ghost->armature->getScaleX(), GetParam().scaleX);
}

INSTANTIATE_TEST_SUITE_P(Sides, GhostFacingTest,
                         ::testing::Values(FacingCase{300, -1}, FacingCase{0.5f, -1}, FacingCase{0, 1},
                                           FacingCase{-300, 1}));

TEST_F(FlyersTest, AGhostHurtsOnEveryTouchAndShrugsOffShots) {
    writeLevel(3, flyerRows('y', 15, 5));
    ASSERT_TRUE(buildWorld(3));
    Ghost* ghost = first<Ghost>();
    ASSERT_TRUE(ghost && addHero({}));
    data->setBloodNum(3);
    // Placed as a stomp on purpose: feet just inside the top and falling, which would kill a
    // walking fly, yet here it has to hurt.
    touch(ghost, hero, true);
    ghost->meet();
    EXPECT_TRUE(heroOutcome(data, hero).hurt);
    EXPECT_FALSE(heroOutcome(data, hero).bounced);
    ghost->hit(Vec2f(13, 0));
    EXPECT_FALSE(ghost->isHit);
    EXPECT_FALSE(ghost->canOnLift());
}

// --- the flying mother ------------------------------------------------------------------------

struct ChaseCase {
    const char* name;
    float heroDx;         // the hero's x from the mother's
    float velocityX;      // the mother's speed before the step
    float heroVelocityX;
    float accelerationX;  // after the step
    float limitX;
};

void PrintTo(const ChaseCase& c, std::ostream* os) { *os << c.name; }

class ChaseTest : public FlyersTest, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(ChaseTest, ChasesFartherThan260AndBrakesNearAStillHero) {
    const ChaseCase& c = GetParam();
    writeLevel(3, flyerRows('m', 15, 3));
    ASSERT_TRUE(buildWorld(3));
    Mather* m = first<Mather>();
    ASSERT_TRUE(m);
    // Despite its name, x holds the whole position; x.x and x.y are its parts.
    const Vec2f x = m->getPosition();
    m->velocity = Vec2f(c.velocityX, 0);
    // Only the horizontal gap decides near or far. The hero is on the floor, far below a mother in
    // row 3, and a gap of 260 across still counts as near.
    m->heroPosition = Vec2f(x.x + c.heroDx, 52);
    m->heroVelocity = Vec2f(c.heroVelocityX, 0);

    m->step();
    EXPECT_FLOAT_EQ(m->acceleration.x, c.accelerationX);
    EXPECT_EQ(m->acceleration.y, 0);
    EXPECT_EQ(m->velocityLimit.x, c.limitX);
    // It moves by its new velocity and keeps its height.
    EXPECT_EQ(m->getPosition(), x + m->velocity);
    EXPECT_EQ(m->getPositionY(), x.y);
}

// The rows sit on the edges of each rule. Past 260 it accelerates by 0.3 towards the hero and its
// limit doubles to 10. Nearer, it brakes by 0.2 against its own motion, but only when its speed is
// above 3 and the hero's is below 2.5: 2.4 brakes, 2.5 does not, and a speed of exactly 3 is left
// alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChaseTest,
    ::testing::Values(ChaseCase{"ExactlyAt260IsNear", 260, -1, 0, 0, 5},
                      ChaseCase{"ExactlyAt260LeftIsNear", -260, -1, 0, 0, 5},
                      ChaseCase{"JustPast260ToTheRight", 260.5f, -1, 0, 0.3f, 10},
                      ChaseCase{"FarToTheLeft", -400, -1, 0, -0.3f, 10},
                      ChaseCase{"NearAndFastRightBrakes", 100, 4, 0, -0.2f, 5},
                      ChaseCase{"NearAndFastLeftBrakes", 100, -4, 2.4f, 0.2f, 5},
                      ChaseCase{"NearButTheHeroRuns", 100, 4, 2.5f, 0, 5},
                      ChaseCase{"NearAtExactlyThree", 100, 3, 0, 0, 5}),
    [](const ::testing::TestParamInfo<ChaseCase>& i) { return std::string(i.param.name); });

TEST_F(FlyersTest, AMotherThatChasedKeepsItsDoubleLimitAndOvertakesTheHeroSpeed) {
    writeLevel(3, flyerRows('m', 15, 3));
    ASSERT_TRUE(buildWorld(3));
    Mather* m = first<Mather>();
    ASSERT_TRUE(m);
    // At no more than 10.3 a step, 60 steps cover at most 618 of these 2000 units, so the mother
    // stays beyond 260 and chases throughout.
    m->heroPosition = Vec2f(m->getPositionX() + 2000, 52);
    for (int i = 0; i < 60; ++i) m->step();
    EXPECT_GT(m->velocity.x, 9);
    // The bound leaves room for one 0.3 step taken from just under the limit of 10.
    EXPECT_LE(m->velocity.x, 10.3f);
    // Near again, the limit stays doubled.
    m->heroPosition = Vec2f(m->getPositionX(), 52);
    // A hero running at 4 rules out the brake, so this step neither chases nor slows and shows the
    // limit alone.
    m->heroVelocity = Vec2f(4, 0);
    m->step();
    EXPECT_EQ(m->velocityLimit.x, 10);
}

struct ReleaseCase {
    const char* name;
    int column, row;   // a tile near the mother at (15, 5); column -1: none
    bool released;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseTest : public FlyersTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleaseTest, ReleasesAWalkerEvery180StepsUnlessATileIsBesideOrAbove) {
    const ReleaseCase& c = GetParam();
    std::vector<std::string> rows = flyerRows('m', 15, 5);
    // The test for a negative column is needed: -1 cast to size_t would index far outside the row.
    if (c.column >= 0) rows[size_t(c.row)][size_t(c.column)] = '=';
    writeLevel(3, rows);
    ASSERT_TRUE(buildWorld(3));
    Mather* m = first<Mather>();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->isInTile(), !c.released);
    // Hover in place: the hero stands right under it.
    m->velocity = Vec2f(0, 0);
    // With a gap of 0 and no speed it neither chases nor brakes, so it stays beside the same tiles
    // until the release is due.
    m->heroPosition = m->getPosition();
    const Vec2f x = m->getPosition();

    // Stops one step short, to show that nothing is queued before the 180th step.
    for (int i = 1; i < 180; ++i) m->step();
    EXPECT_TRUE(LevelLists::get().spInfos.empty());
    EXPECT_EQ(m->spawnFrames, 179);
    m->step();
    EXPECT_EQ(m->spawnFrames, 0);   // the count restarts either way
    // An assertion, not an expectation, because front() below needs a non-empty list.
    ASSERT_EQ(LevelLists::get().spInfos.size(), c.released ? 1u : 0u);
    if (c.released) {
        const SpInfo& sp = *LevelLists::get().spInfos.front();
        EXPECT_EQ(sp.kind, kSpNormal1);
        // One tile above the mother's position, the side a tile in row 4 would block.
        EXPECT_EQ(sp.position, x + Vec2f(0, 52));
        EXPECT_EQ(sp.velocity, Vec2f(10, 10));
    }
}

// Tiles in row 4 above it, or in columns 14 and 17 of rows 4 and 5, hold the walker back; one in
// row 3 or under the mother does not.
INSTANTIATE_TEST_SUITE_P(Tiles, ReleaseTest,
                         // Its box spans columns 14-16 and rows 5 up into 4.
                         ::testing::Values(ReleaseCase{"OpenAir", -1, 0, true},
                                           ReleaseCase{"TileAbove", 15, 4, false},
                                           ReleaseCase{"TileAboveLeft", 14, 4, false},
                                           ReleaseCase{"TileBesideLeftLow", 14, 5, false},
                                           ReleaseCase{"TileBesideRightHigh", 17, 4, false},
                                           ReleaseCase{"TileBesideRightLow", 17, 5, false},
                                           ReleaseCase{"TileTwoCellsAbove", 15, 3, true},
                                           ReleaseCase{"TileBelowOnly", 15, 6, true}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& i) { return std::string(i.param.name); });

TEST_F(FlyersTest, AReleasedWalkerAppearsAboveTheMotherAndFliesOffUpAndRight) {
    std::vector<std::string> rows = flyerRows('m', 12, 4, {{2, 8, '@'}});
    writeLevel(3, rows);
    ASSERT_TRUE(startLevel(3));
    Mather* m = first<Mather>();
    ASSERT_TRUE(m);
    int walkers = 0;
    // Allows the 180 steps up to the release and one frame more for the queued walker to become a
    // character. The loop ends on the frame it appears, before further gravity changes the speed
    // checked below.
    for (int frame = 0; frame < 181 && walkers == 0; ++frame) {
        // Set again before each frame, so the hero stays protected during the whole wait whatever
        // a frame does to the flag.
        hero->isProtected = true;
        runFrames(1);
        // Characters carry their sprite kind as their tag, which is how a walker is recognised
        // here.
        for (const auto& ch : LevelLists::get().cachedCharacters) walkers += ch->getTag() == kSpNormal1 ? 1 : 0;
    }
    ASSERT_EQ(walkers, 1);
    Character* walker = nullptr;
    for (const auto& ch : LevelLists::get().cachedCharacters)
        if (ch->getTag() == kSpNormal1) walker = ch.get();
    // Thrown at (10, 10): one step of gravity on, the horizontal speed kept above the limit.
    EXPECT_EQ(walker->velocity, Vec2f(10, 10 - 0.8f));
    // It was released 52 above a mother that keeps her height, and has been rising since.
    EXPECT_GT(walker->getPositionY(), m->getPositionY() + 50);
}

// There is no column for the bounce: the hero bounces exactly when the mother dies, so dying
// serves for both.
struct StompCase {
    bool fromAbove;
    bool dying, knocked, hurt;
    int coins;
};

class MatherMeetTest : public FlyersTest, public ::testing::WithParamInterface<StompCase> {};

TEST_P(MatherMeetTest, AStompKillsAndKnocksItAwayForACoinATouchHurts) {
    const StompCase& c = GetParam();
    writeLevel(3, flyerRows('m', 15, 3));
    ASSERT_TRUE(buildWorld(3));
    Mather* m = first<Mather>();
    ASSERT_TRUE(m && addHero({}));
    data->setBloodNum(3);
    touch(m, hero, c.fromAbove);
    // The knock takes its direction from this recorded speed, not from the hero's own, which
    // touch() left at 0 across. Here 3 to the right gives 8 to the right.
    m->heroVelocity = Vec2f(3, -5);
    m->meet();
    EXPECT_EQ(m->isDying, c.dying);
    EXPECT_EQ(m->isHit, c.knocked);
    EXPECT_EQ(heroOutcome(data, hero).hurt, c.hurt);
    EXPECT_EQ(heroOutcome(data, hero).bounced, c.dying);
    EXPECT_EQ(queuedOfKind(kSpCoin), c.coins);
    if (c.knocked) {
        EXPECT_EQ(m->velocity, Vec2f(8, 12));   // the way the hero moved
    }
}

INSTANTIATE_TEST_SUITE_P(Touches, MatherMeetTest,
                         ::testing::Values(StompCase{true, true, true, false, 1},
                                           StompCase{false, false, false, true, 0}));

}  // namespace
}  // namespace flyertest

// The leaping hazards: the fireball's rhythm and height through a ceiling,
// the water creature's leap at a horizontal speed above its limit, and how
// each meets the hero and shots.
#include <algorithm>

#include "FlyerTestKit.h"

#include "actors/JumpFire.h"
#include "actors/JumpWater.h"
#include "world/LevelLists.h"

namespace flyertest {
namespace {

TEST_F(FlyersTest, AFireballLeapsEvery180StepsAbout312HighThroughACeiling) {
    // It starts in the ground row; a ceiling three cells above it.
    writeLevel(3, flyerRows('j', 15, 9, {{15, 6, '='}, {14, 6, '='}, {16, 6, '='}}));
    ASSERT_TRUE(buildWorld(3));
    JumpFire* fire = first<JumpFire>();
    ASSERT_TRUE(fire);
    const Vec2f origin = fire->leapOrigin;
    ASSERT_EQ(fire->getPosition(), origin);

    float highest = origin.y, slowestFall = 0;
    std::vector<int> restarts;
    for (int i = 1; i <= 540; ++i) {
        fire->step();
        EXPECT_EQ(fire->getPositionX(), origin.x);
        highest = std::max(highest, fire->getPositionY());
        slowestFall = std::min(slowestFall, fire->velocity.y);
        if (fire->getPosition() == origin && fire->velocity == fire->leapVelocity) restarts.push_back(i);
    }
    EXPECT_EQ(restarts, (std::vector<int>{180, 360, 540}));
    EXPECT_NEAR(highest - origin.y, 312, 0.5);   // far above the ceiling at 156
    EXPECT_EQ(slowestFall, -16);
    EXPECT_EQ(fire->armature->getScaleX(), 1);   // the picture is never turned
}

TEST_F(FlyersTest, AWaterCreatureKeepsMinusTenForTheWholeLeapFallsThroughTilesAndWaitsUnderItsHome) {
    // It leaps from the ground row, up and left past a ledge.
    writeLevel(3, flyerRows('w', 25, 9, {{20, 6, '='}, {21, 6, '='}, {22, 6, '='}}));
    ASSERT_TRUE(buildWorld(3));
    JumpWater* water = first<JumpWater>();
    ASSERT_TRUE(water);
    const Vec2f origin = water->leapOrigin;
    EXPECT_EQ(water->velocityLimit.x, 5);

    float lowest = origin.y;
    int home = 0;
    for (int i = 1; i < 180; ++i) {
        const float x = water->getPositionX();
        water->step();
        lowest = std::min(lowest, water->getPositionY());
        if (water->getPositionY() >= origin.y - 104) {
            EXPECT_EQ(water->velocity.x, -10) << "step " << i;
            EXPECT_FLOAT_EQ(water->getPositionX(), x - 10) << "step " << i;
        } else {
            // Two tiles under its pool it is back under its home and sinks there.
            home = home ? home : i;
            EXPECT_EQ(water->getPositionX(), origin.x) << "step " << i;
            EXPECT_EQ(water->velocity.x, 0) << "step " << i;
        }
    }
    EXPECT_GT(home, 40);
    EXPECT_LT(lowest, origin.y - 200);   // down through the ground row and out of the level
    EXPECT_EQ(water->armature->getScaleX(), 1);   // facing left, the way it moves
    water->step();
    EXPECT_EQ(water->getPosition(), origin);
    EXPECT_EQ(water->velocity, Vec2f(-10, 12));
    EXPECT_EQ(water->leapFrames, 0);
}

TEST_F(FlyersTest, AWaterCreatureRisesUnderGravityMinusHalf) {
    writeLevel(3, flyerRows('w', 25, 9));
    ASSERT_TRUE(buildWorld(3));
    JumpWater* water = first<JumpWater>();
    ASSERT_TRUE(water);
    const float y0 = water->getPositionY();
    float top = y0;
    for (int i = 0; i < 60; ++i) {
        water->step();
        top = std::max(top, water->getPositionY());
    }
    // 11.5 + 11 + ... + 0.5: 23 rising steps.
    EXPECT_FLOAT_EQ(top - y0, 138);
}

// In the play scene: a creature whose leaps carried it far behind the view
// came home under its pool, so it is still stepped and keeps leaping every
// 180 frames while the hero stands by; left behind it sleeps; met again it
// leaps again within one period.
TEST_F(FlyersTest, AWaterCreatureKeepsItsRhythmWheneverTheHeroIsNearItsHome) {
    std::vector<std::string> rows(kFlyerRows, std::string(120, '.'));
    rows.back() = std::string(120, '=');
    rows[kFlyerRows - 2][14] = 'w';
    rows[kFlyerRows - 2][20] = '@';
    writeLevel(3, rows);
    ASSERT_TRUE(startLevel(3));
    JumpWater* water = first<JumpWater>();
    ASSERT_TRUE(water);
    int frame = 0;
    std::vector<int> leaps;
    auto run = [&](int n) {
        for (int i = 0; i < n; ++i) {
            runFrames(1);
            ++frame;
            if (water->getPosition() == water->leapOrigin && water->velocity == water->leapVelocity) leaps.push_back(frame);
        }
    };
    run(720);
    EXPECT_EQ(leaps, (std::vector<int>{180, 360, 540, 720}));

    leaps.clear();
    const Vec2f stand = hero->getPosition();
    hero->setPosition(stand + Vec2f(52 * 90, 0));   // far ahead: the creature is left behind
    run(400);
    EXPECT_TRUE(leaps.empty());
    EXPECT_FALSE(water->isActive);

    hero->setPosition(stand);
    while (!water->isActive && frame < 2000) run(1);   // once the view has scrolled back
    const int woken = frame;
    run(180);
    ASSERT_FALSE(leaps.empty());
    EXPECT_LE(leaps.front() - woken, 180);
}

struct JumperMeetCase {
    const char* name;
    char mapChar;
    bool fromAbove;
    bool dying, knocked, hurt;
    int coins;
    bool shotKnocks;
};

void PrintTo(const JumperMeetCase& c, std::ostream* os) { *os << c.name; }

class JumperMeetTest : public FlyersTest, public ::testing::WithParamInterface<JumperMeetCase> {};

TEST_P(JumperMeetTest, StompsShotsAndTouches) {
    const JumperMeetCase& c = GetParam();
    writeLevel(3, flyerRows(c.mapChar, 15, 5));
    ASSERT_TRUE(buildWorld(3));
    Character* e = nullptr;
    for (const auto& ch : LevelLists::get().cachedCharacters)
        if (ch->armature) e = ch.get();
    ASSERT_TRUE(e && addHero({}));
    data->setBloodNum(3);
    e->velocity = Vec2f(0, -2);
    touch(e, hero, c.fromAbove);
    e->heroVelocity = Vec2f(-3, -5);
    e->meet();
    EXPECT_EQ(e->isDying, c.dying);
    EXPECT_EQ(e->isHit, c.knocked);
    EXPECT_EQ(heroOutcome(data, hero).hurt, c.hurt);
    EXPECT_EQ(heroOutcome(data, hero).bounced, c.dying);
    EXPECT_EQ(queuedOfKind(kSpCoin), c.coins);
    if (!c.knocked) {
        e->hit(Vec2f(13, 0));
        EXPECT_EQ(e->isHit, c.shotKnocks);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JumperMeetTest,
    ::testing::Values(JumperMeetCase{"WaterStomped", 'w', true, true, true, false, 1, true},
                      JumperMeetCase{"WaterTouched", 'w', false, false, false, true, 0, true},
                      JumperMeetCase{"FireFromAbove", 'j', true, false, false, true, 0, false},
                      JumperMeetCase{"FireTouched", 'j', false, false, false, true, 0, false}),
    [](const ::testing::TestParamInfo<JumperMeetCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace flyertest

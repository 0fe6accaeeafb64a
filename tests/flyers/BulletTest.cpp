// The hero's bullet and the bullet source: direction and flight, walls,
// ceilings, spending, two enemies met in one frame, and the source's
// taking and coming back.
#include "FlyersTestKit.h"

#include "actors/Mather.h"
#include "actors/Normal1.h"
#include "actors/UnlimitedBulletPowerup.h"

namespace flyertest {
namespace {

constexpr int kRows = 10;

// Ground in the bottom row; a wall three cells high at column 20.
std::vector<std::string> walledRows() {
    std::vector<std::string> rows(kRows, std::string(30, '.'));
    rows.back() = std::string(30, '=');
    for (int r = 6; r <= 8; ++r) rows[size_t(r)][20] = '=';
    rows[3] = std::string(30, '=');   // a ceiling over the whole world
    return rows;
}

class BulletTest : public FlyersTest {
protected:
    // A bullet as the hero's shot makes it: the spawner's point is P.
    Bullet* shoot(Vec2f p) {
        if (!world->createSpAtPos(kSpBullet, p - Vec2f(26, 0), Vec2f(0, 0), Vec2f(0, 0))) return nullptr;
        auto bullets = all<Bullet>();
        return bullets.empty() ? nullptr : bullets.back();
    }
};

// --- direction and flight ------------------------------------------------------------------

struct AimCase {
    const char* name;
    int heroDirection;   // -1: no hero
    float velocityX;
    float scaleX;
};

void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class AimTest : public BulletTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTest, FliesTheWayTheHeroFacesLevelAndAtThirteen) {
    const AimCase& c = GetParam();
    writeLevel(3, walledRows());
    ASSERT_TRUE(buildWorld(3));
    if (c.heroDirection >= 0) {
        ASSERT_TRUE(addHero({300, 52}));
        hero->direction = c.heroDirection;
    }
    Bullet* b = shoot({500, 150});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->velocity, Vec2f(c.velocityX, 0));
    EXPECT_EQ(b->getScaleX(), c.scaleX);
    for (int i = 0; i < 10; ++i) b->step();
    EXPECT_EQ(b->getPosition(), Vec2f(500 + 10 * c.velocityX, 150));
    EXPECT_EQ(b->velocity, Vec2f(c.velocityX, 0));
    EXPECT_FALSE(b->isSpent);
}

INSTANTIATE_TEST_SUITE_P(Directions, AimTest,
                         ::testing::Values(AimCase{"Right", 1, 13, 1}, AimCase{"LeftIsMirrored", 0, -13, -1},
                                           AimCase{"NoHero", -1, 13, 1}),
                         [](const ::testing::TestParamInfo<AimCase>& i) { return std::string(i.param.name); });

// --- walls and ceilings ---------------------------------------------------------------------

TEST_F(BulletTest, AWallSpendsTheBulletAndKnocksItTumblingBack) {
    writeLevel(3, walledRows());
    ASSERT_TRUE(buildWorld(3));
    ASSERT_TRUE(addHero({300, 52}));
    Bullet* b = shoot({900, 100});   // flying right at the wall's face, x 1040
    ASSERT_TRUE(b);
    int steps = 0;
    while (!b->isSpent && steps < 20) {
        b->step();
        ++steps;
    }
    ASSERT_TRUE(b->isSpent);
    EXPECT_EQ(steps, 10);   // the first step whose box reaches the wall
    EXPECT_TRUE(b->isHit);
    EXPECT_FALSE(b->isRemovable);
    EXPECT_EQ(b->velocity, Vec2f(-8, 12));   // back, away from the wall
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Hit"});

    // Spent: a second strike changes nothing.
    b->hit(Vec2f(13, 0));
    EXPECT_EQ(b->velocity, Vec2f(-8, 12));
    EXPECT_TRUE(takeSounds().empty());
    // It is gone 4 s after the wall.
    runFrames(239);
    EXPECT_FALSE(b->isRemovable);
    runFrames(2);
    EXPECT_TRUE(b->isRemovable);
}

TEST_F(BulletTest, ABulletRisingIntoACeilingVanishesAndOneThatWouldSinkStaysLevel) {
    writeLevel(3, walledRows());
    ASSERT_TRUE(buildWorld(3));
    Bullet* up = shoot({300, 300});   // the ceiling's underside is at 312
    ASSERT_TRUE(up);
    up->velocity.y = 5;
    up->step();
    EXPECT_TRUE(up->isRemovable);
    EXPECT_FALSE(up->isSpent);

    Bullet* down = shoot({300, 62});   // just above the ground
    ASSERT_TRUE(down);
    down->velocity.y = -5;
    down->step();
    EXPECT_EQ(down->velocity.y, 0);   // the vertical limit of 0 keeps it level
    EXPECT_EQ(down->getPositionY(), 62);
    EXPECT_FALSE(down->isRemovable);
}

// --- bullets against enemies in the frame update ----------------------------------------------

// Ground, the hero far to the left, room to the right.
std::vector<std::string> openLevel() {
    std::vector<std::string> rows(kRows, std::string(40, '.'));
    rows.back() = std::string(40, '=');
    rows[8][1] = '@';
    return rows;
}

template <class T>
T* addEnemy(TileMapLayer* layer, Vec2f at) {
    RefPtr<T> e = T::create();
    if (!e) return nullptr;
    e->setPosition(at);
    layer->addChild(e.get());
    return e.get();
}

TEST_F(BulletTest, ABulletMeetingTwoEnemiesInOneFrameHitsOnlyTheFirst) {
    REQUIRE_FRAME_UPDATE_HOOKS();
    writeLevel(3, openLevel());
    ASSERT_TRUE(startLevel(3));
    Normal1* first = addEnemy<Normal1>(world, {700, 52});
    Normal1* second = addEnemy<Normal1>(world, {700, 52});
    ASSERT_TRUE(first && second);
    hero->direction = 1;
    Bullet* b = shoot({700, 52 + 20});   // inside both walkers' bodies
    ASSERT_TRUE(b);

    runFrames(1);
    EXPECT_TRUE(first->isHit);
    EXPECT_FALSE(second->isHit);
    EXPECT_TRUE(b->isSpent);
    EXPECT_EQ(first->velocity.x, 8);   // knocked the way the bullet flew
    runFrames(3);
    EXPECT_FALSE(second->isHit);
}

struct ReturnCase {
    const char* name;
    bool spentByTheWall;
    bool enemyHit;
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

class ReturnTest : public BulletTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, ABulletSpentByAWallCannotHitAnEnemyOnItsWayBack) {
    REQUIRE_FRAME_UPDATE_HOOKS();
    std::vector<std::string> rows = openLevel();
    for (int r = 5; r <= 8; ++r) rows[size_t(r)][20] = '=';
    writeLevel(3, rows);
    ASSERT_TRUE(startLevel(3));
    hero->direction = 1;
    Bullet* b = shoot({900, 100});
    ASSERT_TRUE(b);
    runFrames(12);
    ASSERT_EQ(b->isSpent, true);   // it met the wall at x 1040
    if (!GetParam().spentByTheWall) {
        // The same place and flight, but a fresh bullet.
        b->isRemovable = true;
        Vec2f at = b->getPosition();
        runFrames(1);
        b = shoot(at);
        ASSERT_TRUE(b);
        b->velocity = Vec2f(-8, 12);
    }
    // A flying mother where the bullet is heading.
    const Vec2f next = b->getPosition() + b->velocity;
    Mather* mather = addEnemy<Mather>(world, next - Vec2f(0, 30));
    ASSERT_TRUE(mather);
    runFrames(1);
    EXPECT_EQ(mather->isHit, GetParam().enemyHit);
}

INSTANTIATE_TEST_SUITE_P(Bullets, ReturnTest,
                         ::testing::Values(ReturnCase{"SpentByTheWall", true, false},
                                           ReturnCase{"AFreshBulletThere", false, true}),
                         [](const ::testing::TestParamInfo<ReturnCase>& i) { return std::string(i.param.name); });

// --- the bullet source ---------------------------------------------------------------------------

struct SourceCase {
    int bullets, expected;
};

class SourceTest : public FlyersTest, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(SourceTest, GivesOneBulletUpToTheCapHidesAndComesBackAfterThreeSeconds) {
    std::vector<std::string> rows(kRows, std::string(30, '.'));
    rows.back() = std::string(30, '=');
    rows[8][10] = 'P';
    writeLevel(3, rows);
    ASSERT_TRUE(buildWorld(3));
    auto* source = first<UnlimitedBulletPowerup>();
    ASSERT_TRUE(source);
    data->setBulletNum(GetParam().bullets);
    takeSounds();

    source->meet();
    EXPECT_EQ(data->bulletNum, GetParam().expected);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("bullet_num"), GetParam().expected);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Gain Powerup"});
    EXPECT_TRUE(source->isTaken);
    EXPECT_FALSE(source->isVisible());

    // Taken, it gives nothing more.
    source->meet();
    EXPECT_EQ(data->bulletNum, GetParam().expected);
    EXPECT_TRUE(takeSounds().empty());

    for (int i = 0; i < 180; ++i) source->step();
    EXPECT_FALSE(source->isVisible());
    source->step();
    EXPECT_TRUE(source->isVisible());
    EXPECT_FALSE(source->isTaken);
    source->meet();
    EXPECT_EQ(data->bulletNum, std::min(GetParam().expected + 1, 20));
}

INSTANTIATE_TEST_SUITE_P(Counts, SourceTest, ::testing::Values(SourceCase{5, 6}, SourceCase{19, 20}, SourceCase{20, 20}));

TEST_F(FlyersTest, TheHeroTakesFromTheBulletSourceByTouchingItInPlay) {
    std::vector<std::string> rows(kRows, std::string(30, '.'));
    rows.back() = std::string(30, '=');
    rows[8][2] = '@';
    rows[8][6] = 'P';
    writeLevel(3, rows);
    ASSERT_TRUE(startLevel(3));
    auto* source = first<UnlimitedBulletPowerup>();
    ASSERT_TRUE(source);
    data->setBulletNum(3);
    hero->setPositionX(source->getPositionX());
    runFrames(1);
    EXPECT_TRUE(source->isTaken);
    EXPECT_EQ(data->bulletNum, 4);
    // Standing in it, the hero gets nothing more until it comes back.
    runFrames(100);
    EXPECT_EQ(data->bulletNum, 4);
    EXPECT_FALSE(source->isVisible());
    runFrames(100);
    EXPECT_EQ(data->bulletNum, 5);
}

}  // namespace
}  // namespace flyertest

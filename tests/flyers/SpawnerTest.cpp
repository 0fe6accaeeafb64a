// What the spawner builds for the lifts, the bridge, the bullet, the bullet
// source and the flyers: class, tag, place, anchor and the fields it sets;
// the three cells a lift clears; what it does when the art is missing.
#include <functional>

#include "FlyersTestKit.h"

#include "actors/Bridge.h"
#include "actors/DropLift.h"
#include "actors/Fly.h"
#include "actors/Fly2.h"
#include "actors/Ghost.h"
#include "actors/JumpFire.h"
#include "actors/JumpWater.h"
#include "actors/Mather.h"
#include "actors/SideLift.h"
#include "actors/UnlimitedBulletPowerup.h"
#include "engine/SpriteFrameCache.h"
#include "engine/armature/ArmatureDataManager.h"
#include "world/LevelLists.h"

namespace flyertest {
namespace {

// An open world of 30 x 10 cells with ground in the bottom row.
std::vector<std::string> openRows() {
    // Row 0 is the top of the map and the last row is the ground, so row 4 in the tests below lies
    // well clear of the floor. A test changes single cells of the returned copy before it writes
    // the level.
    std::vector<std::string> rows(10, std::string(30, '.'));
    rows.back() = std::string(30, '=');
    return rows;
}

// One row of the table below: what to spawn and what must come out. The fields tag, offset and
// anchor are compared for every kind, while check holds what only one class has.
struct SpawnCase {
    const char* name;
    SpriteType kind;
    int tag;
    Vec2f offset;   // from the cell's bottom-left corner p
    Vec2f anchor;
    std::function<void(Character*, Vec2f at)> check;   // the class and the fields the spawner set
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpawnCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

// FlyersTest supplies the world and its helpers, and WithParamInterface adds GetParam(), which
// hands the body one table row per run.
class SpawnRowTest : public FlyersTest, public ::testing::WithParamInterface<SpawnCase> {};

// Spawns one kind directly through createSpAtPos() in a level without any spawning tile, so the
// new character can only come from that call. The checks shared by all kinds run first, then the
// row's own.
TEST_P(SpawnRowTest, BuildsPlacesAndSetsUpTheKind) {
    const SpawnCase& c = GetParam();
    writeLevel(3, openRows());
    ASSERT_TRUE(buildWorld(3));
    const size_t before = LevelLists::get().cachedCharacters.size();
    // With cells of 52 this is the corner of column 10, four cells up: 10 x 52 = 520 and 4 x 52 =
    // 208. It is open air, as the ground only reaches y = 52.
    const Vec2f p(520, 208);

    ASSERT_TRUE(world->createSpAtPos(c.kind, p, Vec2f(0, 0), Vec2f(0, 0)));
    // This has to be an ASSERT: with nothing added, back() on an empty list would be undefined
    // behaviour.
    ASSERT_EQ(LevelLists::get().cachedCharacters.size(), before + 1);   // exactly one new character
    // The new character is taken to be the last in the list. The pointer is only borrowed; the
    // list entry keeps the ownership.
    Character* x = LevelLists::get().cachedCharacters.back().get();
    EXPECT_EQ(x->getParent(), world);
    EXPECT_EQ(x->getTag(), c.tag);
    EXPECT_EQ(x->getPosition(), p + c.offset);
    EXPECT_EQ(x->getAnchorPoint(), c.anchor);
    // The check gets the expected place, not the one read from the character, so a wrong position
    // cannot hide a wrong home or origin field. A failed ASSERT inside the lambda leaves only the
    // lambda, which is harmless here because nothing follows it.
    c.check(x, p + c.offset);
}

// Each row becomes a test of its own, named after its first field by the generator at the end.
// Those names must be unique and hold only letters, digits and underscores, or GoogleTest refuses
// them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SpawnRowTest,
    ::testing::Values(
        SpawnCase{"Lift", kSpLift, 39, {0, 52}, {0, 1},
                  [](Character* x, Vec2f at) {
                      // The cast would also accept a class derived from Lift; it is the tag, 39
                      // against 40 and 41, that tells the three lifts apart.
                      auto* l = dynamic_cast<Lift*>(x);
                      ASSERT_TRUE(l);
                      // For p = (520, 208) the home is (520, 260), the top-left corner of the
                      // cell. The anchor (0, 1) pins the same corner of the picture there, so the
                      // lift hangs down and reaches to the right.
                      EXPECT_EQ(l->liftHome, at);
                      // Its top edge is the top of its cell; it is 208 wide (four cells).
                      EXPECT_EQ(l->getBoundingBox().getMaxY(), at.y);
                      EXPECT_EQ(l->getBoundingBox().size.width, 208);
                  }},
        SpawnCase{"SideLift", kSpSideLift, 40, {0, 52}, {0, 1},
                  [](Character* x, Vec2f at) {
                      auto* l = dynamic_cast<SideLift*>(x);
                      ASSERT_TRUE(l);
                      EXPECT_EQ(l->liftHome, at);
                  }},
        SpawnCase{"DropLift", kSpDropLift, 41, {0, 52}, {0, 1},
                  [](Character* x, Vec2f at) {
                      auto* l = dynamic_cast<DropLift*>(x);
                      ASSERT_TRUE(l);
                      EXPECT_EQ(l->liftHome, at);
                      EXPECT_EQ(l->dropSpeed, 6);
                      EXPECT_EQ(l->dropDelay, 30);
                      // The count has to start at zero, or a new lift would begin with part of its
                      // delay already used.
                      EXPECT_EQ(l->standFrames, 0);
                  }},
        SpawnCase{"Bridge", kSpBridge, 12, {26, 0}, {0.5f, 0},
                  [](Character* x, Vec2f at) {
                      ASSERT_TRUE(dynamic_cast<Bridge*>(x));
                      // The bridge's box is its tile's cell.
                      EXPECT_EQ(x->getBoundingBox(), RectF(at.x - 26, at.y, 52, 52));
                  }},
        SpawnCase{"Bullet", kSpBullet, 28, {26, 0}, {0.5f, 0.5f},
                  [](Character* x, Vec2f at) {
                      // The anchor is the middle of the picture while the offset is the middle of
                      // the cell's bottom edge, so the bullet is centred on (546, 208) and half of
                      // it lies below that edge.
                      auto* b = dynamic_cast<Bullet*>(x);
                      ASSERT_TRUE(b);
                      EXPECT_EQ(b->bulletOrigin, at);
                      EXPECT_EQ(b->getLocalZOrder(), 1);   // one above what it was added with
                      EXPECT_FALSE(b->isSpent);
                  }},
        SpawnCase{"BulletSource", kSpUnlimitedBulletPowerup, 30, {26, 30}, {0.5f, 0.5f},
                  [](Character* x, Vec2f) {
                      auto* u = dynamic_cast<UnlimitedBulletPowerup*>(x);
                      ASSERT_TRUE(u);
                      EXPECT_EQ(u->respawnDelay, 180);
                      // It spins a full turn every 4 s: a quarter turn after 1 s.
                      runFrames(60);
                      // 360 degrees in 4 x 60 frames is 1.5 degrees a frame, so a tolerance of 0.5
                      // forgives rounding but not a spin that is one frame early or late.
                      EXPECT_NEAR(u->getRotation(), 90, 0.5);
                  }},
        SpawnCase{"Fly", kSpFly, 22, {26, 0}, {0.5f, 0},
                  [](Character* x, Vec2f) {
                      auto* f = dynamic_cast<Fly*>(x);
                      ASSERT_TRUE(f);
                      // The cast to Fly would let a derived class through as well, so this line
                      // makes sure the plain kind was built.
                      EXPECT_EQ(dynamic_cast<Fly2*>(x), nullptr);
                      EXPECT_EQ(f->flyState, Fly::kFlying);
                      // -0.3 has no exact binary form, hence the comparison with a few units of
                      // rounding; whole numbers in this table are compared exactly.
                      EXPECT_FLOAT_EQ(f->acceleration.y, -0.3f);
                  }},
        SpawnCase{"Fly2", kSpFly2, 46, {26, 0}, {0.5f, 0},
                  [](Character* x, Vec2f at) {
                      auto* f = dynamic_cast<Fly2*>(x);
                      ASSERT_TRUE(f);
                      EXPECT_EQ(f->hoverOrigin, at);
                  }},
        SpawnCase{"Ghost", kSpGhost, 17, {26, 156}, {0.5f, 0},
                  [](Character* x, Vec2f at) {
                      auto* g = dynamic_cast<Ghost*>(x);
                      ASSERT_TRUE(g);
                      // It starts at the top of its circle round P.
                      EXPECT_EQ(g->circleCentre, at - Vec2f(0, 156));
                  }},
        SpawnCase{"Mather", kSpMather, 24, {26, 0}, {0.5f, 0},
                  [](Character* x, Vec2f) {
                      auto* m = dynamic_cast<Mather*>(x);
                      ASSERT_TRUE(m);
                      EXPECT_EQ(m->spawnPeriod, 180);
                      EXPECT_EQ(m->spawnFrames, 0);
                      EXPECT_EQ(m->acceleration, Vec2f(0, 0));
                  }},
        SpawnCase{"JumpFire", kSpJumpFire, 26, {26, 0}, {0.5f, 0},
                  [](Character* x, Vec2f at) {
                      auto* j = dynamic_cast<JumpFire*>(x);
                      ASSERT_TRUE(j);
                      EXPECT_EQ(j->leapOrigin, at);
                      // Speed and acceleration have opposite signs, so the leap goes straight up,
                      // slows and falls back.
                      EXPECT_EQ(j->velocity, Vec2f(0, 16));
                      EXPECT_FLOAT_EQ(j->acceleration.y, -0.4f);
                  }},
        SpawnCase{"JumpWater", kSpJumpWater, 23, {26, 0}, {0.5f, 0},
                  [](Character* x, Vec2f at) {
                      auto* j = dynamic_cast<JumpWater*>(x);
                      ASSERT_TRUE(j);
                      EXPECT_EQ(j->leapOrigin, at);
                      // Unlike the fire above, this one also moves sideways, to the left, as it
                      // rises.
                      EXPECT_EQ(j->velocity, Vec2f(-10, 12));
                      EXPECT_FLOAT_EQ(j->acceleration.y, -0.5f);
                  }}),
    [](const ::testing::TestParamInfo<SpawnCase>& i) { return std::string(i.param.name); });

// --- the cells a lift covers ----------------------------------------------------------

class LiftCellsTest : public FlyersTest, public ::testing::WithParamInterface<char> {};

// Runs once for each of the three map letters given below. Here the lift comes from building the
// map, not from a direct call to createSpAtPos().
TEST_P(LiftCellsTest, TheLiftsCellAndTheThreeToItsRightAreClearedFromBothLayers) {
    // Row 4: the lift at column 2, ground under the three cells beside it and
    // one more; the Info layer holds pictures over the same cells.
    std::vector<std::string> items = openRows(), info(10, std::string(30, '.'));
    items[4][2] = GetParam();
    // The comma makes both assignments the body of the loop. Columns 3 to 5 are to be cleared;
    // column 6 is filled as well to show that the clearing stops.
    for (int column = 3; column <= 6; ++column) items[4][size_t(column)] = '=', info[4][size_t(column)] = 'i';
    writeLevel(3, items, info);
    ASSERT_TRUE(buildWorld(3));

    // A GID of 0 means an empty cell. Tile coordinates count rows from the top, so y = 4 is the
    // same row as items[4].
    for (int column = 2; column <= 5; ++column) {
        EXPECT_EQ(world->itemsLayer->getTileGIDAt(Vec2f(float(column), 4)), 0u) << "Items, column " << column;
        EXPECT_EQ(world->infoLayer->getTileGIDAt(Vec2f(float(column), 4)), 0u) << "Info, column " << column;
    }
    // The fifth cell is not the lift's.
    EXPECT_NE(world->itemsLayer->getTileGIDAt(Vec2f(6, 4)), 0u);
    EXPECT_NE(world->infoLayer->getTileGIDAt(Vec2f(6, 4)), 0u);

    Lift* lift = first<Lift>();
    ASSERT_TRUE(lift);
    // Row 4 of 10 has five rows beneath it, so its corner is (104, 260) and the lift hangs from
    // (104, 312). The point probed next, 130 right and 13 down, falls in column 4, one of the
    // cleared cells.
    EXPECT_EQ(lift->getPosition(), cellCorner(2, 4, 10) + Vec2f(0, 52));
    // Nothing solid is left where it travels: a lift's box has no tiles around it.
    EXPECT_FALSE(world->haveSolid(lift->getPosition() + Vec2f(130, -13), false));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LiftCellsTest, ::testing::Values('-', '~', 'v'));

// --- missing art ---------------------------------------------------------------------------

TEST_F(FlyersTest, AKindWhoseFrameIsMissingSpawnsNothingAndKeepsItsTile) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // The reference held here keeps the frame alive once the cache has dropped it, so that it can
    // be put back.
    RefPtr<SpriteFrame> saved(cache->getSpriteFrameByName("lift.png"));
    ASSERT_TRUE(saved);
    cache->removeSpriteFrameByName("lift.png");

    std::vector<std::string> items = openRows();
    items[4][2] = '-';
    writeLevel(3, items);
    // From the removal to the restoring, results are only stored and nothing is asserted. The
    // cache is a singleton, and an ASSERT failing in between would return early and leave later
    // tests without the frame.
    const bool built = buildWorld(3) != nullptr;
    const size_t lifts = all<Lift>().size();
    const uint32_t gid = built ? world->itemsLayer->getTileGIDAt(Vec2f(2, 4)) : 0;
    // Asks a second time by a direct call, since building the map does not show what
    // createSpAtPos() returns.
    const bool answer = built && world->createSpAtPos(kSpLift, Vec2f(0, 0), Vec2f(0, 0), Vec2f(0, 0));
    cache->addSpriteFrame(saved.get(), "lift.png");

    ASSERT_TRUE(built);
    EXPECT_EQ(lifts, 0u);
    EXPECT_EQ(gid, 91u);   // the map keeps the tile
    EXPECT_FALSE(answer);
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
}

// The same pattern for armature data: take it out, store the results, put it back, and only then
// assert.
TEST_F(FlyersTest, AFlyerWhoseArmatureIsMissingSpawnsNothing) {
    ArmatureDataManager* armatures = ArmatureDataManager::getInstance();
    auto saved = armatures->getArmatureData("ghost");
    ASSERT_TRUE(saved);
    armatures->removeArmatureData("ghost");

    writeLevel(3, openRows());
    const bool built = buildWorld(3) != nullptr;
    const size_t children = built ? world->getChildren().size() : 0;
    const bool answer = built && world->createSpAtPos(kSpGhost, Vec2f(104, 52), Vec2f(0, 0), Vec2f(0, 0));
    const size_t childrenAfter = built ? world->getChildren().size() : 0;
    armatures->addArmatureData(saved);

    ASSERT_TRUE(built);
    EXPECT_FALSE(answer);
    // An equal count shows that no half-built node was left attached to the world.
    EXPECT_EQ(childrenAfter, children);
    EXPECT_TRUE(LevelLists::get().cachedCharacters.empty());
}

}  // namespace
}  // namespace flyertest

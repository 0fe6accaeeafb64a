// The hero in small hand-made worlds: standing, walls, hidden bricks, bumping
// and breaking bricks, the safe spot and the hurt and death reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ActorsTestKit.h"
#include "FixtureWorld.h"
#include "actors/Player.h"
#include "data/Constants.h"
#include "data/TraceNotes.h"
#include "engine/armature/Armature.h"
#include "engine/tilemap/TMXLayer.h"
#include "world/BrokenBrick.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"

namespace {

using namespace actortest;

// Runs the hero against small drawn maps, each set up by a call to start(). Cells are 52 wide and
// high, row 0 is the top row, and y grows upwards: cell (3, 1) of a five-row map spans 156..208 in
// x and, with (5 - 1 - 1) * 52 = 156, also 156..208 in y. A hero at x = 182 therefore stands under
// the middle of column 3. The tests step the hero by hand and then look at the tile layers,
// LevelLists and the sounds.
class PlayerWorldTest : public ActorsTest {
protected:
    void SetUp() override {
        ActorsTest::SetUp();
        // The map refers to tiles.png in this directory, so the picture must be there before
        // start() builds a world.
        writeTileset(dir_);
    }
    void TearDown() override {
        // Tracing is a global switch. It goes off here so that a test that turned it on does not
        // leave it on for the next one.
        trace::setEnabled(false);
        ActorsTest::TearDown();
    }

    // Builds the world, makes it the current one and puts a hero standing at (x, y).
    void start(const std::vector<std::string>& items, const std::vector<std::string>& info, Vec2f heroAt) {
        // cellMiddle() needs the row count to turn a row from the top into a height from the
        // bottom.
        rows = int(items.size());
        world = makeWorld(dir_, items, info);
        // A failed ASSERT leaves start() alone and not the calling test, which then goes on
        // without a hero.
        ASSERT_TRUE(world);
        scene->addChild(world.get(), 1);
        LevelLists::get().tileMapLayer = world.get();
        hero = Player::create();
        ASSERT_TRUE(hero);
        scene->addChild(hero.get(), 3);
        LevelLists::get().player = hero.get();
        hero->setPosition(heroAt);
        hero->safePosition = heroAt;
        // Replaces the hero's own start velocity, so that he begins at rest.
        hero->velocity = {0, 0};
    }
    // Steps with jumpKeep before each step, as the HUD does while the jump is held,
    // until the rise is stopped (at most n steps).
    void jumpUntilStopped(int n) {
        for (int i = 0; i < n; ++i) {
            // jumpKeep() sets the rise to 12 again in each round, and gravity takes it to 11.2. A
            // vertical speed of exactly 0 after the step therefore means that something overhead
            // stopped the hero. If nothing does, the loop ends quietly after n steps and the
            // caller's checks have to notice.
            hero->jumpKeep();
            hero->step();
            if (hero->velocity.y == 0) return;
        }
    }
    uint32_t gidAt(engine::TMXLayer* layer, int column, int row) {
        return layer->getTileGIDAt(Vec2f(float(column), float(row)));
    }
    // Half a tile is added to the cell's bottom-left corner: (3, 1) in five rows gives (156 + 26,
    // 156 + 26) = (182, 182).
    Vec2f cellMiddle(int column, int row) { return cellCorner(column, row, rows) + Vec2f(26, 26); }

    int rows = 0;
    RefPtr<TileMapLayer> world;
    RefPtr<Player> hero;
};

// Floor on the bottom row: its top is at y = 52.
const std::vector<std::string> kFlat = {
    "..........",
    "..........",
    "..........",
    "..........",
    "==========",
};

// The hero starts 8 above the floor and must come to rest exactly on 52, neither sunk in nor
// hovering.
TEST_F(PlayerWorldTest, LandsAndStandsOnTheFloor) {
    start(kFlat, {}, {200, 60});
    for (int i = 0; i < 30; ++i) hero->step();
    EXPECT_EQ(hero->getPosition(), Vec2f(200, 52));
    EXPECT_EQ(hero->velocity, Vec2f(0, 0));
    EXPECT_TRUE(hero->onGround());
    EXPECT_EQ(hero->heroArmature->getAnimation()->getCurrentMovementID(), "stand");
}

TEST_F(PlayerWorldTest, SpeedRampOnTheGround) {
    start(kFlat, {}, {120, 52});
    // The hero is placed on the floor without having landed, so the flag is set by hand to make
    // the first step start from the ground.
    hero->onGroundFlag = true;
    data->rightHeld = true;
    std::vector<float> speeds;
    for (int i = 0; i < 20; ++i) {
        hero->step();
        speeds.push_back(hero->velocity.x);
        // Checked in each frame, since a small sink or hop while walking over tile borders would
        // not show in the end position.
        ASSERT_EQ(hero->getPositionY(), 52.0f) << "frame " << i;
    }
    for (int i = 0; i < 17; ++i) EXPECT_EQ(speeds[size_t(i)], 1.0f + 0.25f * float(i)) << "frame " << i;
    EXPECT_EQ(speeds[17], 5.0f);
    EXPECT_EQ(speeds[19], 5.0f);
    EXPECT_EQ(hero->heroArmature->getAnimation()->getCurrentMovementID(), "run");
}

// The hero's position is the middle of his feet, so he stops half his width, 22.5, away from a
// wall: at 445.5 on the right and at 74.5 on the left.
TEST_F(PlayerWorldTest, WallsStopTheHeroFlush) {
    const std::vector<std::string> room = {
        "..........",
        "..........",
        "=........=",
        "=........=",
        "==========",
    };
    start(room, {}, {400, 52});
    hero->onGroundFlag = true;
    data->rightHeld = true;
    for (int i = 0; i < 60; ++i) hero->step();
    // The right wall's left edge is at 468; the hero is 45 wide.
    EXPECT_EQ(hero->getPositionX(), 468 - 22.5f);
    EXPECT_EQ(hero->velocity.x, 0.0f);   // each push from standstill is stopped again
    data->rightHeld = false;
    data->leftHeld = true;
    // The way back is 445.5 - 74.5 = 371, about 75 frames at full speed plus the ramp, so 120
    // steps are enough to reach the wall.
    for (int i = 0; i < 120; ++i) hero->step();
    EXPECT_EQ(hero->getPositionX(), 52 + 22.5f);
    EXPECT_EQ(hero->getPositionY(), 52.0f);
}

// A hidden brick exists twice before the bump: as a tile in the map and as a placeholder in
// brickItems, filed under its tile index. The bump must remove the placeholder and write the used
// block into both layers, so that later lookups agree.
TEST_F(PlayerWorldTest, HiddenBrickAboveStopsTheJumpAndIsRevealed) {
    const std::vector<std::string> items = {
        "..........",
        "...h......",
        "..........",
        "..........",
        "==========",
    };
    start(items, {}, {182, 52});
    hero->onGroundFlag = true;
    const int index = world->getTileIndex(3, 1);
    ASSERT_EQ(LevelLists::get().brickItems.count(index), 1u);
    Character* placeholder = LevelLists::get().brickItems[index].get();
    ASSERT_EQ(placeholder->getParent(), world.get());
    takeSounds();
    // The head starts at 52 + 90 = 142, which leaves 14 below the brick. A couple of held steps
    // cover that, and 20 is a generous bound.
    jumpUntilStopped(20);
    // The hidden brick's bottom is at 156: the head (90 tall) stops under it.
    EXPECT_EQ(hero->getPositionY(), 156.0f - 90.0f);
    EXPECT_EQ(hero->velocity.y, 0.0f);
    EXPECT_EQ(LevelLists::get().brickItems.count(index), 0u);
    EXPECT_EQ(gidAt(world->itemsLayer, 3, 1), TileMapLayer::kUsedBlockGid);
    EXPECT_EQ(gidAt(world->infoLayer, 3, 1), TileMapLayer::kUsedBlockGid);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Bump"});
    // With no power-up drawn over it, the brick is revealed whole: no pieces and nothing queued to
    // appear.
    EXPECT_TRUE(LevelLists::get().brokenBricks.empty());
    EXPECT_TRUE(LevelLists::get().spInfos.empty());
}

TEST_F(PlayerWorldTest, HiddenBricksBelowAndBesideArePassedThrough) {
    const std::vector<std::string> items = {
        "..........",
        "..........",
        "..........",
        "....h.....",
        "...h......",
    };
    start(items, {}, {182, 60});
    // Six steps of gravity carry the hero down more than the 8 that separate him from the top of
    // the hidden brick's cell, so a brick that held him would be noticed.
    for (int i = 0; i < 6; ++i) hero->step();
    EXPECT_LT(hero->getPositionY(), 52.0f);   // no floor under the hero
    EXPECT_FALSE(hero->onGround());

    // Walking right at floor level through the hidden brick in the next column.
    ActorsTest::TearDown();
    // The second half needs another map, so the fixture is built anew.
    SetUp();
    const std::vector<std::string> floor = {
        "..........",
        "..........",
        "..........",
        "....h.....",
        "==========",
    };
    start(floor, {}, {182, 52});
    hero->onGroundFlag = true;
    data->rightHeld = true;
    for (int i = 0; i < 30; ++i) hero->step();
    // The hidden brick fills 208..260. Beyond 5 * 52 + 22.5 = 282.5 the hero's left edge has
    // passed its right side, so he is completely through.
    EXPECT_GT(hero->getPositionX(), 5 * 52.0f + 22.5f);
    EXPECT_EQ(hero->getPositionY(), 52.0f);
}

TEST_F(PlayerWorldTest, BrickBreaksIntoFourPieces) {
    const std::vector<std::string> items = {
        "..........",
        "...B......",
        "..........",
        "..........",
        "==========",
    };
    start(items, {}, {182, 52});
    hero->onGroundFlag = true;
    // The jump is marked as held so that the check below can see the brick release it.
    data->jumpHeld = true;
    // The tile's sprite and its texture rectangle have to be read before the jump, because the
    // cell is empty afterwards. The rectangle is kept as a copy for comparison with the pieces.
    engine::Sprite* tile = world->getTileSpAt(cellMiddle(3, 1));
    ASSERT_TRUE(tile);
    const RectF r = tile->getTextureRect();
    takeSounds();
    jumpUntilStopped(20);

    // GID 0 is an empty cell, so unlike a hidden brick, a broken one leaves nothing behind.
    EXPECT_EQ(gidAt(world->itemsLayer, 3, 1), 0u);
    EXPECT_FALSE(data->jumpHeld);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Break Block"});
    ASSERT_EQ(LevelLists::get().brokenBricks.size(), 4u);
    // The cell spans (156..208, 156..208); its centre is (182, 182).
    struct Expect {
        Vec2f velocity, position;
        RectF rect;
        float spin;
    };
    // The order is top right, top left, bottom right, bottom left. Each piece is 26 wide and sits
    // 13 from the centre, 182 + 13 = 195 or 182 - 13 = 169. Texture y runs downwards, so the upper
    // pieces take the offset 0 and the lower ones 26.
    const Expect expect[4] = {
        {{5, 12}, {195, 195}, {r.origin.x + 26, r.origin.y + 0, 26, 26}, 1},
        {{-5, 12}, {169, 195}, {r.origin.x + 0, r.origin.y + 0, 26, 26}, -1},
        {{5, 8}, {195, 169}, {r.origin.x + 26, r.origin.y + 26, 26, 26}, 1},
        {{-5, 8}, {169, 169}, {r.origin.x + 0, r.origin.y + 26, 26, 26}, -1},
    };
    for (size_t i = 0; i < 4; ++i) {
        BrokenBrick* b = LevelLists::get().brokenBricks[i].get();
        EXPECT_EQ(b->velocity, expect[i].velocity) << i;
        EXPECT_EQ(b->getPosition(), expect[i].position) << i;
        EXPECT_EQ(b->getTextureRect(), expect[i].rect) << i;
        EXPECT_EQ(b->getParent(), world.get());
        EXPECT_EQ(b->getLocalZOrder(), 6);
        EXPECT_EQ(b->getAnchorPoint(), Vec2f(0.5f, 0.5f));
        EXPECT_EQ(b->acceleration, kGravity);
        EXPECT_EQ(b->velocityLimit, kMaxSpeed);
        EXPECT_FALSE(b->isFinished);
    }
    runFrames(15);   // a quarter second: 180 degrees each way
    // 180 degrees in 15 frames are 12 a frame, so a tolerance of 13 allows the turn to be one
    // frame early or late.
    EXPECT_NEAR(LevelLists::get().brokenBricks[0]->getRotation(), 180.0f, 13.0f);
    EXPECT_NEAR(LevelLists::get().brokenBricks[1]->getRotation(), -180.0f, 13.0f);
}

// One bump does both: it queues the coin and breaks the brick. The coin's place is the bottom-left
// corner of the cell, and the bump itself plays just the breaking sound.
TEST_F(PlayerWorldTest, CoinBrickGivesACoinThenBreaks) {
    const std::vector<std::string> items = {
        "..........",
        "...?......",
        "..........",
        "..........",
        "==========",
    };
    start(items, {}, {182, 52});
    hero->onGroundFlag = true;
    takeSounds();
    jumpUntilStopped(20);
    ASSERT_EQ(LevelLists::get().spInfos.size(), 1u);
    EXPECT_EQ(LevelLists::get().spInfos[0]->kind, kSpCoin);
    EXPECT_EQ(LevelLists::get().spInfos[0]->position, Vec2f(156, 156));   // the spawner adds half a tile
    EXPECT_EQ(LevelLists::get().brokenBricks.size(), 4u);
    EXPECT_EQ(takeSounds(), std::vector<std::string>{"Break Block"});
}

// The brick is drawn in the items rows and the power-up in the same cell of the info rows. The
// power-up is queued in all three rows, and its sound comes before that of the brick. It also
// replaces the coin, so the list holds one entry.
TEST_F(PlayerWorldTest, PowerUpsUnderBricks) {
    struct Case {
        const char* name;
        char brick, powerup;
        SpriteType kind;
        bool breaks;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"a hidden brick shows a used block", 'h', '*', kSpStar, false, {"Powerup Appears", "Bump"}},
        {"a brick breaks after the power-up", 'B', '+', kSpHeart, true, {"Powerup Appears", "Break Block"}},
        {"a coin brick gives the power-up, not the coin", '?', 't', kSpClock, true,
         {"Powerup Appears", "Break Block"}},
    };
    for (const Case& c : cases) {
        ActorsTest::TearDown();
        SetUp();
        std::vector<std::string> items = {"..........", "..........", "..........", "..........", "=========="};
        // The copy is taken before the brick is placed and gives info the same size. Its floor row
        // is blanked below, so that the power-up is the one thing in that layer.
        std::vector<std::string> info = items;
        items[1][3] = c.brick;
        info[1] = "..........";
        info[1][3] = c.powerup;
        info[4] = "..........";
        start(items, info, {182, 52});
        hero->onGroundFlag = true;
        takeSounds();
        jumpUntilStopped(20);
        ASSERT_EQ(LevelLists::get().spInfos.size(), 1u) << c.name;
        EXPECT_EQ(LevelLists::get().spInfos[0]->kind, c.kind) << c.name;
        // The top-right corner of the brick's cell (156..208, 156..208).
        EXPECT_EQ(LevelLists::get().spInfos[0]->position, Vec2f(208, 208)) << c.name;
        EXPECT_EQ(LevelLists::get().brokenBricks.size(), c.breaks ? 4u : 0u) << c.name;
        EXPECT_EQ(takeSounds(), c.sounds) << c.name;
        EXPECT_EQ(hero->getPositionY(), 156.0f - 90.0f) << c.name;
        if (!c.breaks) {
            EXPECT_EQ(gidAt(world->itemsLayer, 3, 1), TileMapLayer::kUsedBlockGid) << c.name;
            EXPECT_EQ(gidAt(world->infoLayer, 3, 1), TileMapLayer::kUsedBlockGid) << c.name;
        }
    }
}

TEST_F(PlayerWorldTest, SafePositionIsSampledEverySixtiethStepOnGround) {
    start(kFlat, {}, {200, 52});
    hero->onGroundFlag = true;
    // A spot the hero never stands on, so that any sampling shows up.
    hero->safePosition = {1, 1};
    hero->setPosition({200, 52});
    for (int i = 0; i < 59; ++i) hero->step();
    EXPECT_EQ(hero->safePosition, Vec2f(1, 1));
    EXPECT_EQ(hero->safeFrames, 59);
    // Moving the hero just before the 60th step proves that the spot is taken at that step and not
    // remembered from an earlier one.
    hero->setPosition({260, 52});
    hero->step();   // the 60th
    EXPECT_EQ(hero->safePosition, Vec2f(260, 52));
    EXPECT_EQ(hero->safeFrames, 0);

    // In the air, or only on a lift, at the sampling step: no new safe spot.
    for (bool lift : {false, true}) {
        // One step before the next sampling. The counter goes back to 0 even when the spot is
        // refused, so the next attempt comes a full 60 steps later.
        hero->safeFrames = 59;
        hero->setPosition({300, 200});
        hero->onGroundFlag = false;
        hero->onLiftFlag = lift;
        hero->step();
        EXPECT_EQ(hero->safePosition, Vec2f(260, 52)) << lift;
        EXPECT_EQ(hero->safeFrames, 0);
    }
}

// The first event of a pair carries the level, the column and the row, the one ending in X the
// level and the column. For (1580, 180) the column is 1580 / 52 = 30; 180 / 52 = 3 counts from the
// bottom, which is row 8 - 1 - 3 = 4 from the top.
TEST_F(PlayerWorldTest, HurtAndDeathAreReportedWithTheHerosTile) {
    std::vector<std::string> wide(8, std::string(40, '.'));
    start(wide, {}, {1580, 180});   // column 30, row 4 of 8
    data->setCurrentLevelNum(12);
    data->setBloodNum(3);
    trace::setEnabled(true);
    // Throws away what was noted before the hurt.
    trace::take();
    // take() also empties the notes, so each call returns the events since the one before. Notes
    // of other kinds are left out.
    auto events = [] {
        std::vector<std::string> e;
        for (auto& n : trace::take())
            if (n.rfind("event:", 0) == 0) e.push_back(n);
        return e;
    };
    hero->hurt();
    EXPECT_EQ(events(), (std::vector<std::string>{"event:Hurt|12|30>>>>4", "event:HurtX|12|30"}));
    // hurt() has just switched protection on; it is cleared so that the death starts from an
    // unprotected hero.
    hero->isProtected = false;
    hero->setPosition({52, 400});   // column 1, row 0
    hero->letDying(kStageFailed);
    // A death reports the hurt pair first and then its own pair, all with the tile where the hero
    // is at that moment.
    EXPECT_EQ(events(), (std::vector<std::string>{"event:Hurt|12|1>>>>0", "event:HurtX|12|1", "event:Die|12|1>>>>0",
                                                  "event:DieX|12|1"}));
}

}  // namespace

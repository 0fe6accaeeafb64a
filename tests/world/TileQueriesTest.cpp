// The questions actors ask about the tiles: cells of points, tile rectangles,
// the kind tests, solidity and the ten-probe surrounding-tile query.
#include <set>

#include "WorldTestKit.h"

using namespace worldtest;

TEST_F(WorldTest, PointsBelongToTheCellRightOfAndBelowABorder) {
    auto layer = world(kEmpty);
    ASSERT_TRUE(layer);
    struct Case {
        Vec2f point;
        Vec2f cell;
    };
    const Case cases[] = {
        {{52, 52}, {1, 5}},          // on both borders: the cell to the right, below the line
        {{51.9f, 52.1f}, {0, 4}},
        {{104, 260}, {2, 1}},
        {{0, 312}, {0, 0}},          // the map's top-left corner
        {{0, 0}, {0, 6}},            // the bottom edge of the map already lies below it
        {{416, 100}, {8, 4}},        // the right edge lies outside
        {{-1, 10}, {-1, 5}},
        {{10, 400}, {0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y);
        EXPECT_EQ(layer->tileCoordForPosition(c.point), c.cell);
    }
    EXPECT_EQ(layer->getTileIndex(3, 2), 19);
    EXPECT_EQ(layer->getTileIndex(0, 0), 0);
    EXPECT_EQ(layer->getTileIndex(7, 5), 47);
}

TEST_F(WorldTest, GidsAreReadInsideTheLayerOnly) {
    auto layer = world(withRow(kEmpty, 5, "=......="), withRow(kEmpty, 0, "g......."));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getGidAt({10, 10}, layer->itemsLayer), kGidSolid);
    EXPECT_EQ(layer->getGidAt({415, 51}, layer->itemsLayer), kGidSolid);
    EXPECT_EQ(layer->getGidAt({10, 10}, layer->infoLayer), 0u);
    EXPECT_EQ(layer->getGidAt({10, 300}, layer->infoLayer), kGidBg);
    for (Vec2f outside : {Vec2f(-0.1f, 10), Vec2f(416, 10), Vec2f(10, 0), Vec2f(10, 312.5f), Vec2f(-500, -500)}) {
        EXPECT_EQ(layer->getGidAt(outside, layer->itemsLayer), 0u) << outside.x << "," << outside.y;
        EXPECT_FALSE(layer->haveSolid(outside, true)) << outside.x << "," << outside.y;
    }
    EXPECT_EQ(layer->getGidAt({10, 10}, nullptr), 0u);
}

TEST_F(WorldTest, TileRectanglesAndTheZeroRectangleOfTheBottomLeftCell) {
    auto layer = world(withRow(kEmpty, 5, "========"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getTileRectAtTilePos({1, 5}), RectF(52, 0, 52, 52));
    EXPECT_EQ(layer->getTileRectAtTilePos({3, 2}), RectF(156, 156, 52, 52));   // empty cells have rectangles too
    EXPECT_EQ(layer->getTileRectAtTilePos({0, 4}), RectF(0, 52, 52, 52));
    EXPECT_EQ(layer->getTileRectAtTilePos({0, 5}), RectF());

    // A box standing on the bottom-left cell is given that tile, but its zero
    // rectangle never touches the box.
    const RectF box(0, 52, 52, 52);
    SurroundingTiles tiles = layer->getSurroundingTilesForRect(box, false);
    ASSERT_TRUE(tiles.has(9));
    EXPECT_EQ(tiles.get(9)->tileCoord, Vec2f(0, 5));
    EXPECT_EQ(tiles.get(9)->rect, RectF());
    EXPECT_FALSE(tiles.get(9)->rect.intersectsRect(box));
}

TEST_F(WorldTest, KindTests) {
    const std::set<SpriteType> solid = {4, 5, 7, 11, 42, 43};
    const std::set<SpriteType> broken = {4, 5, 7};
    const std::set<SpriteType> powerup = {34, 35, 37, 38};
    const std::set<SpriteType> neverActors = {0, 1, 2, 3, 6, 8, 9, 10, 29, 31, 32, 33};
    for (SpriteType k = 0; k <= 46; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(TileMapLayer::ifSolidTag(k), solid.count(k) == 1);
        EXPECT_EQ(TileMapLayer::ifBrokenTag(k), broken.count(k) == 1);
        EXPECT_EQ(TileMapLayer::ifPowerupTag(k), powerup.count(k) == 1);
        const bool actor = !neverActors.count(k) && !solid.count(k);
        EXPECT_EQ(TileMapLayer::ifSpTag(k), actor);
    }
}

TEST_F(WorldTest, SolidityInEitherLayerAndHiddenBricksOnlyWhenAsked) {
    // Items:  #  B  H  .  i  ?  X  .      Info: .  .  .  g  .  .  .  H
    auto layer = world(withRow(kEmpty, 2, "=Bh.i!x."), withRow(kEmpty, 2, "...g...h"));
    ASSERT_TRUE(layer);
    struct Case {
        int column;
        bool solid, solidWithHidden;
    };
    const Case cases[] = {
        {0, true, true},    // solid ground
        {1, true, true},    // brick
        {2, false, true},   // hidden brick in "Items"
        {3, true, true},    // second ground kind, in "Info"
        {4, false, false},  // a picture only
        {5, false, false},  // a GID the table does not know
        {6, true, true},    // hurting tile
        {7, false, true},   // hidden brick in "Info"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const Vec2f middle(float(c.column * 52 + 26), 182);
        EXPECT_EQ(layer->haveSolid(middle, false), c.solid);
        EXPECT_EQ(layer->haveSolid(middle, true), c.solidWithHidden);
    }
}

TEST_F(WorldTest, LedgesBelowTheBottomCorners) {
    auto layer = world(withRow(kEmpty, 5, "====...."));
    ASSERT_TRUE(layer);
    struct Case {
        RectF box;
        bool noLeft, noRight;
    };
    const Case cases[] = {
        {{100, 52, 40, 40}, false, false},   // in the middle of the ground
        {{170, 52, 40, 40}, false, true},    // right corner over the edge (x 210)
        {{168, 52, 40, 40}, false, true},    // right corner exactly on the ground's edge: x 208 is the gap's
        {{167, 52, 40, 40}, false, false},
        {{210, 52, 40, 40}, true, true},     // both over the gap
        {{170, 90, 40, 40}, true, true},     // half a tile below is air
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box x " << c.box.origin.x << " y " << c.box.origin.y);
        EXPECT_EQ(layer->noBottomLeftSolid(c.box), c.noLeft);
        EXPECT_EQ(layer->noBottomRightSolid(c.box), c.noRight);
    }
}

namespace {

struct Expected {
    int key;
    Vec2f cell;
    SpriteType kind;
};

struct SurroundCase {
    const char* what;
    std::vector<std::string> items, info;
    RectF box;
    bool includeHidden;
    std::vector<Expected> tiles;   // every key not listed must be absent
};

}  // namespace

TEST_F(WorldTest, SurroundingTilesForABox) {
    const auto ground = withRow(kEmpty, 5, "========");
    const auto wall = withRow(withRow(kEmpty, 2, "...=...."), 3, "...=....");
    const auto hiddenAbove = withRow(withRow(kEmpty, 3, "..h....."), 5, "========");
    const SurroundCase cases[] = {
        {"flat ground, box on one tile", ground, {}, {104, 52, 52, 52}, false,
         {{8, {2, 5}, kSpSolid}, {9, {2, 5}, kSpSolid}, {10, {2, 5}, kSpSolid}}},
        {"flat ground, box across two tiles", ground, {}, {90, 52, 52, 52}, true,
         {{8, {1, 5}, kSpSolid}, {9, {2, 5}, kSpSolid}, {10, {2, 5}, kSpSolid}}},
        {"wall on the right", wall, {}, {106, 120, 50, 60}, false,
         {{5, {3, 2}, kSpSolid}, {7, {3, 3}, kSpSolid}}},
        // The side probes lie 26 beyond the shrunk box: its right edge 130 probes x 156, the wall's edge.
        {"wall 26 beyond the shrunk box", wall, {}, {82, 120, 50, 60}, false,
         {{5, {3, 2}, kSpSolid}, {7, {3, 3}, kSpSolid}}},
        {"wall just out of reach", wall, {}, {81.9f, 120, 50, 60}, false, {}},
        {"hidden brick above, left out", hiddenAbove, {}, {104, 52, 52, 52}, false,
         {{8, {2, 5}, kSpSolid}, {9, {2, 5}, kSpSolid}, {10, {2, 5}, kSpSolid}}},
        {"hidden brick above, asked for", hiddenAbove, {}, {104, 52, 52, 52}, true,
         {{1, {2, 3}, kSpHiddenBrick}, {2, {2, 3}, kSpHiddenBrick}, {3, {2, 3}, kSpHiddenBrick},
          {8, {2, 5}, kSpSolid}, {9, {2, 5}, kSpSolid}, {10, {2, 5}, kSpSolid}}},
        {"hidden brick in Info", withRow(kEmpty, 5, "========"), withRow(kEmpty, 3, "..h....."),
         {104, 52, 52, 52}, true,
         {{1, {2, 3}, kSpHiddenBrick}, {2, {2, 3}, kSpHiddenBrick}, {3, {2, 3}, kSpHiddenBrick},
          {8, {2, 5}, kSpSolid}, {9, {2, 5}, kSpSolid}, {10, {2, 5}, kSpSolid}}},
        // Head in the corner of a block: the block reaches into the box, so
        // the left probe (in the next block) is hidden by its guard point.
        {"head in a block, guard hides the left side", withRow(kEmpty, 2, ".==....."), {}, {120, 120, 52, 52}, false,
         {{1, {2, 2}, kSpSolid}, {2, {2, 2}, kSpSolid}}},
        {"head beside a block, no guard", withRow(kEmpty, 2, ".=......"), {}, {120, 120, 52, 52}, false,
         {{4, {1, 2}, kSpSolid}}},
        // The kind comes from "Items" when that tile is a wall, else from "Info".
        {"picture in Items over a brick in Info", withRow(kEmpty, 5, "..i....."), withRow(kEmpty, 5, "..B....."),
         {104, 52, 52, 52}, false, {{8, {2, 5}, kSpBrick}, {9, {2, 5}, kSpBrick}, {10, {2, 5}, kSpBrick}}},
        {"hidden brick in Items over ground in Info, asked for", withRow(kEmpty, 5, "..h....."),
         withRow(kEmpty, 5, "..=....."), {104, 52, 52, 52}, true,
         {{8, {2, 5}, kSpHiddenBrick}, {9, {2, 5}, kSpHiddenBrick}, {10, {2, 5}, kSpHiddenBrick}}},
        {"hidden brick in Items over ground in Info, left out", withRow(kEmpty, 5, "..h....."),
         withRow(kEmpty, 5, "..=....."), {104, 52, 52, 52}, false,
         {{8, {2, 5}, kSpSolid}, {9, {2, 5}, kSpSolid}, {10, {2, 5}, kSpSolid}}},
        {"unknown GIDs and pictures are air", withRow(kEmpty, 5, "!!i!!!!!"), {}, {104, 52, 52, 52}, true, {}},
        {"a box outside the map", ground, {}, {-300, -300, 52, 52}, true, {}},
    };
    for (const SurroundCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own world in a fresh layer of the scene.
        auto layer = world(c.items, c.info);
        ASSERT_TRUE(layer);
        const SurroundingTiles tiles = layer->getSurroundingTilesForRect(c.box, c.includeHidden);
        std::set<int> expectedKeys;
        for (const Expected& e : c.tiles) {
            expectedKeys.insert(e.key);
            ASSERT_TRUE(tiles.has(e.key)) << "key " << e.key;
            const TileInfo* t = tiles.get(e.key);
            EXPECT_EQ(t->tileCoord, e.cell) << "key " << e.key;
            EXPECT_EQ(t->type, e.kind) << "key " << e.key;
            EXPECT_EQ(t->rect, layer->getTileRectAtTilePos(e.cell)) << "key " << e.key;
        }
        for (int key = SurroundingTiles::kFirstKey; key <= SurroundingTiles::kLastKey; ++key)
            if (!expectedKeys.count(key)) {
                EXPECT_FALSE(tiles.has(key)) << "unexpected key " << key;
            }
        layer->removeFromParent();
    }
}

TEST_F(WorldTest, SolidityAgreesWithTheGidsOfBothLayersEverywhere) {
    // A busy map; every point of a fine grid, borders and outside included,
    // must read as the two layers' GIDs and the kind table say.
    auto layer = world({"=Bh.i!x.", "gb?=.hB.", "..==xx..", "h..B..g=", "=!=!=!=!", "========"},
                       {"..h=....", "=..b..h.", "gB.....=", "..h.=...", "!.......", "..b..Bh."});
    ASSERT_TRUE(layer);
    auto solidIn = [&](TMXLayer* l, Vec2f p, bool hidden) {
        const uint32_t gid = layer->getGidAt(p, l);
        if (gid == 0) return false;
        auto it = data->spriteTypeByGid.find(int32_t(gid));
        const SpriteType kind = it == data->spriteTypeByGid.end() ? kSpNone : it->second;
        return TileMapLayer::ifSolidTag(kind) || (hidden && kind == kSpHiddenBrick);
    };
    // Steps of 6.5 from -32.5 land on every cell border (52 = 8 x 6.5).
    for (float y = -32.5f; y <= 344.5f; y += 6.5f)
        for (float x = -32.5f; x <= 448.5f; x += 6.5f)
            for (bool hidden : {false, true}) {
                const Vec2f p(x, y);
                const bool expected = solidIn(layer->itemsLayer, p, hidden) || solidIn(layer->infoLayer, p, hidden);
                ASSERT_EQ(layer->haveSolid(p, hidden), expected) << x << "," << y << " hidden " << hidden;
            }
}

// The changes play makes to the map: used blocks, removed tiles, and the
// brick pictures that the hero breaks.
#include "WorldTestKit.h"

using namespace worldtest;

TEST_F(WorldTest, ABumpedBlockBecomesAVisibleUsedBlockInBothLayers) {
    // A hidden brick, and a heart hidden under a brick.
    auto layer = world(withRow(kEmpty, 2, "..h.+..."), withRow(kEmpty, 2, "....B..."));
    ASSERT_TRUE(layer);
    for (float column : {2.0f, 4.0f}) {
        SCOPED_TRACE(column);
        const Vec2f cell(column, 2), middle(column * 52 + 26, 182);
        layer->showHideTileAt(middle);
        EXPECT_EQ(layer->itemsLayer->getTileGIDAt(cell), kGidUsed);
        EXPECT_EQ(layer->infoLayer->getTileGIDAt(cell), kGidUsed);
        EXPECT_TRUE(layer->itemsLayer->getTileAt(cell)->isVisible());
        EXPECT_TRUE(layer->infoLayer->getTileAt(cell)->isVisible());
        EXPECT_TRUE(layer->haveSolid(middle, false));
        EXPECT_EQ(layer->powerupTagForPosition(middle), kSpNone);
    }
    // A box below the used block now meets it without asking for hidden bricks.
    const SurroundingTiles tiles = layer->getSurroundingTilesForRect({104, 104, 52, 52}, false);
    ASSERT_TRUE(tiles.has(2));
    EXPECT_EQ(tiles.get(2)->type, kSpSolid);
    // Outside the map nothing happens.
    layer->showHideTileAt({-100, -100});
    layer->showHideTileAt({5000, 100});
}

TEST_F(WorldTest, RemovingTilesByKind) {
    // Every case starts from: brick in "Items", second brick in "Info", both in cell (2, 2).
    const auto items = withRow(kEmpty, 2, "..B.....");
    const auto info = withRow(kEmpty, 2, "..b.....");
    struct Case {
        const char* what;
        SpriteType kind;
        bool itemsLeft, infoLeft;
    };
    const Case cases[] = {
        {"any kind: both layers", kSpNone, false, false},
        {"the kind of Items", kSpBrick, false, true},
        {"the kind of Info", kSpBrick2, true, false},
        {"a kind that is not there", kSpCoinBrick, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layer = world(items, info);
        ASSERT_TRUE(layer);
        layer->removeTileAtPostion({130, 182}, c.kind);
        EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(2, 2)) != 0, c.itemsLeft);
        EXPECT_EQ(layer->infoLayer->getTileGIDAt(Vec2f(2, 2)) != 0, c.infoLeft);
        layer->removeFromParent();
    }
}

TEST_F(WorldTest, TheTopLeftCellIsNeverRemovedByKind) {
    auto layer = world(withRow(kEmpty, 0, "BB......"));
    ASSERT_TRUE(layer);
    layer->removeTileOnCurrentLayer(kSpBrick, {0, 0});
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(0, 0)), kGidBrick);
    layer->removeTileAtPostion({26, 286}, kSpBrick);
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(0, 0)), kGidBrick);
    // Any kind goes through the other road and does remove it.
    layer->removeTileAtPostion({26, 286}, kSpNone);
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(0, 0)), 0u);
    // Its neighbour is an ordinary cell.
    layer->removeTileOnCurrentLayer(kSpBrick, {1, 0});
    EXPECT_EQ(layer->itemsLayer->getTileGIDAt(Vec2f(1, 0)), 0u);
}

TEST_F(WorldTest, ThePictureOfABreakableBrick) {
    // Columns: brick in Items; coin brick in Info under a picture; ground; hidden brick; nothing.
    auto layer = world(withRow(kEmpty, 2, "Bi=h...."), withRow(kEmpty, 2, ".?......"));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getTileSpAt({26, 182}), layer->itemsLayer->getTileAt(Vec2f(0, 2)));
    EXPECT_EQ(layer->getTileSpAt({78, 182}), layer->infoLayer->getTileAt(Vec2f(1, 2)));
    EXPECT_NE(layer->getTileSpAt({78, 182}), nullptr);
    EXPECT_EQ(layer->getTileSpAt({130, 182}), nullptr);
    EXPECT_EQ(layer->getTileSpAt({182, 182}), nullptr);
    EXPECT_EQ(layer->getTileSpAt({234, 182}), nullptr);
    EXPECT_EQ(layer->getTileSpAt({-20, 182}), nullptr);
    // Once removed, the brick has no picture any more.
    layer->removeTileAtPostion({26, 182}, kSpNone);
    EXPECT_EQ(layer->getTileSpAt({26, 182}), nullptr);
}

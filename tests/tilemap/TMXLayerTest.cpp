// Reading and changing cells of a layer, cell positions, and the sprites of
// single cells.
#include <cmath>
#include <limits>

#include "TilemapFixture.h"

using namespace engine;
using namespace tiletest;

namespace {

// 5 x 3:   1 2 0 3 4 / H|5 0 6 7 8 / 1 1 1 1 1
const std::vector<uint32_t> kCells = {
    1, 2, 0, 3, 4,
    kTMXTileHorizontalFlag | 5, 0, 6, 7, 8,
    1, 1, 1, 1, 1,
};

class TMXLayerTest : public TilemapTest {
protected:
    void SetUp() override {
        TilemapTest::SetUp();
        map = build(mapXml(5, 3, {{"Items", kCells, "csv"}}));
        ASSERT_TRUE(map);
        layer = map->getLayer("Items");
    }
    RectF rectOf(uint32_t gid) const { return layer->getTilesetForGid(gid)->getRectForGid(gid); }

    RefPtr<TMXTiledMap> map;
    TMXLayer* layer = nullptr;
};

}  // namespace

TEST_F(TMXLayerTest, CellsOutsideTheLayerReadAsEmpty) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec2f outside[] = {{-1, 0}, {5, 0}, {0, 3}, {0, -1}, {-0.5f, 0}, {nan, 0}, {0, 1e30f}};
    for (Vec2f c : outside) {
        uint32_t flags = 7;
        EXPECT_EQ(layer->getTileGIDAt(c, &flags), 0u) << c.x << "," << c.y;
        EXPECT_EQ(flags, 0u);
        EXPECT_EQ(layer->getTileAt(c), nullptr);
        layer->setTileGID(3, c);    // ignored
        layer->removeTileAt(c);     // ignored
    }
    EXPECT_EQ(layer->getTiles(), kCells);
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(4, 2)), 1u);
}

TEST_F(TMXLayerTest, PositionsAreBottomLeftCornersWithYUp) {
    struct Case {
        Vec2f cell, position;
    };
    const Case cases[] = {
        {{0, 0}, {0, 16}},    // the top-left cell is the top row of the map
        {{0, 2}, {0, 0}},     // the bottom-left cell sits at the origin
        {{4, 2}, {32, 0}},
        {{2, 1}, {16, 8}},
        {{4, 0}, {32, 16}},
    };
    for (const Case& c : cases) EXPECT_EQ(layer->getPositionAt(c.cell), c.position) << c.cell.x << "," << c.cell.y;
}

TEST_F(TMXLayerTest, SettingAndRemovingTilesKeepsOrDropsFlags) {
    layer->setTileGID(kTMXTileVerticalFlag | 7, Vec2f(2, 0));
    uint32_t flags = 0;
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(2, 0), &flags), 7u);
    EXPECT_EQ(flags, kTMXTileVerticalFlag);

    // The three-argument form takes the flags apart from the gid.
    layer->setTileGID(6, Vec2f(1, 1), kTMXTileDiagonalFlag | kTMXTileHorizontalFlag);
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(1, 1), &flags), 6u);
    EXPECT_EQ(flags, kTMXTileDiagonalFlag | kTMXTileHorizontalFlag);

    // A plain gid replaces the flags too.
    layer->setTileGID(5, Vec2f(0, 1));
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(0, 1), &flags), 5u);
    EXPECT_EQ(flags, 0u);

    layer->removeTileAt(Vec2f(3, 0));
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(3, 0)), 0u);
    layer->setTileGID(kTMXTileHorizontalFlag, Vec2f(4, 0));   // gid 0 with a flag: no tile
    EXPECT_EQ(layer->getTiles()[4], 0u);
    // Other cells are untouched.
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(4, 1)), 8u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(0, 0)), 1u);
}

TEST_F(TMXLayerTest, ACellsSpriteShowsItsTilePicture) {
    Sprite* s = layer->getTileAt(Vec2f(3, 0));   // gid 3: column 2 of row 0
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), map->getTilesets()[0]->getTexture());
    EXPECT_EQ(s->getTextureRect(), RectF(22, 2, 8, 8));
    EXPECT_EQ(s->getParent(), layer);
    EXPECT_EQ(s->getAnchorPoint(), Vec2f(0.5f, 0.5f));
    EXPECT_EQ(s->getPosition(), layer->getPositionAt(Vec2f(3, 0)) + Vec2f(4, 4));
    EXPECT_FALSE(s->isFlippedX());
    // The same sprite every time, however often it is asked for.
    EXPECT_EQ(layer->getTileAt(Vec2f(3, 0)), s);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
    // Empty cells have none.
    EXPECT_EQ(layer->getTileAt(Vec2f(2, 0)), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(TMXLayerTest, SpritesOfFlippedCellsAreFlippedOrTurned) {
    struct Case {
        uint32_t flags;
        bool flipX, flipY, turnedFrame;
    };
    // A diagonal flip is drawn from a turned frame; the sprite's own rotation stays free.
    const Case cases[] = {
        {0, false, false, false},
        {kTMXTileHorizontalFlag, true, false, false},
        {kTMXTileVerticalFlag, false, true, false},
        {kTMXTileHorizontalFlag | kTMXTileVerticalFlag, true, true, false},
        {kTMXTileDiagonalFlag | kTMXTileHorizontalFlag, true, true, true},   // the editor's quarter turn clockwise
        {kTMXTileDiagonalFlag | kTMXTileVerticalFlag, false, false, true},   // a quarter turn the other way
        {kTMXTileDiagonalFlag, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        layer->removeTileAt(Vec2f(0, 2));
        layer->setTileGID(2, Vec2f(0, 2), c.flags);
        Sprite* s = layer->getTileAt(Vec2f(0, 2));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isFlippedX(), c.flipX);
        EXPECT_EQ(s->isFlippedY(), c.flipY);
        EXPECT_EQ(s->isTextureRectRotated(), c.turnedFrame);
        EXPECT_EQ(s->getRotation(), 0.0f);
        EXPECT_EQ(s->getTextureRect(), rectOf(2));
        EXPECT_EQ(s->getContentSize(), SizeF(8, 8));
    }
}

TEST_F(TMXLayerTest, RemovingATileTakesItsSpriteAway) {
    RefPtr<Sprite> s = layer->getTileAt(Vec2f(1, 0));
    ASSERT_TRUE(s);
    layer->removeTileAt(Vec2f(1, 0));
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getTileAt(Vec2f(1, 0)), nullptr);
    // A new tile in the cell gets a new sprite when asked.
    layer->setTileGID(4, Vec2f(1, 0));
    Sprite* again = layer->getTileAt(Vec2f(1, 0));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, s.get());
    EXPECT_EQ(again->getTextureRect(), rectOf(4));
}

TEST_F(TMXLayerTest, ANewGidShowsAHiddenCellAgainInItsNewPicture) {
    // A hidden cell, as a secret block is, later revealed as another tile.
    // Held, so that it can still be asked after its cell lets it go.
    RefPtr<Sprite> s(layer->getTileAt(Vec2f(0, 1)));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isFlippedX());
    s->setVisible(false);
    layer->setTileGID(7, Vec2f(0, 1));
    EXPECT_EQ(layer->getTileAt(Vec2f(0, 1)), s);
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->isFlippedX());
    EXPECT_EQ(s->getTextureRect(), rectOf(7));
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(0, 1)), 7u);
    // A gid of no tileset leaves the cell without a picture and without a sprite.
    layer->setTileGID(99, Vec2f(0, 1));
    EXPECT_EQ(s->getParent(), nullptr);
    EXPECT_EQ(layer->getTileAt(Vec2f(0, 1)), nullptr);
    EXPECT_EQ(layer->getTileGIDAt(Vec2f(0, 1)), 99u);
}

TEST_F(TilemapTest, LayerAttributesBecomeNodeState) {
    std::string xml = mapXml(2, 2, {{"A", {1, 2, 3, 4}, "csv"}, {"B", {1, 0, 0, 1}, "csv"}});
    xml.replace(xml.find("name=\"A\""), 8, "name=\"A\" opacity=\"0.5\" visible=\"0\" offsetx=\"3\" offsety=\"4.5\"");
    auto map = build(xml);
    ASSERT_TRUE(map);
    TMXLayer* a = map->getLayer("A");
    EXPECT_EQ(a->getOpacity(), 128);
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(a->getPosition(), Vec2f(3, -4.5f));
    EXPECT_EQ(a->getContentSize(), SizeF(16, 16));
    TMXLayer* b = map->getLayer("B");
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(b->getPosition(), Vec2f(0, 0));
}

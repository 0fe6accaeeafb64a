// Drawing layers: only the cells on screen, one call per tileset, the right
// picture the right way round, and cell sprites that look like the batch.
#include <cmath>

#include "TilemapFixture.h"
#include "platform/OffscreenRenderDevice.h"

using namespace engine;
using namespace tiletest;

namespace {

constexpr int kScreenW = 1136, kScreenH = 640;

void drawFrame(Renderer& renderer, Node* root, int pixelHeight) {
    renderer.setViewTransform(viewFor(pixelHeight));
    renderer.getDevice()->beginFrame(Color4B{0, 0, 0, 255});
    root->visit(renderer, DrawState{});
    renderer.getDevice()->endFrame();
}

// Counts of cells that certainly show (centre on screen) and that may show
// (pixel bounds touch the screen), worked out cell by cell.
struct Bounds {
    int certain = 0, possible = 0;
};

Bounds cellsOnScreen(const TMXLayer* layer) {
    const AffineTransform toPixels = viewFor(kScreenH) * layer->getNodeToWorldTransform();
    const SizeF cells = layer->getLayerSize();
    const SizeF tile = layer->getMapTileSize();
    Bounds b;
    for (int r = 0; r < int(cells.height); ++r)
        for (int c = 0; c < int(cells.width); ++c) {
            if (layer->getTileGIDAt(Vec2f(float(c), float(r))) == 0) continue;
            const Vec2f p = layer->getPositionAt(Vec2f(float(c), float(r)));
            const RectF px = toPixels.applyToRect(RectF(p, tile));
            const Vec2f mid = toPixels.apply(p + Vec2f(tile.width / 2, tile.height / 2));
            if (mid.x > 0 && mid.x < kScreenW && mid.y > 0 && mid.y < kScreenH) ++b.certain;
            if (px.getMaxX() >= 0 && px.getMinX() <= kScreenW && px.getMaxY() >= 0 && px.getMinY() <= kScreenH)
                ++b.possible;
        }
    return b;
}

// The colour of quarter (qx, qy) of cell (c, r) when cells are 32 pixels.
Color4B sample(const std::vector<uint8_t>& px, int width, int c, int r, int qx, int qy) {
    const int x = c * 32 + 8 + 16 * qx, y = r * 32 + 8 + 16 * qy;
    const uint8_t* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST_F(TilemapTest, OnlyCellsOnScreenAreDrawn) {
    // The size of the largest level: 400 x 16 cells, every one filled.
    auto map = build(mapXml(400, 16, {{"Items", std::vector<uint32_t>(6400, 3), "zlib"}}));
    ASSERT_TRUE(map);
    TMXLayer* layer = map->getLayer("Items");
    CountingDevice device(kScreenW, kScreenH);
    Renderer renderer(&device);

    struct Case {
        const char* what;
        Vec2f position;
        float scale, rotation;
    };
    const Case cases[] = {
        {"at the origin", {0, 0}, 1, 0},
        {"scrolled by a fraction of a cell", {-1000.5f, 3.25f}, 1, 0},
        {"scrolled to the end", {-3200 + kScreenW, 0}, 1, 0},
        {"magnified", {-500, -20}, 6.5f, 0},
        {"shrunk to show it all", {10, 10}, 0.3f, 0},
        {"turned", {300, 100}, 2, 30},
        {"off to the left", {-5000, 0}, 1, 0},
        {"above the screen", {0, 700}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        map->setPosition(c.position);
        map->setScale(c.scale);
        map->setRotation(c.rotation);
        drawFrame(renderer, map.get(), kScreenH);
        const Bounds b = cellsOnScreen(layer);
        const int drawn = layer->getLastDrawnTileCount();
        EXPECT_GE(drawn, b.certain);
        if (c.rotation == 0) {
            EXPECT_LE(drawn, b.possible);
        } else {
            // A turned layer is cut by the screen's bounds in its own space: more than
            // is seen, but far from the whole map.
            EXPECT_LE(drawn, 2 * b.possible);
        }
        EXPECT_EQ(layer->getLastDrawCallCount(), drawn > 0 ? 1 : 0);
        // The renderer drops triangles wholly off the frame, which only a turned layer sends.
        if (c.rotation == 0) EXPECT_EQ(device.vertices, 6L * drawn);
        else EXPECT_LE(device.vertices, 6L * drawn);
    }
}

TEST_F(TilemapTest, OneDrawCallPerLayerAndTileset) {
    // Gids 1-8 come from the first set, 11-18 from the second (same picture, two textures).
    std::filesystem::copy_file(dir + "/tiles.png", dir + "/more.png");
    auto map = build(mapXml(6, 2, {{"Both", {1, 11, 2, 12, 3, 13, 4, 14, 5, 15, 6, 16}, "csv"},
                                    {"One", {0, 0, 5, 5, 5, 0, 0, 0, 0, 0, 5, 5}, "base64"}},
                            tilesetXml("tiles.png", 1, "a") + tilesetXml("more.png", 11, "b")));
    ASSERT_TRUE(map);
    CountingDevice device(kScreenW, kScreenH);
    Renderer renderer(&device);
    drawFrame(renderer, map.get(), kScreenH);
    EXPECT_EQ(map->getLayer("Both")->getLastDrawCallCount(), 2);
    EXPECT_EQ(map->getLayer("Both")->getLastDrawnTileCount(), 12);
    EXPECT_EQ(map->getLayer("One")->getLastDrawCallCount(), 1);
    EXPECT_EQ(map->getLayer("One")->getLastDrawnTileCount(), 5);
    EXPECT_EQ(device.calls, 3);

    // A cell with a sprite of its own leaves the batch; the sprite draws it instead.
    map->getLayer("One")->getTileAt(Vec2f(2, 0));
    map->getLayer("One")->getTileAt(Vec2f(5, 1));
    drawFrame(renderer, map.get(), kScreenH);
    EXPECT_EQ(map->getLayer("One")->getLastDrawnTileCount(), 3);
    EXPECT_EQ(device.calls, 5);

    // An invisible layer draws nothing.
    map->getLayer("Both")->setVisible(false);
    drawFrame(renderer, map.get(), kScreenH);
    EXPECT_EQ(device.calls, 3);
}

class TMXPixelTest : public TilemapTest {
protected:
    void SetUp() override {
        TilemapTest::SetUp();
        device = platform::OffscreenRenderDevice::create(192, 64);
        ASSERT_TRUE(device);
        renderer = std::make_unique<Renderer>(device.get());
    }
    void TearDown() override {
        renderer.reset();
        device.reset();
        TilemapTest::TearDown();
    }
    std::vector<uint8_t> frame(Node* root) {
        drawFrame(*renderer, root, 64);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(device->readPixels(px, w, h));
        EXPECT_EQ(w, 192);
        return px;
    }

    std::unique_ptr<platform::OffscreenRenderDevice> device;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(TMXPixelTest, TilesShowTheirPictureFlippedAndTurnedAsTheEditorDoes) {
    constexpr uint32_t H = kTMXTileHorizontalFlag, V = kTMXTileVerticalFlag, D = kTMXTileDiagonalFlag;
    struct Cell {
        uint32_t gid;
        int quarters[4];   // which quarter of the picture shows at top-left, top-right, bottom-left, bottom-right
    };
    const Cell cells[12] = {
        {1, {0, 1, 2, 3}},         {H | 1, {1, 0, 3, 2}},     {V | 1, {2, 3, 0, 1}},
        {H | V | 1, {3, 2, 1, 0}}, {D | 1, {0, 2, 1, 3}},     {D | H | 1, {2, 0, 3, 1}},
        {D | V | 2, {1, 3, 0, 2}}, {D | H | V | 2, {3, 1, 2, 0}}, {2, {0, 1, 2, 3}},
        {0, {}},                   {8, {0, 1, 2, 3}},         {H | 5, {1, 0, 3, 2}},
    };
    std::vector<uint32_t> gids;
    for (const Cell& c : cells) gids.push_back(c.gid);
    auto map = build(mapXml(6, 2, {{"Items", gids, "gzip"}}));
    ASSERT_TRUE(map);
    map->setScale(4);
    TMXLayer* layer = map->getLayer("Items");

    const std::vector<uint8_t> batched = frame(map.get());
    for (int i = 0; i < 12; ++i) {
        const int col = i % 6, row = i / 6;
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(testing::Message() << "cell " << col << "," << row << " quarter " << q);
            const Color4B want = cells[i].gid == 0 ? Color4B{0, 0, 0, 255}
                                                   : quarterColour(int((cells[i].gid & kTMXGidMask) - 1),
                                                                   cells[i].quarters[q]);
            const Color4B got = sample(batched, 192, col, row, q % 2, q / 2);
            EXPECT_EQ(got, want) << int(got.r) << " " << int(got.g) << " " << int(got.b);
        }
    }
    // Nothing of the picture's gaps leaks in at the cell borders.
    for (size_t p = 0; p < batched.size(); p += 4)
        ASSERT_FALSE(batched[p] == kGap.r && batched[p + 1] == kGap.g && batched[p + 2] == kGap.b) << p / 4;

    // Sprites of single cells draw exactly what the batch drew.
    for (int i = 0; i < 12; ++i) layer->getTileAt(Vec2f(float(i % 6), float(i / 6)));
    EXPECT_EQ(layer->getLastDrawnTileCount(), 11);
    const std::vector<uint8_t> sprites = frame(map.get());
    EXPECT_EQ(layer->getLastDrawnTileCount(), 0);
    for (int i = 0; i < 12; ++i)
        for (int q = 0; q < 4; ++q) {
            const Color4B a = sample(batched, 192, i % 6, i / 6, q % 2, q / 2);
            const Color4B b = sample(sprites, 192, i % 6, i / 6, q % 2, q / 2);
            EXPECT_EQ(a, b) << "cell " << i << " quarter " << q << ": " << int(a.g) << " vs " << int(b.g);
        }
    EXPECT_TRUE(sprites == batched);

    // Hiding one cell's sprite hides that cell alone.
    layer->getTileAt(Vec2f(5, 0))->setVisible(false);
    const std::vector<uint8_t> hidden = frame(map.get());
    for (int q = 0; q < 4; ++q) EXPECT_EQ(sample(hidden, 192, 5, 0, q % 2, q / 2), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(sample(hidden, 192, 4, 0, 0, 0), sample(batched, 192, 4, 0, 0, 0));
    EXPECT_EQ(sample(hidden, 192, 5, 1, 0, 0), sample(batched, 192, 5, 1, 0, 0));
}

TEST_F(TMXPixelTest, NeighbouringTilesLeaveNoCracksAtOddScalesAndOffsets) {
    auto map = build(mapXml(6, 2, {{"Items", std::vector<uint32_t>(12, 6), "csv"}}));
    ASSERT_TRUE(map);
    struct Case {
        float scale;
        Vec2f position;
    };
    const Case cases[] = {{1.37f, {0.3f, 0.6f}}, {2.5f, {-7.25f, 0.5f}}, {0.9f, {3.7f, 11.1f}}, {3.01f, {-60.6f, -1.4f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        map->setScale(c.scale);
        map->setPosition(c.position);
        const std::vector<uint8_t> px = frame(map.get());
        // Every pixel well inside the map's area on screen shows a tile.
        const float x0 = c.position.x, x1 = c.position.x + 48 * c.scale;
        const float top = 64 - (c.position.y + 16 * c.scale), bottom = 64 - c.position.y;
        int holes = 0;
        for (int y = std::max(0, int(top) + 2); y < std::min(64, int(bottom) - 1); ++y)
            for (int x = std::max(0, int(x0) + 2); x < std::min(192, int(x1) - 1); ++x)
                if (px[(size_t(y) * 192 + size_t(x)) * 4 + 2] != 200) ++holes;
        EXPECT_EQ(holes, 0);
    }
}

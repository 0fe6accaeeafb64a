// The renderer on the offscreen device: colours and straight alpha, texture
// uploads and their release, geometry far off the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "OffscreenFrame.h"
#include "engine/Texture2D.h"

using engine::Color4B;
using engine::Vec2f;
using engine::Vertex;

namespace {

engine::RefPtr<engine::Texture2D> solidTexture(Color4B c, int w = 4, int h = 4) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return engine::Texture2D::createWithPixels(w, h, std::move(px));
}

void fullQuad(engine::Renderer& r, engine::Texture2D* t, Color4B c, float size) {
    const Vec2f corners[4] = {{0, 0}, {size, 0}, {size, size}, {0, size}};
    const Vec2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    r.drawQuad(t, corners, uvs, c);
}

bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST(Renderer, ColoursBlendWithStraightAlpha) {
    struct Row {
        const char* what;
        Color4B texel;     // a.r == 0 means untextured
        Color4B vertex;
        Color4B expected;  // over the clear colour (12, 34, 56)
    };
    const Row rows[] = {
        {"opaque colour", {0, 0, 0, 0}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"half colour", {0, 0, 0, 0}, {255, 0, 0, 128}, {134, 17, 28, 255}},
        {"texture times white", {40, 180, 220, 255}, {255, 255, 255, 255}, {40, 180, 220, 255}},
        {"texture times colour", {200, 200, 200, 255}, {255, 128, 0, 255}, {200, 100, 0, 255}},
        {"texture alpha", {255, 255, 255, 128}, {255, 255, 255, 255}, {134, 145, 156, 255}},
        {"vertex alpha on texture", {0, 0, 255, 255}, {255, 255, 255, 64}, {9, 26, 106, 255}},
    };
    for (const Row& row : rows) {
        OffscreenFrame f(8, 8);
        auto tex = row.texel.a ? solidTexture(row.texel) : nullptr;
        f.begin();
        fullQuad(f.renderer, tex.get(), row.vertex, 8);
        f.end();
        EXPECT_TRUE(near(f.at(4, 4), row.expected, 3)) << row.what << ": got " << str(f.at(4, 4));
    }
}

TEST(Renderer, InterpolatesVertexColours) {
    OffscreenFrame f(64, 8);
    f.begin();
    const Vertex v[6] = {{{0, 0}, {}, {0, 0, 0, 255}},   {{64, 0}, {}, {255, 0, 0, 255}},
                         {{64, 8}, {}, {255, 0, 0, 255}}, {{0, 0}, {}, {0, 0, 0, 255}},
                         {{64, 8}, {}, {255, 0, 0, 255}}, {{0, 8}, {}, {0, 0, 0, 255}}};
    f.renderer.drawTriangles(nullptr, v, 6);
    f.end();
    EXPECT_LT(f.at(4, 4).r, 40);
    EXPECT_NEAR(f.at(32, 4).r, 128, 12);
    EXPECT_GT(f.at(60, 4).r, 215);
}

TEST(Renderer, UploadsOnceAndReleasesWhatNobodyHolds) {
    OffscreenFrame f(8, 8);
    auto tex = solidTexture({1, 2, 3, 255});
    for (int frame = 0; frame < 3; ++frame) {
        f.begin();
        fullQuad(f.renderer, tex.get(), {255, 255, 255, 255}, 8);
        fullQuad(f.renderer, tex.get(), {255, 255, 255, 255}, 4);
        f.end();
        f.renderer.releaseUnusedTextures();
    }
    EXPECT_EQ(f.device->liveTextureCount(), 1);
    EXPECT_EQ(tex->device, f.device.get());
    EXPECT_NE(tex->deviceHandle, 0u);

    // Only the renderer holds it now: its device picture goes at the next release.
    tex.reset();
    EXPECT_EQ(f.device->liveTextureCount(), 1);
    f.renderer.releaseUnusedTextures();
    EXPECT_EQ(f.device->liveTextureCount(), 0);
}

TEST(Renderer, HandsTexturesBackWhenItGoesFirst) {
    auto device = platform::OffscreenRenderDevice::create(8, 8);
    auto tex = solidTexture({9, 9, 9, 255});
    {
        engine::Renderer r(device.get());
        device->beginFrame({0, 0, 0, 255});
        fullQuad(r, tex.get(), {255, 255, 255, 255}, 8);
        device->endFrame();
        EXPECT_EQ(device->liveTextureCount(), 1);
    }
    EXPECT_EQ(device->liveTextureCount(), 0);
    EXPECT_EQ(tex->deviceHandle, 0u);
    device.reset();
    tex.reset();   // must not reach the device that is gone
}

// The clear waits for the frame's first drawing and is dropped where opaque
// pictures cover the frame; nothing of an earlier frame may show through.
TEST(Renderer, TheClearGoesOnlyWhereNoOpaquePictureCoversTheFrame) {
    OffscreenFrame f(256, 160);
    auto rect = [&](engine::Texture2D* t, Color4B c, float x0, float y0, float x1, float y1) {
        const Vec2f corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const Vec2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        f.renderer.drawQuad(t, corners, uvs, c);
    };
    const Color4B red{255, 0, 0, 255}, shade{0, 0, 0, 128};
    auto half = solidTexture({0, 200, 0, 255}, 128, 160);
    // A red frame, then one whose left half is an opaque picture under a shade.
    f.begin();
    rect(nullptr, red, 0, 0, 256, 160);
    f.end();
    EXPECT_EQ(f.at(200, 80), red);
    f.begin();
    rect(half.get(), {255, 255, 255, 255}, 0, 0, 128, 160);
    rect(nullptr, shade, 0, 0, 256, 160);
    f.end();
    const Color4B shadedClear{6, 17, 28, 255}, shadedGreen{0, 100, 0, 255};
    for (auto [x, y] : {std::pair{0, 0}, {127, 159}, {64, 80}}) EXPECT_TRUE(near(f.at(x, y), shadedGreen, 1)) << x << "," << y;
    for (auto [x, y] : {std::pair{128, 0}, {255, 159}, {200, 80}}) EXPECT_TRUE(near(f.at(x, y), shadedClear, 1)) << x << "," << y;
    // Two opaque halves side by side cover it all; a frame with nothing drawn is all clear.
    f.begin();
    rect(half.get(), {255, 255, 255, 255}, 0, 0, 128, 160);
    rect(half.get(), {255, 255, 255, 255}, 128, 0, 256, 160);
    f.end();
    EXPECT_EQ(f.at(200, 80), (Color4B{0, 200, 0, 255}));
    f.begin();
    f.end();
    EXPECT_EQ(f.at(200, 80), OffscreenFrame::kClear);
}

TEST(Renderer, CutsHugeGeometryToTheFrame) {
    // A triangle with corners millions of pixels away still covers the frame exactly.
    OffscreenFrame f(32, 32);
    f.begin();
    const Vertex v[3] = {{{-3e6f, -3e6f}, {}, {250, 250, 250, 255}},
                         {{3e6f, -3e6f}, {}, {250, 250, 250, 255}},
                         {{0, 3e6f}, {}, {250, 250, 250, 255}}};
    f.renderer.drawTriangles(nullptr, v, 3);
    f.end();
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {16, 16}})
        EXPECT_EQ(f.at(x, y), (Color4B{250, 250, 250, 255})) << x << "," << y;
    EXPECT_GE(f.renderer.trianglesThisFrame(), 1);
}

TEST(Renderer, SkipsWhatIsOffTheFrame) {
    OffscreenFrame f(16, 16);
    f.begin();
    f.renderer.drawPolygon({{100, 100}, {120, 100}, {120, 120}}, {255, 0, 0, 255});
    f.renderer.drawPolygon({{-50, 2}, {-20, 2}, {-20, 14}}, {255, 0, 0, 255});
    f.end();
    EXPECT_EQ(f.renderer.trianglesThisFrame(), 0);
    EXPECT_EQ(f.at(8, 8), OffscreenFrame::kClear);
}

TEST(Renderer, MapsWorldToPixelsThroughTheView) {
    // Design units, y up, scaled by 2 into a 32 x 32 frame.
    OffscreenFrame f(32, 32);
    f.renderer.setViewTransform({2, 0, 0, -2, 0, 32});
    f.begin();
    f.renderer.drawPolygon({{0, 0}, {8, 0}, {8, 4}, {0, 4}}, {0, 255, 0, 255});   // bottom-left strip
    f.end();
    EXPECT_EQ(f.at(2, 30), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(f.at(14, 25), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(f.at(2, 2), OffscreenFrame::kClear);     // top-left stays clear
    EXPECT_EQ(f.at(20, 30), OffscreenFrame::kClear);   // beyond 8 units
}

}  // namespace

namespace {

// Rows of rectangles side by side at fractional pixel positions, see-through
// so that an overlap would show darker and a crack as the clear colour.
TEST(Renderer, NeighbouringRectanglesNeitherOverlapNorCrack) {
    struct Row {
        const char* what;
        bool textured;
        uint8_t alpha;
    };
    for (Row row : {Row{"untextured opaque", false, 255}, Row{"untextured see-through", false, 128},
                    Row{"textured opaque", true, 255}, Row{"textured see-through", true, 128}}) {
        OffscreenFrame f(64, 16);
        auto tex = solidTexture({250, 250, 250, 255});
        const Color4B c{250, 250, 250, row.alpha};
        f.begin();
        const float w = 5.3f, x0 = 0.4f;
        for (int i = 0; i < 11; ++i) {
            float a = x0 + w * float(i), b = a + w;
            const Vec2f corners[4] = {{a, 12.7f}, {b, 12.7f}, {b, 2.2f}, {a, 2.2f}};
            const Vec2f uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            f.renderer.drawQuad(row.textured ? tex.get() : nullptr, corners, uvs, c);
        }
        f.end();
        const Color4B once = f.at(10, 7);
        EXPECT_NE(once, OffscreenFrame::kClear) << row.what;
        for (int x = 2; x < 57; ++x) EXPECT_EQ(f.at(x, 7), once) << row.what << " at x=" << x;
    }
}

}  // namespace

namespace {

// Sprite sheets store some frames turned a quarter; mirrored frames swap
// corners. Every one of the eight layouts shows each texture corner at the
// screen corner it was given to.
TEST(Renderer, TextureCornersFollowTheirVerticesInEveryOrientation) {
    const Color4B quarter[4] = {{230, 40, 40, 255}, {40, 210, 60, 255}, {40, 60, 230, 255}, {240, 220, 30, 255}};
    std::vector<uint8_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Color4B c = quarter[(y < 16 ? 0 : 2) + (x < 16 ? 0 : 1)];
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    auto tex = engine::Texture2D::createWithPixels(32, 32, std::move(px));
    const Vec2f upright[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};        // for BL, BR, TR, TL
    const Vec2f probes[4] = {{20, 44}, {44, 44}, {44, 20}, {20, 20}};  // pixels near those corners
    for (int mirror = 0; mirror < 2; ++mirror)
        for (int turn = 0; turn < 4; ++turn) {
            OffscreenFrame f(64, 64);
            f.renderer.setViewTransform({1, 0, 0, -1, 0, 64});
            const Vec2f corners[4] = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
            Vec2f uvs[4];
            for (int k = 0; k < 4; ++k) uvs[k] = upright[mirror ? (7 - k - turn) % 4 : (k + turn) % 4];
            f.begin();
            f.renderer.drawQuad(tex.get(), corners, uvs, {255, 255, 255, 255});
            f.end();
            for (int k = 0; k < 4; ++k) {
                const Color4B want = quarter[(uvs[k].y > 0.5f ? 2 : 0) + (uvs[k].x > 0.5f ? 1 : 0)];
                EXPECT_EQ(f.at(int(probes[k].x), int(probes[k].y)), want)
                    << "mirror " << mirror << " turn " << turn << " corner " << k;
            }
        }
}

}  // namespace

// Drawing cost: one whole frame of a game-like scene in the headless software
// renderer, and the renderer's own work per sprite (transform, clipping) on a
// device that discards the triangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "platform/OffscreenRenderDevice.h"

using namespace engine;

namespace {

// Makes a square RGBA picture of size x size pixels. Alpha is 255 inside a centred circle and 160
// outside it, so no pixel is fully clear and every sprite using it has see-through corners to
// blend.
RefPtr<Texture2D> pattern(int size, uint8_t tone) {
    std::vector<uint8_t> px;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The outermost two pixels on each side form a frame that differs only in red: 40
            // instead of tone.
            bool edge = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
            // The circle test compares squared distances and needs no root. For size 52 the limit
            // is 2704 / 5 = 540, a radius of about 23 pixels.
            uint8_t a = (x - size / 2) * (x - size / 2) + (y - size / 2) * (y - size / 2) < size * size / 5 ? 255 : 160;
            px.insert(px.end(), {uint8_t(edge ? 40 : tone), uint8_t(tone / 2), uint8_t(255 - tone), a});
        }
    return Texture2D::createWithPixels(size, size, std::move(px));
}

// A screen of 52 x 52 tiles, 60 turned and scaled actors, a see-through band.
RefPtr<Scene> gameLikeScene() {
    auto scene = Scene::create();
    scene->addChild(LayerColor::create({40, 60, 110, 255}));
    auto tile = pattern(52, 180), actor = pattern(64, 90);
    // 22 columns and 13 rows of 52 cover 1144 x 676, just more than the 1136 x 640 frame. The skip
    // below leaves 190 of the 286 cells filled.
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 22; ++x) {
            if ((x + y) % 3 == 0) continue;   // some sky between the tiles
            auto s = Sprite::createWithTexture(tile);
            s->setAnchorPoint({0, 0});
            s->setPosition(float(x) * 52, float(y) * 52);
            scene->addChild(s);
        }
    for (int i = 0; i < 60; ++i) {
        auto s = Sprite::createWithTexture(actor);
        // The remainders scatter the actors without random numbers, so each run draws the same
        // scene. x stays within 40 to 1099 and y within 40 to 599.
        s->setPosition(float(40 + (i * 97) % 1060), float(40 + (i * 53) % 560));
        s->setRotation(float(i * 17));
        s->setScale(0.6f + float(i % 5) * 0.2f, 0.8f + float(i % 3) * 0.2f);
        scene->addChild(s, 1);
    }
    scene->addChild(LayerColor::create({0, 0, 0, 120}, 1136, 100), 2);
    return scene;
}

// Times a director step together with the drawing. The first draw happens before the loop, so the
// texture upload is not counted.
void BM_DrawFrameSoftware(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->resetForTests();
    director->setFrameSize({1136, 640});
    director->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    auto device = platform::OffscreenRenderDevice::create(1136, 640);
    Renderer renderer(device.get());
    director->runWithScene(gameLikeScene());
    director->drawScene(renderer);   // uploads the textures
    for (auto _ : state) {
        director->mainLoopStep();
        director->drawScene(renderer);
    }
    // Read after the loop, so it gives the triangles of the last frame and not a total.
    state.counters["triangles"] = renderer.trianglesThisFrame();
    director->resetForTests();
}
BENCHMARK(BM_DrawFrameSoftware)->Unit(benchmark::kMillisecond);

class DiscardDevice : public RenderDevice {
public:
    int pixelWidth() const override { return 1136; }
    int pixelHeight() const override { return 640; }
    // Every texture gets the same handle, which is enough because no method here looks a texture
    // up.
    uintptr_t createTexture(int, int, const uint8_t*) override { return 1; }
    void destroyTexture(uintptr_t) override {}
    void beginFrame(Color4B) override {}
    void drawTriangles(uintptr_t, const DeviceVertex* v, int count) override {
        // Marks the vertices as used, so that the compiler cannot drop the work of producing them.
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(count);
    }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

// state.range(0): 0 no clip, 1 a turned clip, 2 the same clip inverted.
void BM_RendererQuads(benchmark::State& state) {
    DiscardDevice device;
    Renderer renderer(&device);
    // Flips the y axis: y = 0 maps to 640 and y = 640 maps to 0.
    renderer.setViewTransform({1, 0, 0, -1, 0, 640});
    auto tex = pattern(32, 100);
    std::vector<Vec2f> clip;
    for (int i = 0; i < 4; ++i) {
        // Quarter turns from 0.4 radians give four corners around the screen centre (568, 320).
        // With radii of 300 and 200 the clip is a slanted parallelogram, so its edges do not run
        // along the axes. The first corner is near (844, 398).
        float a = 0.4f + float(i) * 1.5707963f;
        clip.push_back({568 + 300 * std::cos(a), 320 + 200 * std::sin(a)});
    }
    const Vec2f uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (auto _ : state) {
        // Clears the counts on each pass, so the counter after the loop covers one batch of 1000
        // quads.
        renderer.resetStats();
        if (state.range(0) > 0) renderer.pushClip(clip, state.range(0) == 2);
        for (int i = 0; i < 1000; ++i) {
            float x = float((i * 37) % 1100), y = float((i * 23) % 600);
            // A square turned by about 11 degrees: its sides (40, 8) and (-8, 40) are
            // perpendicular and about 40.8 long.
            const Vec2f corners[4] = {{x, y}, {x + 40, y + 8}, {x + 32, y + 48}, {x - 8, y + 40}};
            renderer.drawQuad(tex, corners, uvs, {255, 255, 255, 255});
        }
        // Must match the push above under the same condition, or clips would pile up from one pass
        // to the next.
        if (state.range(0) > 0) renderer.popClip();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["triangles"] = renderer.trianglesThisFrame();
}
BENCHMARK(BM_RendererQuads)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

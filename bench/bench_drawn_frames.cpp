// Drawn frames of the real screens in the headless software renderer: the
// title over its demo level (target: under 2 ms) and a level with 100 walkers
// in view (target: under 1.5 ms); and the walkers in a window drawn on the
// processor, shown frame included (target: under 2 ms; SDL's dummy display
// unless SDL_VIDEODRIVER names a real one). Only the drawing is timed; the
// frame update has its own benchmark.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "app/BeginScene.h"
#include "data/SpriteType.h"
#include "engine/Director.h"
#include "play/GameScene.h"
#include "world/SpawnRegistry.h"
#include "world/TileMapLayer.h"

namespace {

void countTriangles(benchmark::State& state, const bench::BenchGame& game) {
    state.counters["triangles"] = game.renderer() ? game.renderer()->trianglesThisFrame() : 0;
}

void BM_DrawnTitleFrame(benchmark::State& state) {
    bench::BenchGame game(state, [] { return BeginScene::createScene(); });
    if (!game.ready()) return;
    game.step(60);   // the title's buttons have come in
    game.draw();     // uploads the pictures
    for (auto _ : state) game.draw();
    countTriangles(state, game);
}
BENCHMARK(BM_DrawnTitleFrame)->Unit(benchmark::kMillisecond);

// Level 2 with walkers spread over the screen, in ten rows of ten.
void drawWalkers(benchmark::State& state, bool inWindow) {
    const int walkers = int(state.range(0));
    bench::BenchGame game(state, [] { return GameScene::createScene(2); });
    if (!game.ready()) return;
    if (inWindow && !game.useWindow(state)) return;
    GameScene* play = GameScene::inScene(engine::Director::getInstance()->getRunningScene());
    const SpawnRegistry::SpawnFunction* spawn = SpawnRegistry::find(kSpNormal1);
    if (!play || !play->getTileMapLayer() || !spawn) {
        state.SkipWithError("level 2 has no tile world or the walker has no spawner");
        return;
    }
    game.step(2);
    TileMapLayer& layer = *play->getTileMapLayer();
    for (int i = 0; i < walkers; ++i) {
        const engine::Vec2f screen(40.0f + float(i % 10) * 105.0f, 60.0f + float(i / 10) * 55.0f);
        (*spawn)(layer, layer.convertToNodeSpace(screen), engine::Vec2f(0, 0));
    }
    game.step(2);   // every walker takes its first pose
    game.draw();
    for (auto _ : state) game.draw();
    countTriangles(state, game);
}

void BM_DrawnFrameWalkers(benchmark::State& state) { drawWalkers(state, false); }
BENCHMARK(BM_DrawnFrameWalkers)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_DrawnFrameWalkersInWindow(benchmark::State& state) { drawWalkers(state, true); }
BENCHMARK(BM_DrawnFrameWalkersInWindow)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

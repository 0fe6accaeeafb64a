// Building the largest shipped level (the most map cells): its map, layers,
// spawns, backgrounds, hero and HUD, as entering the level does; target under
// 10 ms. The counter "pictures_decoded" counts the textures a build after the
// first adds to the cache: the tileset and sheets are decoded once, so 0.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "play/GameScene.h"

namespace {

void BM_LevelBuild(benchmark::State& state) {
    bench::LargestLevel largest;
    bench::BenchGame game(state, [&] {
        largest = bench::findLargestLevel();
        return engine::Scene::create();
    });
    if (!game.ready()) return;
    if (largest.level < 0) {
        state.SkipWithError("no shipped level could be built");
        return;
    }
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const size_t pictures = cache->getTextureCount();
    for (auto _ : state) {
        engine::RefPtr<GameScene> level = GameScene::create(largest.level);
        benchmark::DoNotOptimize(level.get());
    }
    state.counters["level"] = largest.level;
    state.counters["cells"] = largest.cells;
    state.counters["pictures_decoded"] = double(cache->getTextureCount() - pictures);
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);

}  // namespace

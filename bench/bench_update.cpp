// One frame update of the busiest shipped level, without drawing (target:
// under 50 us). The busiest level is the one whose set-up leaves the most
// characters in the frame update's list. The hero is held at its start, alive
// and with time on the clock, so every iteration runs the whole update rather
// than a frozen level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "actors/Player.h"
#include "data/DataStub.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "play/GameScene.h"

namespace {

struct BusiestLevel {
    int level = -1;
    size_t characters = 0;
};

BusiestLevel findBusiestLevel(const std::string& res) {
    BusiestLevel best;
    for (int level = 0; level <= 70; ++level) {
        if (!std::filesystem::exists(res + "/levels/" + std::to_string(level) + ".pvr.ccz")) continue;
        engine::RefPtr<GameScene> probe = GameScene::create(level);
        if (!probe) continue;
        const size_t n = DataStub::getInstance()->cachedCharacters.size();
        if (n > best.characters) best = {level, n};
    }
    return best;
}

void BM_FrameUpdate(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string res = std::string(BROLT_BINARY_DIR) + "/res";
    if (!std::filesystem::exists(res + "/levels")) {
        state.SkipWithError("no shipped content: build the `content` and `levels` targets first");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brolt-bench-update";
    std::filesystem::create_directories(dir);
    engine::UserDefault::getInstance()->close();
    engine::UserDefault::getInstance()->open((dir / "store.sqlite").string());
    engine::Director::getInstance()->resetForTests();
    engine::FileUtils::getInstance()->setSearchPaths({res});
    DataStub::resetInstanceForTests();
    DataStub* data = DataStub::getInstance();
    data->setPlayMusic(false);
    data->setPlaySound(false);

    const BusiestLevel busiest = findBusiestLevel(res);
    if (busiest.level < 0) {
        state.SkipWithError("no shipped level could be built");
        return;
    }
    engine::RefPtr<engine::Scene> scene = GameScene::createScene(busiest.level);
    engine::Director::getInstance()->runWithScene(scene.get());
    GameScene* game = GameScene::inScene(scene.get());
    Player* hero = game->getHero();
    const engine::Vec2f start = hero->getPosition();
    // Let the level settle (landings, first activations) before measuring.
    for (int i = 0; i < 120; ++i) engine::Director::getInstance()->mainLoopStep();

    for (auto _ : state) {
        hero->setPosition(start);
        hero->velocity = engine::Vec2f(0, 0);
        hero->isDying = false;
        hero->isProtected = true;
        data->paused = false;
        data->timeLeft = data->levelTime;   // the clock never runs out
        game->update(1.0f / 60);
    }
    state.counters["level"] = busiest.level;
    state.counters["characters"] = double(data->cachedCharacters.size());

    engine::Director::getInstance()->resetForTests();
    DataStub::resetInstanceForTests();
    engine::UserDefault::getInstance()->close();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

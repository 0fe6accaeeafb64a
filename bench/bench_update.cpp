// One frame update of the busiest shipped level, without drawing (target:
// under 50 us), and one drawn frame of it in the software renderer (target:
// under 4 ms). The busiest level is the one whose set-up leaves the most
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
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "platform/OffscreenRenderDevice.h"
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

// The busiest level running, its hero held at the start so every frame runs
// the whole update.
class BusyLevelRun {
public:
    explicit BusyLevelRun(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const std::string res = std::string(BROLT_BINARY_DIR) + "/res";
        if (!std::filesystem::exists(res + "/levels")) {
            state.SkipWithError("no shipped content: build the `content` and `levels` targets first");
            return;
        }
        std::filesystem::create_directories(dir_);
        engine::UserDefault::getInstance()->close();
        engine::UserDefault::getInstance()->open((dir_ / "store.sqlite").string());
        engine::Director::getInstance()->resetForTests();
        engine::FileUtils::getInstance()->setSearchPaths({res});
        DataStub::resetInstanceForTests();
        data_ = DataStub::getInstance();
        data_->setPlayMusic(false);
        data_->setPlaySound(false);

        busiest_ = findBusiestLevel(res);
        if (busiest_.level < 0) {
            state.SkipWithError("no shipped level could be built");
            return;
        }
        scene_ = GameScene::createScene(busiest_.level);
        engine::Director::getInstance()->runWithScene(scene_.get());
        game_ = GameScene::inScene(scene_.get());
        hero_ = game_->getHero();
        start_ = hero_->getPosition();
        // Let the level settle (landings, first activations) before measuring.
        for (int i = 0; i < 120; ++i) engine::Director::getInstance()->mainLoopStep();
    }
    ~BusyLevelRun() {
        scene_.reset();
        engine::Director::getInstance()->resetForTests();
        DataStub::resetInstanceForTests();
        engine::UserDefault::getInstance()->close();
        std::filesystem::remove_all(dir_);
    }
    bool ready() const { return game_ != nullptr; }

    void frame() {
        hero_->setPosition(start_);
        hero_->velocity = engine::Vec2f(0, 0);
        hero_->isDying = false;
        hero_->isProtected = true;
        data_->paused = false;
        data_->timeLeft = data_->levelTime;   // the clock never runs out
        game_->update(1.0f / 60);
    }
    void count(benchmark::State& state) const {
        state.counters["level"] = busiest_.level;
        state.counters["characters"] = double(data_->cachedCharacters.size());
    }

private:
    std::filesystem::path dir_ = std::filesystem::temp_directory_path() / "brolt-bench-update";
    DataStub* data_ = nullptr;
    BusiestLevel busiest_;
    engine::RefPtr<engine::Scene> scene_;
    GameScene* game_ = nullptr;
    Player* hero_ = nullptr;
    engine::Vec2f start_;
};

void BM_FrameUpdate(benchmark::State& state) {
    BusyLevelRun run(state);
    if (!run.ready()) return;
    for (auto _ : state) run.frame();
    run.count(state);
}

void BM_DrawnFrame(benchmark::State& state) {
    BusyLevelRun run(state);
    if (!run.ready()) return;
    auto device = platform::OffscreenRenderDevice::create(1136, 640);
    if (!device) {
        state.SkipWithError("no offscreen frame");
        return;
    }
    engine::Director::getInstance()->setFrameSize(engine::SizeF(1136, 640));
    engine::Renderer renderer(device.get());
    for (auto _ : state) {
        run.frame();
        engine::Director::getInstance()->drawScene(renderer);
    }
    run.count(state);
}

}  // namespace

BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMillisecond);

// One frame update of the busiest shipped level: the whole step the director
// runs (the level's update, every armature's movement, the actions), without
// drawing; target under 50 us. And one drawn frame of it in the software
// renderer (only the drawing timed); target under 4 ms. The busiest level is
// the one whose set-up leaves the most characters in the frame update's list.
// The hero is held at its start, alive and with time on the clock, so every
// iteration runs the whole update rather than a finished level. The update
// along every recorded run, where lifts, riders and spawns really meet, is
// bench_update_runs.cpp.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/Director.h"
#include "play/GameScene.h"
#include "world/LevelLists.h"

namespace {

struct BusiestLevel {
    int level = -1;
    size_t characters = 0;
};

// Builds every shipped level once; needs the launched game (its spawners).
BusiestLevel findBusiestLevel() {
    BusiestLevel best;
    for (int level : bench::shippedLevels()) {
        engine::RefPtr<GameScene> probe = GameScene::create(level);
        if (!probe) continue;
        const size_t n = LevelLists::get().cachedCharacters.size();
        if (n > best.characters) best = {level, n};
    }
    return best;
}

class BusyLevelRun {
public:
    explicit BusyLevelRun(benchmark::State& state)
        : game_(state, [this] {
              busiest_ = findBusiestLevel();
              return busiest_.level < 0 ? nullptr : GameScene::createScene(busiest_.level);
          }) {
        if (!game_.ready()) return;
        play_ = GameScene::inScene(engine::Director::getInstance()->getRunningScene());
        hero_ = play_ ? play_->getHero() : nullptr;
        if (!hero_) {
            state.SkipWithError("the busiest level has no hero");
            return;
        }
        start_ = hero_->getPosition();
        // Let the level settle (landings, first activations) before measuring.
        for (int i = 0; i < 120; ++i) frame();
    }
    bool ready() const { return hero_ != nullptr; }

    void frame() {
        DataStub* data = DataStub::getInstance();
        hero_->setPosition(start_);
        hero_->velocity = engine::Vec2f(0, 0);
        hero_->isDying = false;
        hero_->isProtected = true;
        data->paused = false;
        data->timeLeft = GameTuning::get().levelTime;   // the clock never runs out
        game_.step();
    }
    void draw() { game_.draw(); }
    void count(benchmark::State& state) const {
        state.counters["level"] = busiest_.level;
        state.counters["characters"] = double(LevelLists::get().cachedCharacters.size());
        if (game_.renderer()) state.counters["triangles"] = game_.renderer()->trianglesThisFrame();
    }

private:
    BusiestLevel busiest_;
    bench::BenchGame game_;
    GameScene* play_ = nullptr;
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
    run.draw();   // uploads the pictures
    for (auto _ : state) run.draw();
    run.count(state);
}

}  // namespace

BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMillisecond);

// The frame update along every recorded run (content/replays/*.txt): each run
// is replayed in this process as the program replays it (a new store, its
// --start, its input before each step) and every step taken while the level
// is live is timed: the director's whole step, without drawing. Target: under
// 50 us at p99 on every run.
//
// BM_UpdateAlongRun/NAME gives one run's mean, p99 and slowest frame;
// BM_UpdateWorstRun the run with the highest p99 (its level, mean and p99).
// Each run is replayed kPasses times and a frame counts with its fastest
// time, so that other work on a shared machine does not pass for the game's.
// A run that does not win its level here is reported as an error: the figures
// would not be those of the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "app/InputScript.h"
#include "app/StartChoice.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "play/GameScene.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPasses = 3;
// The level a stand-in run (90, 91) is played in the place of.
constexpr int kStandInFor = 70;

struct RecordedRun {
    std::string name;      // the file's stem: "65", "33-gems"
    int level = 0;         // the level of --start play:N
    int mapLevel = 0;      // the level whose map it plays (the stand-in's own)
    long frames = 0;       // "# frames N"
    bool standIn = false;  // played through --search-path in another level's place
};

struct RunFigures {
    bool ok = false;
    std::string error;
    size_t frames = 0;
    double mean = 0, p99 = 0, max = 0;   // microseconds
};

std::vector<RecordedRun> recordedRuns() {
    std::vector<RecordedRun> runs;
    const fs::path dir = fs::path(BROLT_SOURCE_DIR) / "content" / "replays";
    const std::regex start("--start play:([0-9]+)"), frames("^# frames ([0-9]+)");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        RecordedRun run;
        run.name = entry.path().stem().string();
        run.mapLevel = std::atoi(run.name.c_str());
        for (std::string line; std::getline(in, line) && line.rfind("#", 0) == 0;) {
            std::smatch m;
            if (std::regex_search(line, m, start)) run.level = std::stoi(m[1]);
            if (std::regex_search(line, m, frames)) run.frames = std::stol(m[1]);
            if (line.find("--search-path") != std::string::npos) run.standIn = true;
        }
        if (run.level > 0 && run.frames > 0) runs.push_back(run);
    }
    std::sort(runs.begin(), runs.end(), [](const RecordedRun& a, const RecordedRun& b) {
        return a.mapLevel != b.mapLevel ? a.mapLevel < b.mapLevel : a.name < b.name;
    });
    return runs;
}

// A stand-in's map copied to a folder put in front of the content, under the
// name of the level it replaces.
fs::path standInFolder(const RecordedRun& run) {
    const fs::path dir = fs::temp_directory_path() / ("brolt-bench-standin-" + std::to_string(getpid()));
    fs::create_directories(dir / "levels");
    fs::copy_file(bench::resDir() + "/levels/" + std::to_string(run.mapLevel) + ".pvr.ccz",
                  dir / "levels" / (std::to_string(kStandInFor) + ".pvr.ccz"), fs::copy_options::overwrite_existing);
    return dir;
}

// One pass: the time of every live step, in order; empty with *error set when
// the run cannot be replayed or does not win.
std::vector<double> replayOnce(benchmark::State& state, const RecordedRun& run, std::string* error) {
    std::string scriptError;
    std::optional<InputScript> script =
        InputScript::load(std::string(BROLT_SOURCE_DIR) + "/content/replays/" + run.name + ".txt", &scriptError);
    if (!script) {
        *error = scriptError;
        return {};
    }
    const fs::path standIn = run.standIn ? standInFolder(run) : fs::path();
    bench::BenchGame game(state, [&] {
        if (!standIn.empty()) {
            engine::FileUtils* files = engine::FileUtils::getInstance();
            std::vector<std::string> paths = files->getSearchPaths();
            paths.insert(paths.begin(), standIn.string());
            files->setSearchPaths(paths);
        }
        return StartChoice(StartChoice::Kind::Play, run.level).createScene();
    });
    if (!game.ready()) {
        *error = "the game did not launch";
        return {};
    }
    engine::Director* director = engine::Director::getInstance();
    std::vector<double> times;
    times.reserve(size_t(run.frames));
    bool finished = false;
    for (long frame = 1; frame <= run.frames; ++frame) {
        for (InputEvent e : script->takeUpTo(frame)) {
            e.frame = frame;
            InputScript::dispatch(e, *director->getEventDispatcher());
        }
        GameScene* play = GameScene::inScene(director->getRunningScene());
        const bool live = play && play->isPlayLive();
        const auto t0 = std::chrono::steady_clock::now();
        director->mainLoopStep();
        const auto t1 = std::chrono::steady_clock::now();
        if (live) times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        finished = finished || (play && play->isFinishing());
    }
    DataStub* data = DataStub::getInstance();
    data->initReachLevelNum();
    // The last level's win leaves the reached level where it is.
    if (!finished || (data->reachLevelNum <= run.level && data->reachLevelNum < GameTuning::get().maxReachLevelNum)) {
        *error = "the run did not win level " + std::to_string(run.level) + " here";
        return {};
    }
    if (!standIn.empty()) fs::remove_all(standIn);
    return times;
}

RunFigures measure(benchmark::State& state, const RecordedRun& run) {
    RunFigures f;
    std::vector<double> fastest;
    for (int pass = 0; pass < kPasses; ++pass) {
        std::vector<double> times = replayOnce(state, run, &f.error);
        if (times.empty()) return f;
        if (fastest.empty()) fastest = times;
        if (times.size() != fastest.size()) {
            f.error = "the passes took different numbers of live steps";
            return f;
        }
        for (size_t i = 0; i < times.size(); ++i) fastest[i] = std::min(fastest[i], times[i]);
    }
    f.frames = fastest.size();
    double sum = 0;
    for (double t : fastest) sum += t;
    f.mean = sum / double(fastest.size());
    std::sort(fastest.begin(), fastest.end());
    const size_t p99 = (fastest.size() * 99 + 99) / 100 - 1;
    f.p99 = fastest[std::min(p99, fastest.size() - 1)];
    f.max = fastest.back();
    f.ok = true;
    return f;
}

std::map<std::string, RunFigures>& measured() {
    static std::map<std::string, RunFigures> figures;
    return figures;
}

const RunFigures& figuresOf(benchmark::State& state, const RecordedRun& run) {
    auto it = measured().find(run.name);
    if (it == measured().end()) it = measured().emplace(run.name, measure(state, run)).first;
    return it->second;
}

void report(benchmark::State& state, const RunFigures& f, int level) {
    state.counters["level"] = level;
    state.counters["frames"] = double(f.frames);
    state.counters["mean_us"] = f.mean;
    state.counters["p99_us"] = f.p99;
    state.counters["max_us"] = f.max;
}

void BM_UpdateAlongRun(benchmark::State& state, RecordedRun run) {
    for (auto _ : state) {
        const RunFigures& f = figuresOf(state, run);
        if (!f.ok) {
            state.SkipWithError((run.name + ": " + f.error).c_str());
            return;
        }
        state.SetIterationTime(f.mean * 1e-6);
        report(state, f, run.mapLevel);
    }
}

void BM_UpdateWorstRun(benchmark::State& state) {
    for (auto _ : state) {
        const RecordedRun* worst = nullptr;
        const RunFigures* worstFigures = nullptr;
        for (const RecordedRun& run : recordedRuns()) {
            const RunFigures& f = figuresOf(state, run);
            if (!f.ok) {
                state.SkipWithError((run.name + ": " + f.error).c_str());
                return;
            }
            if (!worstFigures || f.p99 > worstFigures->p99) {
                worst = &run;
                worstFigures = &f;
            }
        }
        if (!worst) {
            state.SkipWithError("no recorded runs in content/replays");
            return;
        }
        state.SetIterationTime(worstFigures->mean * 1e-6);
        report(state, *worstFigures, worst->mapLevel);
        state.SetLabel("run " + worst->name);
    }
}

const bool registered = [] {
    for (const RecordedRun& run : recordedRuns())
        benchmark::RegisterBenchmark(("BM_UpdateAlongRun/" + run.name).c_str(), BM_UpdateAlongRun, run)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_UpdateWorstRun", BM_UpdateWorstRun)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace

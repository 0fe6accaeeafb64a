// The program itself, as a player starts it: from launch to the first drawn
// title frame and out again (target under 300 ms), and the peak memory of a
// whole play of the largest level, every frame drawn (target under 150 MB).
// Each run is a new process on a store that already exists.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/Scene.h"

extern char** environ;

namespace {

const std::string kProgram = std::string(BROLT_BINARY_DIR) + "/brolt";

// Runs the program headless with args; its peak resident memory in KiB, or -1.
long runProgram(const std::string& dataDir, std::vector<std::string> args) {
    std::vector<std::string> all = {kProgram, "--headless", "--res-dir", bench::resDir(), "--data-dir", dataDir};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, kProgram.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

std::string freshDataDir(const char* name) {
    const auto dir = std::filesystem::temp_directory_path() / ("brolt-bench-" + std::string(name) + "-" +
                                                               std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

void BM_StartUpToFirstTitleFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string data = freshDataDir("startup");
    const std::vector<std::string> args = {"--start", "title", "--frames", "1", "--draw"};
    if (runProgram(data, args) < 0) {   // the first launch writes the store
        state.SkipWithError("the program did not run: build it and its content first");
        return;
    }
    long peak = 0;
    for (auto _ : state) peak = runProgram(data, args);
    state.counters["peak_MB"] = double(peak) / 1024.0;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartUpToFirstTitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeakMemoryPlayingTheLargestLevel(benchmark::State& state) {
    bench::LargestLevel largest;
    {
        bench::BenchGame game(state, [&] {
            largest = bench::findLargestLevel();
            return engine::Scene::create();
        });
        if (!game.ready()) return;
    }
    if (largest.level < 1 || largest.level > 70) {
        state.SkipWithError("no playable level found");
        return;
    }
    // Its recorded run where there is one (as long as its header says), else a minute of it.
    const std::string replay =
        std::string(BROLT_SOURCE_DIR) + "/content/replays/" + std::to_string(largest.level) + ".txt";
    long frames = 3600;
    std::vector<std::string> args = {"--start", "play:" + std::to_string(largest.level), "--draw"};
    if (std::ifstream in(replay); in) {
        args.insert(args.end(), {"--input", replay});
        for (std::string line; std::getline(in, line);)
            if (line.rfind("# frames ", 0) == 0) frames = std::atol(line.c_str() + 9);
    }
    args.insert(args.end(), {"--frames", std::to_string(frames > 0 ? frames : 3600)});
    const std::string data = freshDataDir("memory");
    long peak = 0;
    for (auto _ : state) peak = runProgram(data, args);
    if (peak < 0) state.SkipWithError("the play did not run to its end");
    state.counters["level"] = largest.level;
    state.counters["frames"] = double(frames);
    state.counters["peak_MB"] = double(peak) / 1024.0;
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_PeakMemoryPlayingTheLargestLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

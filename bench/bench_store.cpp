// One committed store write, as the game makes on every coin. Target: under
// 50 µs median. Measured in both durability modes of the store: NORMAL (WAL,
// the default) and FULL (a disk sync on every commit).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/UserDefault.h"

namespace {

std::string scratchFolder() {
    std::string pattern = (std::filesystem::path(BROLT_BINARY_DIR) / "bench-store-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
}

void storeWrite(benchmark::State& state, bool synchronousFull) {
    const std::string dir = scratchFolder();
    auto* store = engine::UserDefault::getInstance();
    store->setSynchronousFull(synchronousFull);
    store->open(dir + "/store.sqlite");
    // A store of the game's size: progress keys and a few hundred gem keys.
    for (int level = 1; level <= 70; ++level)
        for (int gem = 1; gem <= 3; ++gem)
            store->setBoolForKey("gem_of_level_" + std::to_string(level) + "_and_gem_id_" + std::to_string(gem), true);

    std::vector<double> micros;
    micros.reserve(1 << 16);
    int coins = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        store->setIntegerForKey("coin_num", coins++ % 101);
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    if (!micros.empty()) {
        state.counters["median_us"] = micros[micros.size() / 2];
        state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    }
    store->close();
    store->setSynchronousFull(false);
    std::filesystem::remove_all(dir);
}

void BM_StoreWrite_WalNormal(benchmark::State& state) { storeWrite(state, false); }
void BM_StoreWrite_WalFull(benchmark::State& state) { storeWrite(state, true); }

}  // namespace

BENCHMARK(BM_StoreWrite_WalNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreWrite_WalFull)->Unit(benchmark::kMicrosecond);

// libFuzzer target for the store's loaders: any bytes stand in for the store
// file. It opens (set aside when damaged), and every persisted value the game
// loads from it comes out in its range, with a store that takes writes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/UserDefault.h"

namespace {

std::string folder() {
    static const std::string dir = [] {
        // Memory-backed when the machine has it: a store file per input is slow on disk.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                                     : std::filesystem::temp_directory_path();
        std::string d = (base / ("brolt-fuzz-store-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DataStub* game = DataStub::getInstance();   // once: it loads the (absent) sheets
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    std::filesystem::create_directories(folder(), ec);
    const std::string path = folder() + "/store.sqlite";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->open(path);
    for (bool* read : {&game->bloodNumRead, &game->bulletNumRead, &game->coinNumRead, &game->currentLevelNumRead,
                       &game->reachLevelNumRead, &game->playSoundRead, &game->playMusicRead,
                       &game->tutorialShowedRead, &game->reviewTipShowedRead})
        *read = false;
    game->initBloodNum();
    game->initBulletNum();
    game->initCoinNum();
    game->initCurrentLevelNum();
    game->initReachLevelNum();
    game->initPlaySound();
    game->initPlayMusic();
    game->initTutorialShowed();
    game->initReviewTipShowed();
    check(game->bloodNum >= 0 && game->bloodNum <= GameTuning::get().maxBloodNum);
    check(game->bulletNum >= 0 && game->bulletNum <= GameTuning::get().maxBulletNum);
    check(game->coinNum >= 0 && game->coinNum <= GameTuning::get().maxCoinNum);
    check(game->currentLevelNum >= 0 && game->currentLevelNum <= GameTuning::get().lastLevelNum);
    check(game->reachLevelNum >= 1 && game->reachLevelNum <= GameTuning::get().maxReachLevelNum);
    store->allEntries();
    game->setCoinNum(game->coinNum + 1);
    check(store->getIntegerForKey("coin_num", -1) == game->coinNum);
    store->close();
    return 0;
}

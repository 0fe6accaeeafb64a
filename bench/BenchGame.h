// The game launched in the benchmark's own process as the program launches
// it (spawners, counters, texture key, design size), on a store in a fresh
// folder, silent, with the program's default offscreen frame (or a window
// drawn on the processor); torn down again when it goes out of scope.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "platform/OffscreenRenderDevice.h"
#include "platform/WindowSurfaceRenderDevice.h"
#include "play/GameScene.h"
#include "world/LevelLists.h"
#include "world/TileMapLayer.h"

namespace bench {

constexpr int kFrameW = 1136, kFrameH = 640;

inline std::string resDir() { return std::string(BROLT_BINARY_DIR) + "/res"; }

// The shipped level numbers (levels/N.pvr.ccz of the content), in order.
inline std::vector<int> shippedLevels() {
    std::vector<int> levels;
    for (int level = 0; level <= 99; ++level)
        if (std::filesystem::exists(resDir() + "/levels/" + std::to_string(level) + ".pvr.ccz")) levels.push_back(level);
    return levels;
}

struct LargestLevel {
    int level = -1;
    float cells = 0;
};

// The shipped level with the most map cells; builds each one, so it needs the
// launched game (its spawners).
inline LargestLevel findLargestLevel() {
    LargestLevel best;
    for (int level : shippedLevels()) {
        engine::RefPtr<GameScene> probe = GameScene::create(level);
        if (!probe || !probe->getTileMapLayer() || !probe->getTileMapLayer()->tileMap) continue;
        const engine::SizeF size = probe->getTileMapLayer()->tileMap->getMapSize();
        if (size.width * size.height > best.cells) best = {level, size.width * size.height};
    }
    return best;
}

class BenchGame {
public:
    // firstScene builds the scene the launch runs; on failure the benchmark is skipped.
    BenchGame(benchmark::State& state, std::function<engine::RefPtr<engine::Scene>()> firstScene) {
        // A measuring script may name a real display driver for the window benchmarks.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!std::filesystem::exists(resDir() + "/levels")) {
            state.SkipWithError("no shipped content: build the `content` and `levels` targets first");
            return;
        }
        dir_ = std::filesystem::temp_directory_path() / ("brolt-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        engine::Director::getInstance()->resetForTests();
        GameTuning::resetForTests();
        LevelLists::resetForTests();
        DataStub::resetInstanceForTests();
        engine::UserDefault::getInstance()->close();
        engine::UserDefault::getInstance()->open((dir_ / "store.sqlite").string());
        engine::AudioEngine::setBackend(std::make_unique<engine::SilentAudioBackend>());
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        engine::FileUtils::getInstance()->setSearchPaths({""});
        engine::Director::getInstance()->setFrameSize(engine::SizeF(kFrameW, kFrameH));
        app_ = std::make_unique<GameApplication>(resDir(), std::move(firstScene));
        if (!app_->didFinishLaunching() || !engine::Director::getInstance()->getRunningScene()) {
            state.SkipWithError("the game did not launch");
            return;
        }
        DataStub::getInstance()->setPlayMusic(false);
        DataStub::getInstance()->setPlaySound(false);
        ready_ = true;
    }
    ~BenchGame() {
        renderer_.reset();
        device_.reset();
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        engine::Director::getInstance()->resetForTests();
        GameTuning::resetForTests();
        LevelLists::resetForTests();
        DataStub::resetInstanceForTests();
        engine::UserDefault::getInstance()->close();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool ready() const { return ready_; }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoopStep();
    }
    // Draws from now on into a window, as the program does on the processor
    // (the frame drawn as headless, then shown). Before the first draw.
    bool useWindow(benchmark::State& state) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError(SDL_GetError());
            return false;
        }
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window_ = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kFrameW, kFrameH, 0);
        if (window_) device_ = platform::WindowSurfaceRenderDevice::create(window_);
        if (!device_) {
            state.SkipWithError("no window to draw into");
            return false;
        }
        renderer_ = std::make_unique<engine::Renderer>(device_.get());
        return true;
    }
    // One frame drawn by the software renderer of the headless program.
    void draw() {
        if (!renderer_) {
            device_ = platform::OffscreenRenderDevice::create(kFrameW, kFrameH);
            renderer_ = std::make_unique<engine::Renderer>(device_.get());
        }
        engine::Director::getInstance()->drawScene(*renderer_);
        renderer_->releaseUnusedTextures();
    }
    engine::Renderer* renderer() const { return renderer_.get(); }
    platform::OffscreenRenderDevice* device() const { return device_.get(); }
    SDL_Window* window() const { return window_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<GameApplication> app_;
    std::unique_ptr<platform::OffscreenRenderDevice> device_;
    std::unique_ptr<engine::Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    bool ready_ = false;
};

}  // namespace bench

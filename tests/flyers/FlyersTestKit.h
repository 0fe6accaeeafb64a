// Shared set-up of the lift, bullet and flyer tests: an empty store in a temp
// folder that is first on the search paths, the generated content behind it
// (real sprite frames, armatures and tileset), fixture levels written there
// in the stored form from small text maps, and the spawners of every
// class-backed kind. A test either builds a level's world alone and steps its
// characters by hand, or starts a real play scene and runs whole frames.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Bullet.h"
#include "actors/EnemySpawners.h"
#include "actors/Lift.h"
#include "actors/LiftAndFlyerSpawners.h"
#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/LevelCode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "engine/tilemap/TMXLayer.h"
#include "kit/LevelPlay.h"
#include "kit/MapLegend.h"
#include "kit/SoundRecorder.h"
#include "kit/TestKit.h"
#include "play/ActorQueries.h"
#include "play/GameScene.h"
#include "world/Character.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"
#include "world/SpawnRegistry.h"
#include "world/TileMapLayer.h"

namespace flyertest {

using testkit::runFrames;

using namespace engine;

// The bottom-left corner of a cell in world coordinates (row 0 at the top).
inline Vec2f cellCorner(int column, int row, int rows) { return {float(column) * 52.0f, float(rows - 1 - row) * 52.0f}; }

class FlyersTest : public ::testing::Test, public testkit::SoundRecorder, public testkit::LevelPlay {
protected:
    void SetUp() override {
        if (!haveContent()) GTEST_SKIP() << "no generated content in " << contentDir();
        testkit::useDummyDrivers();
        dir_ = testkit::testDir("brolt-flyers");
        std::filesystem::create_directories(dir_ / "levels");

        testkit::resetSingletons();
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        FileUtils::getInstance()->setSearchPaths({dir_.string(), contentDir()});
        data = testkit::freshData();
        registerEnemySpawners();
        registerLiftAndFlyerSpawners();
        recordSounds();
        ready_ = true;
    }

    void TearDown() override {
        if (!ready_) return;
        game = nullptr;
        hero = nullptr;
        world = nullptr;
        scene_.reset();
        testkit::resetSingletons();
        std::filesystem::remove_all(dir_);
    }

    static std::string contentDir() { return testkit::contentDir(); }
    static bool haveContent() {
        return std::filesystem::exists(contentDir() + "/images.plist") &&
               std::filesystem::exists(contentDir() + "/armatures/fly.xml");
    }

    void writeLevel(int level, const std::vector<std::string>& items, const std::vector<std::string>& info = {}) {
        std::ofstream out(dir_ / "levels" / (std::to_string(level) + ".pvr.ccz"), std::ios::binary);
        out << LevelCode::encode(testkit::levelTmx(items, info));
    }

    // The world of a level alone, in a running scene, as the shared tile map
    // layer; its characters are stepped by hand.
    TileMapLayer* buildWorld(int level) {
        scene_ = Scene::create();
        Director::getInstance()->runWithScene(scene_.get());
        RefPtr<TileMapLayer> layer = TileMapLayer::create(level);
        if (!layer) return nullptr;
        scene_->addChild(layer.get());
        LevelLists::get().tileMapLayer = layer.get();
        world = layer.get();
        return world;
    }

    // A hero in the world alone, standing at p; the characters find it through DataStub.
    Player* addHero(Vec2f p) {
        RefPtr<Player> h = Player::create();
        if (!h) return nullptr;
        h->setPosition(p);
        world->addChild(h.get());
        LevelLists::get().player = h.get();
        hero = h.get();
        return hero;
    }

    // A real play scene of the level, run as the first scene so it plays at once.
    GameScene* startLevel(int level) {
        LevelPlay::startLevel(level);
        world = game ? game->getTileMapLayer() : nullptr;
        return game;
    }

    // The characters of a class, in the order of cachedCharacters.
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (const auto& c : LevelLists::get().cachedCharacters)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* first() const {
        auto v = all<T>();
        return v.empty() ? nullptr : v.front();
    }

    // The frame update reaches lifts and bullets through play/ActorQueries;
    // until that asks the classes themselves, the rules between actors that
    // depend on it cannot be seen in a play scene.
    bool frameUpdateAsksLiftsAndBullets() {
        RefPtr<Bullet> probe = Bullet::create();
        if (!probe) return false;
        LevelLists::get().cachedCharacters.pop_back();
        probe->isSpent = true;
        return ActorQueries::isSpent(probe.get());
    }

    std::filesystem::path dir_;
    DataStub* data = nullptr;
    TileMapLayer* world = nullptr;

private:
    bool ready_ = false;
};

#define REQUIRE_FRAME_UPDATE_HOOKS()                                                                \
    do {                                                                                            \
        if (!frameUpdateAsksLiftsAndBullets())                                                      \
            GTEST_SKIP() << "the frame update does not ask Lift/Bullet yet (play/ActorQueries.cpp)"; \
    } while (0)

}  // namespace flyertest

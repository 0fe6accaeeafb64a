// Shared set-up of the enemy tests: an empty store in a temp folder that is
// first on the search paths, the generated content behind it (the real
// armatures, sheets, layouts and sounds), the enemy spawners registered, and
// small levels drawn as text and written in the stored level form, so that
// they are built exactly as a shipped level is. A test either builds the
// level's world alone and steps the actors itself, or runs the real play
// scene frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "actors/EnemySpawners.h"
#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/LevelCode.h"
#include "data/Settings.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TextureKey.h"
#include "engine/UserDefault.h"
#include "engine/armature/Armature.h"
#include "engine/audio/AudioEngine.h"
#include "kit/LevelPlay.h"
#include "kit/MapLegend.h"
#include "kit/SceneShot.h"
#include "kit/SoundRecorder.h"
#include "kit/TestKit.h"
#include "play/GameScene.h"
#include "world/Character.h"
#include "world/LevelLists.h"
#include "world/SpInfo.h"
#include "world/SpawnRegistry.h"
#include "world/TileMapLayer.h"

namespace enemytest {

using testkit::runFrames;

using namespace engine;

// A level as the editor saves it, from its "Items" rows (all of one width); its "Info" layer is empty.
inline std::string levelSource(const std::vector<std::string>& items) {
    for (size_t r = 0; r < items.size(); ++r) EXPECT_EQ(items[r].size(), items[0].size()) << "row " << r;
    return testkit::levelTmx(items, {});
}

// The bottom-left corner of a cell in layer coordinates (row 0 at the top).
inline Vec2f cellCorner(int column, int row, int rows) { return {float(column) * 52.0f, float(rows - 1 - row) * 52.0f}; }

class EnemiesTest : public ::testing::Test, public testkit::SoundRecorder, public testkit::LevelPlay {
protected:
    void SetUp() override {
        testkit::useDummyDrivers();
        ASSERT_TRUE(std::filesystem::exists(contentDir() + "/images.plist"))
            << "the enemy tests need the generated content in " << contentDir() << " (build the content target)";
        dir_ = testkit::testDir("brolt-enemies");
        std::filesystem::create_directories(dir_ / "levels");

        testkit::resetSingletons();
        Director* director = Director::getInstance();
        director->setAnimationInterval(1.0f / 60);
        director->setFrameSize({1136, 640});
        director->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        FileUtils::getInstance()->setSearchPaths({dir_.string(), contentDir()});
        TextureKey::setPart(0, Settings::get().textureKey[0]);
        data = testkit::freshData();
        data->setTutorialShowed(true);
        registerEnemySpawners();
        recordSounds();
    }

    void TearDown() override {
        game = nullptr;
        hero = nullptr;
        scene_.reset();
        world_.reset();
        testkit::resetSingletons();
        std::filesystem::remove_all(dir_);
    }

    static std::string contentDir() { return testkit::contentDir(); }

    void writeLevel(int level, const std::vector<std::string>& items) {
        std::ofstream out(dir_ / "levels" / (std::to_string(level) + ".pvr.ccz"), std::ios::binary);
        out << LevelCode::encode(levelSource(items));
    }

    void writeFile(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories((dir_ / relative).parent_path());
        std::ofstream out(dir_ / relative, std::ios::binary);
        out << text;
    }

    // The level's world alone, in a running scene over a sky, without a play
    // scene: the test steps the actors and plays the hero's part itself.
    TileMapLayer* world(const std::vector<std::string>& items) {
        rows_ = int(items.size());
        writeLevel(kWorldLevel, items);
        scene_ = Scene::create();
        scene_->addChild(LayerColor::create(Color4B{120, 180, 235, 255}, 1136, 640).get(), -1);
        Director::getInstance()->runWithScene(scene_.get());
        world_ = TileMapLayer::create(kWorldLevel);
        EXPECT_TRUE(world_) << "fixture world";
        if (!world_) return nullptr;
        scene_->addChild(world_.get());
        LevelLists::get().tileMapLayer = world_.get();
        return world_.get();
    }

    // A hero standing at p in the world (not stepped unless a test does it).
    Player* addHero(Vec2f p) {
        RefPtr<Player> h = Player::create();
        EXPECT_TRUE(h) << "hero";
        if (!h) return nullptr;
        h->setPosition(p);
        world_->addChild(h.get(), 3);
        LevelLists::get().player = h.get();
        hero = h.get();
        return hero;
    }

    Vec2f corner(int column, int row) const { return cellCorner(column, row, rows_); }

    // The first character of class T among the shared list.
    template <class T>
    T* first() const {
        for (const auto& c : LevelLists::get().cachedCharacters)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (const auto& c : LevelLists::get().cachedCharacters)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // The box the frame update keeps for an armature character.
    static RectF frameBox(Character* x) {
        const RectF own = x->getBoundingBox();
        if (!x->armature) return own;
        const RectF a = x->armature->getBoundingBox();
        const Vec2f p = x->getPosition();
        return RectF(p.x + a.origin.x - own.size.width / 2, p.y + a.origin.y, a.size.width, a.size.height);
    }

    // The hero touches x as the frame update reports it: hero data recorded,
    // then beforeMeet.
    void heroTouches(Character* x) {
        x->heroPosition = hero->getPosition();
        x->heroVelocity = hero->velocity;
        x->heroRect = hero->getBoundingBox();
        x->ownRect = frameBox(x);
        x->beforeMeet();
    }

    // Puts the hero's feet just inside the top of x's box, falling: a stomp.
    void heroLandsOn(Character* x) {
        const RectF b = frameBox(x);
        hero->setPosition(Vec2f(b.getMidX(), b.getMaxY() - 3));
        hero->velocity = Vec2f(0, -6);
    }

    // The hero walks into x's side at its own height.
    void heroWalksInto(Character* x) {
        const RectF b = frameBox(x);
        hero->setPosition(Vec2f(b.getMinX() - 10, b.getMinY()));
        hero->velocity = Vec2f(3, 0);
    }

    int queued(SpriteType kind) const {
        int n = 0;
        for (const auto& sp : LevelLists::get().spInfos) n += sp->kind == kind ? 1 : 0;
        return n;
    }

    // Draws the running scene headless and keeps it as BUILD/NAME.png; answers
    // the number of distinct colours of a coarse sample, a sign that something
    // was drawn.
    size_t screenshot(const std::string& name) {
        const testkit::SceneShot shot = testkit::shootRunningScene();
        if (shot.rgba.empty()) return 0;
        EXPECT_TRUE(Image::savePNG(std::string(BROLT_BINARY_DIR) + "/" + name + ".png", shot.w, shot.h, shot.rgba));
        return testkit::coarseColours(shot, 4);
    }

    static constexpr int kWorldLevel = 901;

    std::filesystem::path dir_;
    DataStub* data = nullptr;
    RefPtr<TileMapLayer> world_;
    int rows_ = 0;
};

}  // namespace enemytest

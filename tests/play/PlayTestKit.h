// Shared set-up of the play-scene tests: an empty store in a temp folder that
// is first on the search paths, fixture levels written there in the stored
// form ("levels/N.pvr.ccz") from small text maps, a tileset picture of our
// own, the shipped content behind them when the build has made it, and
// in-memory frames and armatures for whatever the content does not provide.
// A test starts a real play scene with the director and steps it frame by
// frame, as the game's main loop does.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/LevelCode.h"
#include "data/TraceNotes.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureDataParser.h"
#include "engine/audio/AudioEngine.h"
#include "kit/LevelPlay.h"
#include "kit/MapLegend.h"
#include "kit/SoundRecorder.h"
#include "kit/TestKit.h"
#include "play/GameScene.h"
#include "world/Character.h"
#include "world/LevelLists.h"
#include "world/TileMapLayer.h"

namespace playtest {

using testkit::runFrames;

using namespace engine;

// A level as two text layers of the same size, top row first, in the
// characters of kit/MapLegend.h. Rows shorter
// than the widest are padded with empty cells.
struct TextMap {
    std::vector<std::string> items;
    std::vector<std::string> info;   // empty: an empty "Info" layer
};

// The fixture's own tileset picture (see writeTileset).
inline const std::string kFixtureTilesetImage = "<image source=\"fixture_tiles.png\" width=\"960\" height=\"540\"/>";

// A flat level: ground in the bottom row, the hero's start at column 2 on it.
inline TextMap flatLevel(size_t columns, size_t rows = 12) {
    TextMap m;
    m.items.assign(rows, std::string(columns, '.'));
    m.items[rows - 1] = std::string(columns, '=');
    m.items[rows - 2][2] = '@';
    return m;
}

inline const char* kFixtureHeroXml = R"(<armature name="hero">
  <bone name="body" y="45"><display frame="playtest/hero_body.png"/></bone>
  <movement name="stand" duration="10" loop="1"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="run" duration="10" loop="1"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="jumpup" duration="10"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="jumpdown" duration="10"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="dead" duration="10"><track bone="body"><key frame="0" y="45"/></track></movement>
</armature>)";

inline const char* kFixtureEndXml = R"(<armature name="end">
  <bone name="body" y="60"><display frame="playtest/end_body.png"/></bone>
  <movement name="run" duration="10" loop="1"><track bone="body"><key frame="0" y="60"/></track></movement>
</armature>)";

class PlayTest : public ::testing::Test, public testkit::SoundRecorder, public testkit::LevelPlay {
protected:
    void SetUp() override {
        testkit::useDummyDrivers();
        dir_ = testkit::testDir("brolt-play");
        std::filesystem::create_directories(dir_ / "levels");
        std::filesystem::create_directories(dir_ / "tileset");
        std::filesystem::create_directories(dir_ / "sound");
        writeTileset();

        testkit::resetSingletons();
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        std::vector<std::string> paths = {dir_.string()};
        if (std::filesystem::exists(contentDir())) paths.push_back(contentDir());
        FileUtils::getInstance()->setSearchPaths(paths);
        data = testkit::freshData();
        addMissingArt();
        trace::setEnabled(true);
        trace::take();
        recordSounds();
    }

    void TearDown() override {
        trace::setEnabled(false);
        game = nullptr;
        hero = nullptr;
        scene_.reset();   // before the data store goes: the level lets go of its lists
        testkit::resetSingletons();
        std::filesystem::remove_all(dir_);
    }

    static std::string contentDir() { return testkit::contentDir(); }
    static bool haveContent() { return std::filesystem::exists(contentDir() + "/images.plist"); }

    void writeLevel(int level, const TextMap& map) {
        std::ofstream out(dir_ / "levels" / (std::to_string(level) + ".pvr.ccz"), std::ios::binary);
        out << LevelCode::encode(testkit::levelTmx(map.items, map.info, kFixtureTilesetImage));
    }

    // A sound file of the given length, so the silent audio backend plays it
    // for that long on the game clock.
    void writeSound(const std::string& name, double seconds) {
        const uint32_t rate = 8000, frames = uint32_t(seconds * rate);
        std::vector<uint8_t> v;
        auto put32 = [&v](uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i))); };
        auto put16 = [&v](uint16_t x) { v.push_back(uint8_t(x)); v.push_back(uint8_t(x >> 8)); };
        auto tag = [&v](const char* t) { for (int i = 0; i < 4; ++i) v.push_back(uint8_t(t[i])); };
        tag("RIFF"); put32(36 + frames * 2); tag("WAVE");
        tag("fmt "); put32(16); put16(1); put16(1); put32(rate); put32(rate * 2); put16(2); put16(16);
        tag("data"); put32(frames * 2);
        v.resize(v.size() + frames * 2, 0);
        std::ofstream out(dir_ / "sound" / (name + ".wav"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    }

    // A plain character of a kind, showing frame, centred at p, added to the
    // level like the spawner adds its pick-ups.
    Character* addCharacter(SpriteType kind, const std::string& frame, Vec2f p, Vec2f anchor = {0.5f, 0.5f}) {
        RefPtr<Character> c = Character::createWithCache(kind, frame, p, anchor, Vec2f(0, 0));
        if (!c) return nullptr;
        LevelLists::get().tileMapLayer->addChild(c.get());
        return c.get();
    }

    int countOfKind(SpriteType kind) const {
        int n = 0;
        for (const auto& c : LevelLists::get().cachedCharacters) n += c->getTag() == kind ? 1 : 0;
        return n;
    }

    std::vector<std::string> takeNotes() { return trace::take(); }
    static bool hasNote(const std::vector<std::string>& notes, const std::string& what) {
        return std::find(notes.begin(), notes.end(), what) != notes.end();
    }

    std::filesystem::path dir_;
    DataStub* data = nullptr;

private:
    // 16 x 9 tiles of 52 with margin 4 and spacing 8, each a flat colour.
    void writeTileset() {
        const int w = 960, h = 540;
        std::vector<uint8_t> px(size_t(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(size_t(y) * w + size_t(x)) * 4];
                const int tile = ((y - 4) / 60) * 16 + (x - 4) / 60;
                p[0] = uint8_t(60 + tile * 7);
                p[1] = uint8_t(140 + tile * 3);
                p[2] = uint8_t(90 + tile * 5);
                p[3] = 255;
            }
        ASSERT_TRUE(Image::savePNG((dir_ / "tileset" / "fixture_tiles.png").string(), w, h, px));
    }

    static void addFrameIfMissing(const std::string& name, int w, int h, Color4B colour = {255, 255, 255, 255}) {
        if (SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return;
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = colour.r;
            px[i + 1] = colour.g;
            px[i + 2] = colour.b;
            px[i + 3] = colour.a;
        }
        RefPtr<Texture2D> tex = Texture2D::createWithPixels(w, h, std::move(px));
        RefPtr<SpriteFrame> f =
            SpriteFrame::create(tex.get(), RectF(0, 0, float(w), float(h)), false, {}, SizeF(float(w), float(h)));
        SpriteFrameCache::getInstance()->addSpriteFrame(f.get(), name);
    }

    static void addArmatureIfMissing(const char* name, const char* xml) {
        if (ArmatureDataManager::getInstance()->getArmatureData(name)) return;
        std::string error;
        auto parsed = ArmatureDataParser::parse(xml, "fixture.xml", &error);
        ASSERT_TRUE(parsed) << error;
        ArmatureDataManager::getInstance()->addArmatureData(parsed);
    }

    static void addFrames(const std::string& prefix, int count, int w, int h) {
        for (int i = 1; i <= count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%04d.png", prefix.c_str(), i);
            addFrameIfMissing(name, w, h);
        }
    }

    void addMissingArt() {
        addFrameIfMissing("empty_tile.png", 52, 52, {0, 0, 0, 0});
        addFrameIfMissing("bullet_powerup.png", 30, 30);
        addFrameIfMissing("bullet.png", 20, 20);
        addFrames("tile_light/tile_light", 5, 52, 52);
        addFrames("gold/gold", 6, 30, 30);
        addFrames("gem/gem", 7, 30, 30);
        addFrames("heart/heart", 6, 30, 30);
        addFrames("life_heart/life_heart", 1, 30, 30);
        addFrames("star/star", 6, 30, 30);
        addFrames("clock/clock", 6, 30, 30);
        // The decoration sheet of the fixture levels' theme may not exist:
        // pictures of known widths stand in for its backgrounds.
        if (!haveContent()) {
            addFrameIfMissing("bg/bg1.png", 1136, 720, {80, 120, 200, 255});
            addFrameIfMissing("bg/bg2.png", 1136, 440, {60, 160, 90, 255});
            addFrameIfMissing("bg/light.png", 200, 200, {250, 240, 160, 255});
        }
        addFrameIfMissing("playtest/hero_body.png", 40, 90, {220, 60, 40, 255});
        addFrameIfMissing("playtest/end_body.png", 60, 120, {240, 200, 40, 255});
        addArmatureIfMissing("hero", kFixtureHeroXml);
        addArmatureIfMissing("end", kFixtureEndXml);
    }
};

}  // namespace playtest

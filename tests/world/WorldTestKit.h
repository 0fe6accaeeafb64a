// Shared set-up of the tile world tests: small maps drawn as text, turned into
// TMX with a generated tileset picture in a temp folder, an empty store, a
// fresh DataStub, a running scene so that actions advance, frames made in
// memory and a recorder of the sound effects asked for.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataStub.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "kit/MapLegend.h"
#include "kit/SoundRecorder.h"
#include "kit/TestKit.h"
#include "world/Character.h"
#include "world/SpawnRegistry.h"
#include "world/TileMapLayer.h"

namespace worldtest {

using testkit::runFrames;

using namespace engine;

// The tileset is laid out like the level files': 52-pixel tiles, margin 4,
// spacing 8; 12 x 12 tiles, so every GID of the kind table has a picture.
constexpr int kTile = 52, kMargin = 4, kSpacing = 8, kSetColumns = 12;
constexpr int kSetPixels = 2 * kMargin + kSetColumns * kTile + (kSetColumns - 1) * kSpacing;   // 720

// GIDs by their meaning in DataStub's table.
constexpr uint32_t kGidSolid = 1, kGidBg = 3, kGidInert = 22, kGidUsed = 19, kGidBrick = 32, kGidBrick2 = 31,
                   kGidCoinBrick = 33, kGidHidden = 34, kGidHurt = 35, kGidHero = 45, kGidEnd = 46,
                   kGidHeart = 23, kGidLifeHeart = 24, kGidStar = 21, kGidClock = 36, kGidGold = 20,
                   kGidBulletPowerup = 59, kGidGem = 83, kGidBridge = 68, kGidLift = 91, kGidNormal1 = 121,
                   kGidWaterTop = 55, kGidWaterTop2 = 56, kGidWater = 57, kGidLavaTop = 58, kGidLavaTop2 = 63,
                   kGidLava = 64, kGidUnknown = 140;

// One character per cell (kit/MapLegend.h), rows from the top.

inline std::string layerXml(const std::string& name, const std::vector<std::string>& rows) {
    const size_t width = rows.empty() ? 0 : rows[0].size();
    std::ostringstream s;
    s << " <layer name=\"" << name << "\" width=\"" << width << "\" height=\"" << rows.size()
      << "\">\n  <data encoding=\"csv\">\n";
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].size(), width) << "row " << r << " of " << name;
    s << testkit::layerCsv(rows, width, rows.size()) << "  </data>\n </layer>\n";
    return s.str();
}

// A TMX text with the named layers (an empty row list leaves a layer out).
inline std::string mapXml(const std::vector<std::pair<std::string, std::vector<std::string>>>& layers) {
    size_t width = 0, height = 0;
    for (const auto& [name, rows] : layers)
        if (!rows.empty()) width = rows[0].size(), height = rows.size();
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"orthogonal\" "
         "renderorder=\"right-down\" width=\""
      << width << "\" height=\"" << height << "\" tilewidth=\"52\" tileheight=\"52\">\n"
      << " <tileset firstgid=\"1\" name=\"map\" tilewidth=\"52\" tileheight=\"52\" spacing=\"" << kSpacing
      << "\" margin=\"" << kMargin << "\">\n  <image source=\"tiles.png\" width=\"" << kSetPixels
      << "\" height=\"" << kSetPixels << "\"/>\n </tileset>\n";
    for (const auto& [name, rows] : layers)
        if (!rows.empty()) s << layerXml(name, rows);
    s << "</map>\n";
    return s.str();
}

// A blank row of the same width, for a layer that holds nothing.
inline std::vector<std::string> emptyLike(const std::vector<std::string>& rows) {
    return std::vector<std::string>(rows.size(), std::string(rows.empty() ? 0 : rows[0].size(), '.'));
}

// An empty world of 8 x 6 cells; the map is 416 x 312 units.
inline const std::vector<std::string> kEmpty(6, "........");

// rows with row r (0 at the top) replaced by text.
inline std::vector<std::string> withRow(std::vector<std::string> rows, int r, const std::string& text) {
    rows[size_t(r)] = text;
    return rows;
}

inline SpriteFrame* addSolidFrame(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 200);
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(w, h, std::move(px));
    RefPtr<SpriteFrame> f =
        SpriteFrame::create(tex.get(), RectF(0, 0, float(w), float(h)), false, {}, SizeF(float(w), float(h)));
    SpriteFrameCache::getInstance()->addSpriteFrame(f.get(), name);
    return f.get();
}

// The frames the tile world asks for; the pick-ups fit inside one tile.
inline void addWorldFrames() {
    addSolidFrame("empty_tile.png", 52, 52);
    addSolidFrame("bullet_powerup.png", 30, 30);
    const std::pair<const char*, int> animations[] = {
        {"tile_light/tile_light", 5}, {"gold/gold", 6}, {"heart/heart", 6}, {"life_heart/life_heart", 1},
        {"star/star", 6},             {"clock/clock", 6}, {"gem/gem", 7},
    };
    for (const auto& [prefix, count] : animations)
        for (int i = 1; i <= count; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%04d.png", prefix, i);
            addSolidFrame(name, 40, 40);
        }
}

inline std::vector<uint8_t> tilesetPixels() {
    std::vector<uint8_t> px(size_t(kSetPixels) * kSetPixels * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        const size_t cell = (i / 4) % kSetPixels / (kTile + kSpacing);
        px[i] = uint8_t(40 + cell * 15), px[i + 1] = 120, px[i + 2] = 60, px[i + 3] = 255;
    }
    return px;
}

class WorldTest : public ::testing::Test, public testkit::SoundRecorder {
protected:
    void SetUp() override {
        dir_ = testkit::testDir("brolt-world");
        ASSERT_TRUE(Image::savePNG((dir_ / "tiles.png").string(), kSetPixels, kSetPixels, tilesetPixels()));
        testkit::resetSingletons();
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        data = testkit::freshData();
        addWorldFrames();

        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        recordSounds();
    }

    void TearDown() override {
        scene.reset();
        testkit::resetSingletons();
        std::filesystem::remove_all(dir_);
    }

    RefPtr<TMXTiledMap> buildMap(const std::string& xml) { return TMXTiledMap::createWithXML(xml, dir_.string()); }

    // The world over two layers drawn as text, added to the running scene.
    RefPtr<TileMapLayer> world(const std::vector<std::string>& items, const std::vector<std::string>& info = {}) {
        RefPtr<TMXTiledMap> map = buildMap(mapXml({{"Items", items}, {"Info", info.empty() ? emptyLike(items) : info}}));
        EXPECT_TRUE(map);
        if (!map) return nullptr;
        RefPtr<TileMapLayer> layer = TileMapLayer::createWithMap(map.get(), 1);
        EXPECT_TRUE(layer);
        if (layer) scene->addChild(layer.get());
        return layer;
    }

    // Characters of the layer with that tag, in child order.
    static std::vector<Character*> childrenTagged(Node* layer, int tag) {
        std::vector<Character*> out;
        for (const auto& child : layer->getChildren())
            if (child->getTag() == tag)
                if (auto* c = dynamic_cast<Character*>(child.get())) out.push_back(c);
        return out;
    }

    std::filesystem::path dir_;
    DataStub* data = nullptr;
    RefPtr<Scene> scene;
};

}  // namespace worldtest

// Shared set-up of the actor tests: an empty store in a temp folder, a fresh
// DataStub, a running scene so that actions advance, a recorder of the sound
// effects asked for, and in-memory art (frames and a small "hero" armature),
// so no test depends on the shipped content.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataStub.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureDataParser.h"
#include "kit/SoundRecorder.h"
#include "kit/TestKit.h"
#include "world/Character.h"

namespace actortest {

using testkit::runFrames;

using namespace engine;

// A one-colour w x h texture registered as a frame covering all of it.
inline SpriteFrame* addSolidFrame(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 255);
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(w, h, std::move(px));
    RefPtr<SpriteFrame> f =
        SpriteFrame::create(tex.get(), RectF(0, 0, float(w), float(h)), false, {}, SizeF(float(w), float(h)));
    SpriteFrameCache::getInstance()->addSpriteFrame(f.get(), name);
    return f.get();
}

// A hero-shaped armature: one 40 x 90 body standing on the origin and the
// movements the hero plays.
inline const char* kHeroXml = R"(<armature name="hero">
  <bone name="body" y="45"><display frame="test/hero_body.png"/></bone>
  <bone name="c1" y="45"><display frame="test/hero_body.png"/></bone>
  <movement name="stand" duration="10" loop="1"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="run" duration="10" loop="1"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="jumpup" duration="10"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="jumpdown" duration="10"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="dead" duration="10"><track bone="body"><key frame="0" y="45"/></track></movement>
</armature>)";

// An enemy-shaped armature: a 60 x 40 body whose left edge is 10 left of the origin.
inline const char* kWalkerXml = R"(<armature name="test_walker">
  <bone name="body" x="20" y="20"><display frame="test/walker_body.png"/></bone>
  <movement name="walk" duration="10" loop="1"><track bone="body"><key frame="0" x="20" y="20"/></track></movement>
  <movement name="squash" duration="10"><track bone="body"><key frame="0" x="20" y="20"/></track></movement>
</armature>)";

inline void registerArmature(const char* xml) {
    std::string error;
    auto data = ArmatureDataParser::parse(xml, "fixture.xml", &error);
    ASSERT_TRUE(data) << error;
    ArmatureDataManager::getInstance()->addArmatureData(data);
}

class ActorsTest : public ::testing::Test, public testkit::SoundRecorder {
protected:
    void SetUp() override {
        dir_ = testkit::testDir("brolt-actors");
        testkit::resetSingletons();
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        data = testkit::freshData();

        addSolidFrame("test/hero_body.png", 40, 90);
        addSolidFrame("test/walker_body.png", 60, 40);
        addSolidFrame("empty_tile.png", 52, 52);
        for (const char* f : {"test/anim0001.png", "test/anim0002.png", "test/anim0003.png"}) addSolidFrame(f, 10, 10);
        registerArmature(kHeroXml);
        registerArmature(kWalkerXml);

        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        recordSounds();
    }

    void TearDown() override {
        scene.reset();
        testkit::resetSingletons();
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    DataStub* data = nullptr;
    RefPtr<Scene> scene;
};

}  // namespace actortest

// Shared set-up of the HUD tests: an empty store in a temp folder, a fresh
// DataStub, a running scene, and content of our own (the two corner layouts,
// the clock backdrop, a font, the button frames, a small "hero" armature), so
// no test depends on the shipped content. Input goes through the engine's
// event dispatcher and time through Director::mainLoopStep, with the HUD's
// step scheduled once per frame as the play scene does.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "actors/Player.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "data/Preferences.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureDataParser.h"
#include "engine/ui/Text.h"
#include "kit/SoundRecorder.h"
#include "kit/TestKit.h"
#include "play/HudLayer.h"
#include "world/LevelLists.h"

namespace hudtest {

using testkit::runFrames;

using namespace engine;

// The hero, counting the deaths it is asked for.
class ProbeHero : public Player {
public:
    // The stage type is recorded before the base class runs, so the list holds each request in
    // call order, whatever Player then does with it.
    void letDying(StageType st) override {
        dyingCalls.push_back(st);
        Player::letDying(st);
    }
    std::vector<StageType> dyingCalls;
};

// Each pixel takes four bytes, all 255, so the picture is opaque white throughout. The frame's
// rectangle and its original size both equal the texture, so a sprite showing it measures exactly
// w x h, which the touch zones depend on.
inline void addSolidFrame(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 255);
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(w, h, std::move(px));
    RefPtr<SpriteFrame> f =
        SpriteFrame::create(tex.get(), RectF(0, 0, float(w), float(h)), false, {}, SizeF(float(w), float(h)));
    SpriteFrameCache::getInstance()->addSpriteFrame(f.get(), name);
}

// The bone sits at y 45, half the height of the 90-pixel body frame that SetUp registers under the
// same name. The frame name here and the one in SetUp must stay equal.
inline const char* kHeroXml = R"(<armature name="hero">
  <bone name="body" y="45"><display frame="test/hero_body.png"/></bone>
  <movement name="stand" duration="10" loop="1"><track bone="body"><key frame="0" y="45"/></track></movement>
  <movement name="dead" duration="10"><track bone="body"><key frame="0" y="45"/></track></movement>
</armature>)";

// The corners are laid out around their root, which sits at the screen corner.
// The pause picture is 60 x 60 at (50, -50): (20, -80) to (80, -20) in the node.
inline const char* kTopLeftJson = R"({"version": 1, "root": {"type": "Node", "name": "TopLeftHudNode", "children": [
  {"type": "Sprite", "name": "pauseSp", "position": [50, -50], "picture": "test/pause.png"},
  {"type": "Text", "name": "coinTxt", "position": [150, -50], "text": "000", "font": "res/fonts/Walibi0615.ttf", "fontSize": 30},
  {"type": "Sprite", "name": "heart1Sp", "position": [240, -50], "picture": "test/heart.png"},
  {"type": "Sprite", "name": "heart2Sp", "position": [280, -50], "picture": "test/heart.png"},
  {"type": "Sprite", "name": "heart3Sp", "position": [320, -50], "picture": "test/heart.png"}
]}})";

// The x offsets are negative because this root sits at the right corner: on a 1136 x 640 screen
// the time text at (-100, -50) lands at (1036, 590).
inline const char* kTopRightJson = R"({"version": 1, "root": {"type": "Node", "name": "TopRightHudNode", "children": [
  {"type": "Text", "name": "timeTxt", "position": [-100, -50], "text": "170", "font": "res/fonts/Walibi0615.ttf", "fontSize": 30},
  {"type": "Text", "name": "bulletTxt", "position": [-250, -50], "text": "000", "font": "res/fonts/Walibi0615.ttf", "fontSize": 30},
  {"type": "Sprite", "name": "gem1Sp", "position": [-400, -50], "picture": "test/gem.png"},
  {"type": "Sprite", "name": "gem2Sp", "position": [-440, -50], "picture": "test/gem.png"},
  {"type": "Sprite", "name": "gem3Sp", "position": [-480, -50], "picture": "test/gem.png"}
]}})";

// Button picture sizes; the fire picture's box decides the fire zone.
inline const int kFireSize = 100;

// Returns the first of these fonts that is installed, or an empty string, which writeContent turns
// into a fatal failure.
inline std::string systemFont() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
                          "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

class HudTest : public ::testing::Test, public testkit::SoundRecorder {
protected:
    // The order matters: the content is written before the search paths point at it, the shared
    // singletons are reset before anything is read from them, and the frames and armature data are
    // registered before the hero is made.
    void SetUp() override {
        dir = testkit::testDir("brolt-hud");
        writeContent();
        // A failed ASSERT inside writeContent returns only from that method, so SetUp has to look
        // for the failure itself before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(testkit::openStoreIn(dir));
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        // The temp folder becomes the only search path, so a relative name such as
        // node/TopLeftHudNode.csb finds the file from writeContent and nothing else.
        FileUtils::getInstance()->setSearchPaths({dir.string()});
        Director::getInstance()->resetForTests();
        SpriteFrameCache::getInstance()->removeAll();
        GameTuning::resetForTests();
        LevelLists::resetForTests();
        DataStub::resetInstanceForTests();
        Preferences::set(Preferences());   // the default keys, whatever this machine chose
        // Fetched only after the reset, so that the pointer refers to this test's instance.
        data = DataStub::getInstance();

        addSolidFrame("test/hero_body.png", 40, 90);
        addSolidFrame("test/pause.png", 60, 60);
        addSolidFrame("test/heart.png", 30, 30);
        addSolidFrame("test/gem.png", 30, 30);
        for (const char* b : {"left", "right"}) addButtonFrames(b, 120);
        addButtonFrames("jump", 160);
        // The fire frame's size feeds the fire zone. With the button at (1056, 290) on 1136 x 640,
        // the zone starts at x 1056 - 100 = 956 and y 290 - 50 = 240.
        addButtonFrames("fire", kFireSize);
        std::string error;
        auto heroData = ArmatureDataParser::parse(kHeroXml, "hero.xml", &error);
        ASSERT_TRUE(heroData) << error;
        ArmatureDataManager::getInstance()->addArmatureData(heroData);

        scene = Scene::create();
        Director::getInstance()->runWithScene(scene.get());
        recordSounds();
        dispatcher()->addCustomEventListener("MSG_NEXT_TUTORIAL", [this](EventCustom*) { ++nextTutorials; });

        // A known starting stock: a single shot leaves 19, which is how the tests tell that fire
        // was pressed.
        data->setBulletNum(20);
        makeHero();
    }

    // The factory goes first because it may have captured locals of the test body, which no longer
    // exist here. The nodes are let go before the data they use is reset, and the folder is
    // deleted last, once the store inside it is closed.
    void TearDown() override {
        HudLayer::setPauseLayerFactory(nullptr);
        Director::getInstance()->resetForTests();
        hud.reset();
        hero.reset();
        scene.reset();
        GameTuning::resetForTests();
        LevelLists::resetForTests();
        DataStub::resetInstanceForTests();
        SpriteFrameCache::getInstance()->removeAll();
        FileUtils::getInstance()->setSearchPaths(savedPaths);
        UserDefault::getInstance()->close();
        std::filesystem::remove_all(dir);
    }

    // The layouts are written as JSON text despite their csb extension. The asserts leave only
    // this method, so a caller must check HasFatalFailure afterwards.
    void writeContent() {
        std::filesystem::create_directories(dir / "node");
        std::filesystem::create_directories(dir / "css_pics");
        std::filesystem::create_directories(dir / "res/fonts");
        std::ofstream(dir / "node/TopLeftHudNode.csb") << kTopLeftJson;
        std::ofstream(dir / "node/TopRightHudNode.csb") << kTopRightJson;
        std::vector<uint8_t> px(16 * 16 * 4, 200);
        ASSERT_TRUE(Image::savePNG((dir / "css_pics/clock_bg.png").string(), 16, 16, px));
        const std::string font = systemFont();
        ASSERT_FALSE(font.empty()) << "no TrueType font installed for the countdown";
        // Whichever font was found is copied under the one name that both layouts refer to.
        // copy_file throws if the target already exists, so the folder has to be fresh.
        std::filesystem::copy_file(font, dir / "res/fonts/Walibi0615.ttf");
    }

    // Both states get the same size but are separate frame objects. That lets pictureOf tell them
    // apart, and the name plus "_pressed" is the pattern showsPressed looks up.
    static void addButtonFrames(const std::string& name, int size) {
        addSolidFrame("button/" + name + ".png", size, size);
        addSolidFrame("button/" + name + "_pressed.png", size, size);
    }

    // The hero is drawn at order 3, under the HUD at 4. LevelLists is handed a plain pointer,
    // while the fixture's own reference keeps the hero alive until TearDown.
    void makeHero() {
        hero = makeRef<ProbeHero>();
        ASSERT_TRUE(hero->init());
        hero->setPosition(400, 200);
        scene->addChild(hero.get(), 3);
        LevelLists::get().player = hero.get();
    }

    // A new HUD for the level, in place of the previous one, stepped once a frame.
    HudLayer* buildHud(int level = 1) {
        // The old layer has to leave the scene before the member is overwritten; otherwise it
        // would remain a child beside the new one.
        if (hud) hud->removeFromParentAndCleanup(true);
        hud = HudLayer::create(level);
        // ASSERT macros need a function returning void, so the failure is recorded here and the
        // null case is handled by hand.
        EXPECT_TRUE(hud);
        if (!hud) return nullptr;
        scene->addChild(hud.get(), 4);
        // The callback is stored with the layer itself, so it captures a plain pointer; a counted
        // reference there would make the layer keep itself alive.
        HudLayer* layer = hud.get();
        hud->schedule([layer](float) { layer->step(); }, 0.0f, "frame");
        return layer;
    }

    // The design area 1136 x 640 shown on a frame of this pixel size.
    static void setScreen(SizeF frame) {
        // NoBorder scales by the larger of the two ratios. A 960 x 640 frame gives max(960 / 1136,
        // 1) = 1, so 960 units of the width show and the visible area starts at (1136 - 960) / 2 =
        // 88. A HUD that is already built keeps its splitX until a relayout, so call this before
        // buildHud.
        Director::getInstance()->setFrameSize(frame);
        Director::getInstance()->setDesignResolutionSize(1136, 640, ResolutionPolicy::NoBorder);
    }

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    // The id stands for a finger and must stay the same from began to ended. Points are in design
    // units with y growing upwards.
    static void touchBegan(int id, Vec2f p) { dispatcher()->handleTouchBegan(id, p); }
    static void touchMoved(int id, Vec2f p) { dispatcher()->handleTouchMoved(id, p); }
    static void touchEnded(int id, Vec2f p) { dispatcher()->handleTouchEnded(id, p); }
    static void touchCancelled(int id, Vec2f p) { dispatcher()->handleTouchCancelled(id, p); }

    int countSound(const std::string& name) {
        int n = 0;
        for (const std::string& s : takeSounds()) n += s == name;
        return n;
    }

    // The HUD's picture showing a sheet frame (the button pictures).
    Sprite* pictureOf(const std::string& frame) const {
        // Frames are compared by pointer, so only a sprite using the cached object itself matches,
        // and only direct children of the HUD are searched. An unknown frame name gives nullptr.
        SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        for (const auto& child : hud->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child.get()); s && f && s->getSpriteFrame() == f) return s;
        return nullptr;
    }
    // Whether a control shows its pressed picture (and only that one).
    bool showsPressed(const std::string& name) const {
        Sprite* normal = pictureOf("button/" + name + ".png");
        Sprite* pressed = pictureOf("button/" + name + "_pressed.png");
        EXPECT_TRUE(normal && pressed) << name;
        if (!normal || !pressed) return false;
        // Exactly one of the two pictures may be visible. Both shown or both hidden fails the test
        // here, even though a value is still returned.
        EXPECT_NE(normal->isVisible(), pressed->isVisible()) << name;
        return pressed->isVisible();
    }

    std::filesystem::path dir;
    std::vector<std::string> savedPaths;
    DataStub* data = nullptr;
    RefPtr<Scene> scene;
    RefPtr<ProbeHero> hero;
    RefPtr<HudLayer> hud;
    // GoogleTest builds a new fixture object for each test, so the count starts at zero every
    // time.
    int nextTutorials = 0;
};

}  // namespace hudtest

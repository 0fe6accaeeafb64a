// The media page of the engine demo: built from the generated content it has
// every part, its button makes the hero jump, without content it still comes
// up; and the program started with --start demo pictures it headless.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "kit/TestKit.h"
#include "PngPicture.h"
#include "app/EngineMediaDemoScene.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TextureKey.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/Label.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"

namespace fs = std::filesystem;
using engine::Director;

namespace {

// Runs the demo's media page in two ways: as a scene inside the test process, and through the
// built program with its trace and pictures. The in-process tests share a fixture that resets the
// director, the caches and the search paths, then choose whether the page finds the generated
// content. The page is driven by stepping frames and sending touches, and is read back through its
// named child nodes. The program test checks the trace first and then compares the pixels of two
// pictures.
const std::string kRes = testkit::contentDir();

fs::path outputDir() {
    fs::path d = fs::path(BROLT_BINARY_DIR) / "test_output" / "platform_media_demo";
    fs::create_directories(d);
    return d;
}

// These caches are singletons that outlive a test. Left filled, they could hand the page
// armatures, sprite frames or textures from an earlier test even when the current search paths
// lead to none.
void forgetContent() {
    engine::ArmatureDataManager::getInstance()->removeAll();
    engine::SpriteFrameCache::getInstance()->removeAll();
    engine::TextureCache::getInstance()->removeAllTextures();
}

class MediaPage : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::useDummyDrivers();
        Director::getInstance()->resetForTests();
        Director::getInstance()->setDesignResolutionSize(1136, 640, engine::ResolutionPolicy::NoBorder);
        engine::TextureKey::resetToDefaults();
        forgetContent();
        // Taken before a test changes the paths, so TearDown can put the process-wide list back.
        saved_ = engine::FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override {
        Director::getInstance()->resetForTests();
        forgetContent();
        engine::FileUtils::getInstance()->setSearchPaths(saved_);
    }
    void useContent() {
        if (!fs::exists(kRes + "/armatures/hero.xml")) GTEST_SKIP() << "no generated content in " << kRes;
        // The content folder and its res folder are both searched, in that order.
        engine::FileUtils::getInstance()->setSearchPaths({kRes + "/", kRes + "/res/"});
    }
    // Returns null when the scene cannot be created, so callers assert the result first. Otherwise
    // one main-loop step has already run, and the returned reference keeps the scene alive while
    // the test looks at its nodes.
    engine::RefPtr<EngineMediaDemoScene> start() {
        auto scene = EngineMediaDemoScene::create();
        if (scene) {
            Director::getInstance()->runWithScene(scene);
            Director::getInstance()->mainLoopStep();
        }
        return scene;
    }
    static void step(int frames) { testkit::runFrames(frames); }

    std::vector<std::string> saved_;
};

TEST_F(MediaPage, ShowsEveryPartFromTheGeneratedContent) {
    useContent();
    auto scene = start();
    ASSERT_TRUE(scene);

    auto* map = scene->getChildByName<engine::TMXTiledMap>(EngineMediaDemoScene::kTileMapName);
    ASSERT_TRUE(map);
    // Must stop the test on failure, since the next check reads the first tileset.
    ASSERT_EQ(map->getTilesets().size(), 1u);
    // Columns counted from the real picture with its margin and spacing.
    EXPECT_EQ(map->getTilesets()[0]->getColumns(), 12);
    EXPECT_TRUE(map->getLayer("Ground"));
    EXPECT_TRUE(map->getLayer("Decor"));

    auto* hero = scene->getChildByName<engine::Armature>(EngineMediaDemoScene::kHeroName);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "run");
    EXPECT_TRUE(hero->getAnimation()->isPlaying());

    auto* title = scene->getChildByName<engine::Label>(EngineMediaDemoScene::kTitleName);
    ASSERT_TRUE(title);
    EXPECT_GT(title->getOutlineWidth(), 0);

    auto* button = scene->getChildByName<engine::ui::Button>(EngineMediaDemoScene::kButtonName);
    ASSERT_TRUE(button);
    EXPECT_GT(button->getNormalTextureSize().width, 0.0f);

    engine::Node* clip = scene->getChildByName(EngineMediaDemoScene::kClipName);
    ASSERT_TRUE(clip);
    bool hasClipping = false;
    // Only direct children of the clip node are looked at; one ClippingNode among them is enough.
    for (const auto& child : clip->getChildren()) hasClipping = hasClipping || dynamic_cast<engine::ClippingNode*>(child.get());
    EXPECT_TRUE(hasClipping);

    // Running: the hero moves along the ground.
    const float x0 = hero->getPositionX();
    // The start position is taken before these 30 frames, and the hero must gain more than one
    // unit in x.
    step(30);
    EXPECT_GT(hero->getPositionX(), x0 + 1.0f);
}

TEST_F(MediaPage, TheButtonMakesTheHeroJumpAndLand) {
    useContent();
    auto scene = start();
    ASSERT_TRUE(scene);
    auto* hero = scene->getChildByName<engine::Armature>(EngineMediaDemoScene::kHeroName);
    auto* button = scene->getChildByName<engine::ui::Button>(EngineMediaDemoScene::kButtonName);
    ASSERT_TRUE(hero && button);
    const float ground = hero->getPositionY();
    // A node's position is given in its parent's space, while the touch goes in as a world
    // position, so the parent does the conversion.
    const engine::Vec2f at = button->getParent()->convertToWorldSpace(button->getPosition());

    engine::EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // A tap is a began and an ended with the same touch id at the same point.
    events->handleTouchBegan(1, at);
    events->handleTouchEnded(1, at);
    // Twenty frames in, the hero must be more than 20 units up and out of the run movement, which
    // shows that the next tap really comes in mid-air.
    step(20);
    EXPECT_GT(hero->getPositionY(), ground + 20.0f);
    EXPECT_NE(hero->getAnimation()->getCurrentMovementID(), "run");
    // A second tap in the air does not start another jump.
    events->handleTouchBegan(2, at);
    events->handleTouchEnded(2, at);
    // This makes 60 frames since the first tap but only 40 since the second. The hero must be back
    // at its starting height and running, so the second tap may not have restarted or prolonged
    // the jump.
    step(40);
    EXPECT_NEAR(hero->getPositionY(), ground, 0.01f);
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "run");
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
}

TEST_F(MediaPage, ComesUpWithoutContentLeavingThosePartsOut) {
    const fs::path empty = testkit::testDir("brolt-media-demo");
    // The empty folder replaces the whole search list, so the generated content cannot be found
    // through an older entry.
    engine::FileUtils::getInstance()->setSearchPaths({empty.string() + "/"});
    auto scene = start();
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->getChildByName(EngineMediaDemoScene::kTileMapName));
    EXPECT_FALSE(scene->getChildByName(EngineMediaDemoScene::kHeroName));
    EXPECT_FALSE(scene->getChildByName(EngineMediaDemoScene::kTitleName));
    EXPECT_FALSE(scene->getChildByName(EngineMediaDemoScene::kButtonName));
    // The clip part is expected even here, so it must not come to depend on a content file.
    EXPECT_TRUE(scene->getChildByName(EngineMediaDemoScene::kClipName));
    // A page with parts missing must also survive being updated, not just being built.
    step(10);
    fs::remove_all(empty);
}

// --- the program itself -------------------------------------------------------

using platformtest::coloursIn;
using platformtest::loadPng;

// Finds a frame's line by its opening text. The comma belongs to the key: without it, a search for
// frame 40 would also match the line of frame 400.
std::string traceLineOf(const fs::path& trace, long frame) {
    const std::string key = "{\"frame\":" + std::to_string(frame) + ",";
    for (const std::string& line : testkit::linesOf(testkit::readFile(trace)))
        if (line.rfind(key, 0) == 0) return line;
    return "";
}

TEST(MediaDemoBinary, StartDemoReachesTheMediaPageAndPicturesIt) {
    const fs::path exe = testkit::programPath();
    if (!fs::exists(exe)) GTEST_SKIP() << "brolt is not built";
    const fs::path dir = outputDir();
    const fs::path a = dir / "media_400.png", b = dir / "media_410.png", trace = dir / "demo.jsonl",
                   log = dir / "brolt_output.txt";
    // Files left from an earlier run would let the checks pass even if this run wrote nothing.
    for (const fs::path& f : {a, b, trace}) fs::remove(f);
    // The demo's pages: 1.5 s, a 1 s fade, 3 s, a 1 s fade, then the media page for 6 s.
    const std::string cmd = exe.string() + " --data-dir " + (dir / "data").string() +
                            " --headless --start demo --frames 420 --trace " + trace.string() + " --screenshot 400:" +
                            a.string() + " --screenshot 410:" + b.string() + " >" + log.string() + " 2>&1";
    // std::system gives back a wait status, not the exit code, so it is tested for a normal exit
    // before the code is taken from it.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    // The page times above put the media page after 1.5 + 1 + 3 + 1 = 6.5 seconds, which is frame
    // 390 at 60 frames a second. Both pictures fall after that and before the run ends at 420;
    // changing the page times means moving these numbers too.
    EXPECT_NE(traceLineOf(trace, 400).find("\"scene\":\"EngineMediaDemoScene\""), std::string::npos)
        << traceLineOf(trace, 400);

    // An unreadable file loads as a 0 by 0 picture, so the size assertions also catch a missing
    // one.
    const platformtest::PngPicture pa = loadPng(a), pb = loadPng(b);
    ASSERT_EQ(pa.w, 1136);
    ASSERT_EQ(pa.h, 640);
    ASSERT_EQ(pb.w, 1136);
    ASSERT_EQ(pb.h, 640);
    // A step of 2 samples every second pixel of every second row, about a quarter of the picture.
    EXPECT_GT(coloursIn(pa, 0, pa.h, 2), 200u) << "the picture is nearly uniform";
    // The bottom rows are the tile map's ground, not the sky's one colour.
    EXPECT_GT(coloursIn(pa, pa.h - 100, pa.h, 2), 20u);
    // The hero runs and the stencil turns: ten frames later the picture differs.
    EXPECT_GT(platformtest::differingPixels(pa, pb), 1000u);
}

}  // namespace

// Headless pictures of every screen, written to BUILD/test_output/screens/
// for a look; each also checks a few pixels that tell the screen is there
// (the dimmed demo, the opaque backdrops, the buttons drawn).
#include "ScreensTestKit.h"

#include "app/BeginScene.h"
#include "app/ConScene.h"
#include "app/LevelSelectScene.h"
#include "app/PreScene.h"
#include "engine/Renderer.h"
#include "platform/OffscreenRenderDevice.h"
#include "platform/Screenshot.h"
#include "kit/TestKit.h"

namespace screenstest {
namespace {

namespace fs = std::filesystem;

class ScreenShotsTest : public ScreensTest {
protected:
    // The shipped levels where the build has them, so the demo looks real.
    std::vector<int> fixtureLevels() const override {
        std::vector<int> out;
        for (int level : ScreensTest::fixtureLevels())
            if (!fs::exists(contentDir() + "/levels/" + std::to_string(level) + ".pvr.ccz")) out.push_back(level);
        return out;
    }
    void SetUp() override {
        ScreensTest::SetUp();
        if (IsSkipped()) return;
        device = platform::OffscreenRenderDevice::create(1136, 640);
        ASSERT_TRUE(device);
        renderer = std::make_unique<Renderer>(device.get());
    }
    void TearDown() override {
        renderer.reset();
        device.reset();
        ScreensTest::TearDown();
    }

    // Draws the running scene, saves it and keeps its pixels.
    void shoot(const std::string& name) {
        Director::getInstance()->drawScene(*renderer);
        ASSERT_TRUE(device->readPixels(rgba, width, height));
        const fs::path dir = fs::path(BROLT_BINARY_DIR) / "test_output" / "screens";
        fs::create_directories(dir);
        EXPECT_TRUE(platform::Screenshot::savePng((dir / (name + ".png")).string(), rgba, width, height));
    }
    // The pixel at design point p (y up; the frame is the design size).
    Color4B at(Vec2f p) const {
        const int x = int(p.x), y = height - 1 - int(p.y);
        const uint8_t* px = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {px[0], px[1], px[2], px[3]};
    }
    static bool isBackdrop(Color4B c) {
        return std::abs(c.r - 25) <= 2 && std::abs(c.g - 25) <= 2 && std::abs(c.b - 25) <= 2;
    }
    // How many pixels differ from the backdrop colour: something is drawn.
    int drawnPixels() const {
        int n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            n += std::abs(rgba[i] - 25) > 8 || std::abs(rgba[i + 1] - 25) > 8 || std::abs(rgba[i + 2] - 25) > 8;
        return n;
    }

    std::unique_ptr<platform::OffscreenRenderDevice> device;
    std::unique_ptr<Renderer> renderer;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

TEST_F(ScreenShotsTest, Title) {
    start(BeginScene::createScene());
    runFrames(90);
    shoot("title");
    BeginScene* t = screen<BeginScene>();
    ASSERT_NE(t, nullptr);
    // The start button is drawn where it stands, not the demo behind.
    const Vec2f button = t->startBtn->convertToWorldSpaceAR(Vec2f(0, 0));
    EXPECT_NE(at(button).r, at(Vec2f(20, 320)).r);
    EXPECT_GT(drawnPixels(), width * height / 2);   // the demo level fills the screen
}

TEST_F(ScreenShotsTest, SelectionOnTheFirstAndLastPage) {
    data->setGemPicked(1, 1);
    data->setGemPicked(1, 3);
    data->setReachLevelNum(3);
    start(LevelSelectScene::createScene());
    runFrames(30);
    shoot("select_page0");
    LevelSelectScene* s = screen<LevelSelectScene>();
    ASSERT_NE(s, nullptr);
    const Vec2f level1 = Vec2f(1136.0f / 6, 640 - 640.0f / 3);
    EXPECT_NE(at(level1), at(level1 + Vec2f(0, 110)));   // the cell, not the demo above it

    Director::getInstance()->resetForTests();
    data = testkit::freshData();
    data->setReachLevelNum(70);
    start(LevelSelectScene::createScene());
    runFrames(30);
    shoot("select_page6");
}

TEST_F(ScreenShotsTest, IntroInBothForms) {
    start(PreScene::createScene(13));
    runFrames(30);
    shoot("intro");
    EXPECT_TRUE(isBackdrop(at(Vec2f(20, 20))));
    EXPECT_GT(drawnPixels(), 5000);   // the caption, the number and the line below

    data->setCurrentLevelNum(2);
    start(LevelSelectScene::createScene());
    PreScene::retryScene();
    runFrames(70);
    shoot("intro_retry");   // no backdrop of its own: the fade's black behind
    EXPECT_FALSE(isBackdrop(at(Vec2f(20, 20))));
}

TEST_F(ScreenShotsTest, Ending) {
    start(ConScene::createScene());
    runFrames(30);
    shoot("ending");
    EXPECT_TRUE(isBackdrop(at(Vec2f(20, 20))));
    EXPECT_GT(drawnPixels(), 20000);   // the panel, trophy, texts and button
}

}  // namespace
}  // namespace screenstest

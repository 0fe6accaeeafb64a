// The shipped first level, played headless for a while and drawn in the
// software renderer: the picture shows the world, the hero, the HUD and the
// backgrounds. The frame is kept as BUILD/play_level1.png to look at.
#include "PlayTestKit.h"

#include "engine/Renderer.h"
#include "platform/OffscreenRenderDevice.h"

namespace playtest {
namespace {

class PlayScreenshotTest : public PlayTest {};

TEST_F(PlayScreenshotTest, TheFirstLevelMidRunShowsTheWorldTheHeroAndTheHud) {
    if (!haveContent() || !std::filesystem::exists(contentDir() + "/levels/1.pvr.ccz"))
        GTEST_SKIP() << "no shipped content in " << contentDir();
    FileUtils::getInstance()->setSearchPaths({contentDir()});
    data->setTutorialShowed(true);
    ASSERT_TRUE(startLevel(1));
    data->rightHeld = true;
    runFrames(150);
    EXPECT_FALSE(hero->isDying);
    EXPECT_GT(hero->getPositionX(), game->getTileMapLayer()->heroStartPos.x + 100);
    EXPECT_LT(game->getPositionX(), 0);   // the camera followed

    auto device = platform::OffscreenRenderDevice::create(1136, 640);
    ASSERT_TRUE(device);
    Renderer renderer(device.get());
    Director::getInstance()->drawScene(renderer);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(device->readPixels(px, w, h));
    ASSERT_EQ(w, 1136);
    ASSERT_EQ(h, 640);
    EXPECT_TRUE(Image::savePNG(std::string(BROLT_BINARY_DIR) + "/play_level1.png", w, h, px));

    // A drawn level has many colours; count a coarse sample of distinct ones.
    std::set<uint32_t> colours;
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            colours.insert(uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
}  // namespace playtest

// The shipped first level, played headless for a while and drawn in the
// software renderer: the picture shows the world, the hero, the HUD and the
// backgrounds. The frame is kept as BUILD/play_level1.png to look at.
#include "PlayTestKit.h"
#include "kit/SceneShot.h"

#include "engine/Sprite.h"
#include "play/HudLayer.h"

namespace playtest {
namespace {

class PlayScreenshotTest : public PlayTest {
protected:
    // The screen rectangles of every picture and text of the HUD, in pixels
    // of the 1136 x 640 frame (top row first).
    static void hudRects(Node* n, std::vector<RectF>& out) {
        if (!n->isVisible()) return;
        const SizeF size = n->getContentSize();
        if (size.width > 0 && size.height > 0 && n->getChildrenCount() == 0) {
            const Vec2f a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({size.width, size.height});
            const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
            const float y0 = 640 - std::max(a.y, b.y), y1 = 640 - std::min(a.y, b.y);
            out.emplace_back(x0, y0, x1 - x0, y1 - y0);
        }
        for (const auto& child : n->getChildren()) hudRects(child.get(), out);
    }
};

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

    const testkit::SceneShot shot = testkit::shootRunningScene();
    ASSERT_EQ(shot.w, 1136);
    ASSERT_EQ(shot.h, 640);
    EXPECT_TRUE(Image::savePNG(std::string(BROLT_BINARY_DIR) + "/play_level1.png", shot.w, shot.h, shot.rgba));
    // A drawn level has many colours.
    EXPECT_GT(testkit::coarseColours(shot, 8), 20u);
}

// The light picture of each theme (the sun, the moon, the cave's shafts)
// hangs from the screen's top-right corner, where the HUD's counters and gems
// sit above its fire and jump buttons: its bright part must stay clear of
// every picture and text of the HUD, so drawing it changes none of theirs.
TEST_F(PlayScreenshotTest, InEveryThemeTheLightStaysClearOfTheHud) {
    if (!haveContent()) GTEST_SKIP() << "no shipped content in " << contentDir();
    for (int level = 1; level <= 5; ++level) {   // levels 1..5 have the five themes
        SCOPED_TRACE("theme " + std::to_string(DataStub::themeOfLevel(level)));
        TearDown();
        SetUp();
        data->setTutorialShowed(true);
        writeLevel(level, flatLevel(40));
        ASSERT_TRUE(startLevel(level));
        runFrames(2);
        Sprite* light = game->getLightSp();
        ASSERT_NE(light, nullptr);
        const std::vector<uint8_t> lit = testkit::shootRunningScene().rgba;
        light->setVisible(false);
        const std::vector<uint8_t> dark = testkit::shootRunningScene().rgba;
        light->setVisible(true);
        ASSERT_EQ(lit.size(), size_t(1136) * 640 * 4);
        ASSERT_EQ(dark.size(), lit.size());

        std::vector<RectF> rects;
        hudRects(game->getHud(), rects);
        ASSERT_GT(rects.size(), 10u);
        int touched = 0, lightPixels = 0;
        for (size_t i = 0; i < lit.size(); i += 4) {
            int diff = 0;
            for (size_t k = 0; k < 3; ++k) diff = std::max(diff, std::abs(int(lit[i + k]) - int(dark[i + k])));
            if (diff < 24) continue;
            ++lightPixels;
            const float x = float((i / 4) % 1136) + 0.5f, y = float((i / 4) / 1136) + 0.5f;
            for (const RectF& r : rects)
                if (r.containsPoint({x, y})) {
                    ++touched;
                    break;
                }
        }
        EXPECT_GT(lightPixels, 2000) << "the light was drawn";
        EXPECT_EQ(touched, 0) << "pixels of the HUD that the light brightens";
    }
}

}  // namespace
}  // namespace playtest

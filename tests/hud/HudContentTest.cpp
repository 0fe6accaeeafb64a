// The shipped content must hold every part the HUD looks up by name. Runs
// when the content has been built into BROLT_BINARY_DIR/res.
#include "HudTestKit.h"

#include "data/Settings.h"
#include "engine/TextureKey.h"
#include "engine/VisibleRect.h"
#include "kit/TestKit.h"
#include "world/LevelLists.h"

namespace hudtest {
namespace {

// Uses the real content in place of the kit's small test files, so a part renamed or dropped there
// fails here with its name in the message.
TEST_F(HudTest, ShippedContentHoldsEveryPartTheHudNeeds) {
    const std::string res = testkit::contentDir();
    // One file is taken as the sign that the content was built. GTEST_SKIP returns from the test,
    // so nothing below runs without it.
    if (!std::filesystem::exists(res + "/node/TopLeftHudNode.csb")) GTEST_SKIP() << "no content built in " << res;
    // The search path must point at the shipped content before freshData() loads the sheets and
    // buildHud() looks up the parts.
    FileUtils::getInstance()->setSearchPaths({res});
    TextureKey::setPart(0, Settings::get().textureKey[0]);
    data = testkit::freshData();   // loads the shipped sprite sheets
    LevelLists::get().player = hero.get();
    buildHud();

    EXPECT_TRUE(hud->coinTxt) << "coinTxt";
    EXPECT_TRUE(hud->timeTxt) << "timeTxt";
    EXPECT_TRUE(hud->bulletTxt) << "bulletTxt";
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(hud->heartSps[size_t(i)]) << "heart" << i + 1 << "Sp";
        EXPECT_TRUE(hud->gemSps[size_t(i)]) << "gem" << i + 1 << "Sp";
    }
    EXPECT_TRUE(hud->clockBg) << "css_pics/clock_bg.png";
    EXPECT_TRUE(hud->countdownTxt) << "res/fonts/Walibi0615.ttf";
    for (const char* b : {"left", "right", "jump", "fire"}) {
        EXPECT_TRUE(pictureOf(std::string("button/") + b + ".png")) << b;
        EXPECT_TRUE(pictureOf(std::string("button/") + b + "_pressed.png")) << b;
    }
    const HudControls& z = hud->getControls();
    // An ASSERT, because the middle of an empty rectangle would say nothing about the picture.
    ASSERT_GT(z.pauseRect.size.width, 0) << "pauseSp";
    // pauseRect is relative to pauseOrigin, so the two are added to get a point on the screen.
    const Vec2f pauseMiddle = z.pauseOrigin + Vec2f(z.pauseRect.getMidX(), z.pauseRect.getMidY());
    EXPECT_TRUE(VisibleRect::getVisibleRect().containsPoint(pauseMiddle)) << "the pause picture is on screen";
    EXPECT_TRUE(z.onPauseButton(pauseMiddle));
    EXPECT_GT(z.fireRect.size.width, 0) << "the fire picture has a size";
}

}  // namespace
}  // namespace hudtest

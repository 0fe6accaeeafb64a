// Where a touch lands decides what it presses: the move bands either side of
// splitX, the jump half from W2 on, the fire zone open to the right and
// upwards, and the pause picture (which acts when the touch ends).
#include "HudTestKit.h"

#include "engine/VisibleRect.h"

namespace hudtest {
namespace {

struct Screen {
    const char* name;
    SizeF frame;
};

// 1136 x 640 exactly; a narrower 3:2 screen whose visible area starts at
// x = 88; and one whose visible area starts at x = 0.5, where the middle of the
// move buttons (210.5) is truncated.
const Screen kWide{"1136x640", {1136, 640}};
const Screen kNarrow{"960x640", {960, 640}};
const Screen kHalfOff{"1135x640", {1135, 640}};

struct Geometry {
    const Screen* screen;
    int splitX;
    float halfWidth;
    float fireMinX;   // fire mid x - fire width
    float fireMinY;
};

TEST_F(HudTest, ZonesComeFromTheVisibleCorners) {
    const Geometry kCases[] = {
        {&kWide, 210, 568, 1056 - kFireSize, 290 - kFireSize / 2},
        {&kNarrow, 298, 524, 968 - kFireSize, 290 - kFireSize / 2},
        {&kHalfOff, 210, 567.75f, 1055.5f - kFireSize, 290 - kFireSize / 2},
    };
    for (const Geometry& c : kCases) {
        setScreen(c.screen->frame);
        buildHud();
        const HudControls& z = hud->getControls();
        EXPECT_EQ(z.splitX, c.splitX) << c.screen->name;
        EXPECT_EQ(HudControls::halfWidth(), c.halfWidth) << c.screen->name;
        EXPECT_EQ(z.fireRect.getMidX() - z.fireRect.size.width, c.fireMinX) << c.screen->name;
        EXPECT_EQ(z.fireRect.getMinY(), c.fireMinY) << c.screen->name;
        const Vec2f lb = VisibleRect::leftBottom(), rb = VisibleRect::rightBottom();
        EXPECT_EQ(data->rightBtnPos, lb + Vec2f(310, 90)) << c.screen->name;
        EXPECT_EQ(data->jumpBtnPos, rb + Vec2f(-140, 110)) << c.screen->name;
        EXPECT_EQ(data->fireBtnPos, rb + Vec2f(-80, 290)) << c.screen->name;
        EXPECT_EQ(pictureOf("button/left.png")->getPosition(), lb + Vec2f(110, 90)) << c.screen->name;
    }
}

struct Point {
    const Screen* screen;
    Vec2f p;
    bool left, right, jump, fire, pause;
    const char* why;
};

const Point kPoints[] = {
    // 1136 x 640: splitX 210, W2 568, fire zone x >= 956 and y >= 240,
    // pause picture (20, 560) to (80, 620).
    {&kWide, {0, 300}, true, false, false, false, false, "left edge"},
    {&kWide, {208.9f, 10}, true, false, false, false, false, "just left of splitX - 1"},
    {&kWide, {209, 10}, false, false, false, false, false, "splitX - 1 is no direction"},
    {&kWide, {210, 10}, false, false, false, false, false, "splitX is no direction"},
    {&kWide, {211, 10}, false, false, false, false, false, "splitX + 1 is no direction"},
    {&kWide, {211.1f, 10}, false, true, false, false, false, "just right of splitX + 1"},
    {&kWide, {567.9f, 630}, false, true, false, false, false, "the right band is as tall as the screen"},
    {&kWide, {568, 10}, false, false, true, false, false, "W2 starts the jump half"},
    {&kWide, {955.9f, 600}, false, false, true, false, false, "left of the fire zone jumps"},
    {&kWide, {956, 240}, false, false, false, true, false, "fire zone corner"},
    {&kWide, {1100, 239.9f}, false, false, true, false, false, "below the fire zone jumps"},
    {&kWide, {1135, 639}, false, false, false, true, false, "top right of the screen fires"},
    {&kWide, {5000, 5000}, false, false, false, true, false, "the fire zone has no right or upper bound"},
    {&kWide, {20, 560}, false, false, false, false, true, "pause picture corner, edges included"},
    {&kWide, {80, 620}, false, false, false, false, true, "opposite pause corner"},
    {&kWide, {80.5f, 620}, true, false, false, false, false, "right of the pause picture moves left"},
    {&kWide, {50, 620.5f}, true, false, false, false, false, "above the pause picture moves left"},
    // 960 x 640 (visible x 88 to 1048): splitX 298, W2 524, fire zone x >= 868.
    {&kNarrow, {296.9f, 10}, true, false, false, false, false, "narrow: left of splitX - 1"},
    {&kNarrow, {297, 10}, false, false, false, false, false, "narrow: splitX - 1"},
    {&kNarrow, {299.1f, 10}, false, true, false, false, false, "narrow: right of splitX + 1"},
    {&kNarrow, {523.9f, 10}, false, true, false, false, false, "narrow: W2 is half of the right edge's x"},
    {&kNarrow, {524, 10}, false, false, true, false, false, "narrow: W2"},
    {&kNarrow, {867.9f, 600}, false, false, true, false, false, "narrow: left of the fire zone"},
    {&kNarrow, {868, 240}, false, false, false, true, false, "narrow: fire zone corner"},
    {&kNarrow, {108, 560}, false, false, false, false, true, "narrow: pause follows the left-top corner"},
    {&kNarrow, {107.9f, 560}, true, false, false, false, false, "narrow: left of the pause picture"},
    // 1135 x 640 (visible x 0.5 to 1135.5): splitX 210 (from 210.5), W2 567.75.
    {&kHalfOff, {208.9f, 10}, true, false, false, false, false, "half off: splitX truncated"},
    {&kHalfOff, {209, 10}, false, false, false, false, false, "half off: splitX - 1"},
    {&kHalfOff, {211.1f, 10}, false, true, false, false, false, "half off: right band"},
    {&kHalfOff, {567.7f, 10}, false, true, false, false, false, "half off: just below W2"},
    {&kHalfOff, {567.75f, 10}, false, false, true, false, false, "half off: W2"},
    {&kHalfOff, {955.4f, 300}, false, false, true, false, false, "half off: left of the fire zone"},
    {&kHalfOff, {955.5f, 300}, false, false, false, true, false, "half off: fire zone edge"},
};

TEST_F(HudTest, ATouchPressesTheZoneItBeginsInAndReleasesItWhereItEnds) {
    hero->onGroundFlag = true;   // so that a jump press is accepted
    for (const Point& c : kPoints) {
        setScreen(c.screen->frame);
        buildHud();
        data->setBulletNum(20);
        takeSounds();

        touchBegan(1, c.p);
        EXPECT_EQ(data->leftHeld, c.left) << c.why;
        EXPECT_EQ(data->rightHeld, c.right) << c.why;
        EXPECT_EQ(data->jumpHeld, c.jump) << c.why;
        EXPECT_EQ(data->bulletNum, c.fire ? 19 : 20) << c.why;
        EXPECT_EQ(showsPressed("left"), c.left) << c.why;
        EXPECT_EQ(showsPressed("right"), c.right) << c.why;
        EXPECT_EQ(showsPressed("jump"), c.jump) << c.why;
        EXPECT_EQ(showsPressed("fire"), c.fire) << c.why;
        EXPECT_FALSE(data->paused) << c.why << ": the pause waits for the end of the touch";

        touchEnded(1, c.p);
        EXPECT_FALSE(data->leftHeld || data->rightHeld || data->jumpHeld) << c.why;
        EXPECT_FALSE(showsPressed("left") || showsPressed("right") || showsPressed("jump") || showsPressed("fire"))
            << c.why;
        EXPECT_EQ(hero->coasting, c.fire) << c.why << ": only a release in the fire zone coasts";
        EXPECT_EQ(data->paused, c.pause) << c.why;
        EXPECT_EQ(countSound("Pause On"), c.pause ? 1 : 0) << c.why;
        hero->coasting = false;
    }
}

// A resized window moves the corners, the buttons and their zones at once.
TEST_F(HudTest, AResizedWindowMovesTheButtonsAndTheirZones) {
    setScreen({1136, 640});
    HudLayer* layer = buildHud();
    ASSERT_NE(layer, nullptr);
    setScreen({960, 640});   // the visible area is now x 88 .. 1048
    Director::getInstance()->relayoutForVisibleArea();
    EXPECT_EQ(data->jumpBtnPos, Vec2f(1048 - 140, 110));
    EXPECT_EQ(data->rightBtnPos, Vec2f(88 + 310, 90));
    EXPECT_EQ(layer->getControls().splitX, int((88 + 110 + 88 + 310) * 0.5f));
    // A thumb on the new left button presses left.
    dispatcher()->handleTouchBegan(1, Vec2f(88 + 110, 90));
    EXPECT_TRUE(data->leftHeld);
    dispatcher()->handleTouchEnded(1, Vec2f(88 + 110, 90));
}

TEST_F(HudTest, HalfWidthIsReadAgainAtEveryTouch) {
    buildHud();   // built on 1136 x 640: splitX 210, W2 568
    setScreen({960, 640});   // the visible right edge moves to 1048: W2 524
    hero->onGroundFlag = true;
    touchBegan(1, {530, 10});
    EXPECT_FALSE(data->rightHeld);
    EXPECT_TRUE(data->jumpHeld);
    touchEnded(1, {530, 10});
    touchBegan(2, {209.5f, 10});   // splitX stays as built
    EXPECT_FALSE(data->leftHeld);
    EXPECT_FALSE(data->rightHeld);
}

}  // namespace
}  // namespace hudtest

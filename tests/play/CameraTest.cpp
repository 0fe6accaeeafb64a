// The camera on real play scenes: horizontal easing within the map's ends,
// the vertical rules, the HUD and light held in place, and the background
// pairs' parallax and wrap.
#include "PlayTestKit.h"

#include "engine/Sprite.h"
#include "engine/VisibleRect.h"
#include "play/HudLayer.h"

namespace playtest {
namespace {

class CameraTest : public PlayTest {
protected:
    // A level of the given width; the hero placed at x on the ground and
    // held still, so only the camera moves in the next frame.
    void startAt(size_t columns, float x, float y = 52) {
        writeLevel(3, flatLevel(columns));
        ASSERT_TRUE(startLevel(3));
        ASSERT_FLOAT_EQ(game->fgHeight, 0);   // a 1136 x 640 screen has no extra height
        hero->setPosition(x, y);
        hero->velocity = Vec2f(0, 0);
    }
};

struct PanCase {
    size_t columns;
    float heroX;
    float layerXAfterOneFrame;
};

class CameraPanTest : public CameraTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(CameraPanTest, EasesATenthOfTheWayTowardsTheHeroWithinTheMapsEnds) {
    const PanCase c = GetParam();
    startAt(c.columns, c.heroX);
    runFrames(1);
    EXPECT_FLOAT_EQ(game->getPositionX(), c.layerXAfterOneFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraPanTest,
    ::testing::Values(PanCase{60, 1000, -43.2f},   // target 568 - 1000 = -432
                      PanCase{60, 568, 0},         // the hero at the middle: the map's start stays
                      PanCase{60, 300, 0},         // never beyond the map's start
                      PanCase{60, 3100, -198.4f},  // the map's end (3120 wide) stays at the right edge: -1984
                      PanCase{15, 100, 35.6f},     // a map narrower than the screen sits at its right edge
                      PanCase{15, 700, 35.6f}));

TEST_F(CameraTest, ReachesItsTargetATenthOfTheRemainingWayPerFrame) {
    startAt(60, 1000);
    float expected = 0;
    for (int frame = 0; frame < 5; ++frame) {
        hero->setPosition(1000, 52);
        runFrames(1);
        expected += (-432.0f - expected) / 10;
        EXPECT_FLOAT_EQ(game->getPositionX(), expected) << "frame " << frame;
    }
}

TEST_F(CameraTest, ANarrowMapSettlesAtItsRightEdgeWhateverTheHeroDoes) {
    startAt(15, 100);
    for (int i = 0; i < 200; ++i) {
        hero->setPosition(float(100 + i * 3), 52);
        runFrames(1);
    }
    EXPECT_NEAR(game->getPositionX(), 1136 - 15 * 52, 0.01f);
}

struct LiftCase {
    float layerY;        // the layer's y before the frame
    float heroY;
    float heroVy;
    bool onSolid;
    float layerYAfter;
};

class CameraVerticalTest : public CameraTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(CameraVerticalTest, HoldsTheBaseHeightUnlessTheHeroClimbsOrFallsLowAndKeepsItOutOfTheHudBand) {
    const LiftCase c = GetParam();
    startAt(60, 300, c.heroY);
    game->setPositionY(c.layerY);
    hero->velocity = Vec2f(0, c.heroVy);
    hero->onGroundFlag = c.onSolid;
    runFrames(1);
    EXPECT_FLOAT_EQ(game->getPositionY(), c.layerYAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraVerticalTest,
    ::testing::Values(
        LiftCase{0, 400, 0, true, -4.4f},     // standing high: a twentieth of the way to -88
        LiftCase{0, 500, 0, true, -74},       // so high its head would reach the HUD's band (top 124): kept below it
        LiftCase{-50, 480, 6, false, -60},    // rising into the band: followed at once, the frame's rise of 6 counted
        LiftCase{-50, 476, 0, false, -50},    // at the top of its jump, its head at the band's edge: no scrolling
        LiftCase{0, 200, 0, true, 0},         // standing low: the base height is the target
        LiftCase{-50, 300, 5, false, -50},    // in the air at screen height 250: no scrolling
        LiftCase{-50, 154, -3, false, -50},   // screen height exactly 104: still none
        LiftCase{-50, 100, -8, false, -42},   // falling low on screen below base: rises by 8
        LiftCase{0, 100, -8, false, 0},       // at base height: stays at fg
        LiftCase{10, 60, -8, false, 0}));     // above base height: snaps back to fg

TEST_F(CameraTest, TheHudAndTheLightStayFixedOnScreen) {
    startAt(60, 400, 400);
    const Vec2f light = game->lightPos;
    EXPECT_EQ(light, VisibleRect::rightTop());
    data->rightHeld = true;   // walk right while falling back to the ground
    for (int i = 0; i < 120; ++i) {
        runFrames(1);
        const Vec2f s = game->getPosition();
        EXPECT_FLOAT_EQ(game->getHud()->getPositionX(), -s.x);
        EXPECT_FLOAT_EQ(game->getHud()->getPositionY(), -s.y);
        EXPECT_FLOAT_EQ(game->getLightSp()->getPositionX(), light.x - s.x);
        EXPECT_FLOAT_EQ(game->getLightSp()->getPositionY(), light.y - s.y);
    }
    EXPECT_LT(game->getPositionX(), -100);   // it did scroll
}

TEST_F(CameraTest, TheFarPairMovesATwentiethAndTheNearPairHalfTheScroll) {
    startAt(60, 1000, 400);
    game->setPositionY(-60);
    hero->onGroundFlag = false;
    runFrames(1);
    const float nx = game->getPositionX(), ny = game->getPositionY();
    ASSERT_FLOAT_EQ(ny, -60);
    auto far = game->getFarBgSps();
    auto near = game->getNearBgSps();
    EXPECT_FLOAT_EQ(far[0]->getPositionX(), -nx * 19 / 20);
    EXPECT_FLOAT_EQ(far[0]->getPositionY(), 60);   // at the screen's bottom
    EXPECT_FLOAT_EQ(far[1]->getPositionX(), far[0]->getPositionX() + far[0]->getContentSize().width);
    EXPECT_FLOAT_EQ(far[1]->getPositionY(), 60);
    EXPECT_FLOAT_EQ(near[0]->getPositionX(), -nx * 10 / 20);
    EXPECT_FLOAT_EQ(near[0]->getPositionY(), 30);  // half the vertical scroll
    EXPECT_FLOAT_EQ(near[1]->getPositionX(), near[0]->getPositionX() + near[0]->getContentSize().width);
    for (auto* sp : {far[0], far[1], near[0], near[1]}) EXPECT_EQ(sp->getAnchorPoint(), Vec2f(0, 0));
}

// The wrap rules, each from a layer and offsets set up to meet its condition.
struct WrapCase {
    const char* what;
    float layerX;        // the layer's x before the frame, and the hero placed so it stays there
    float farOffset, nearOffset;   // in picture widths
    float heroVx;
    float farChange, nearChange;   // in picture widths
};

class CameraWrapTest : public CameraTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(CameraWrapTest, EachPairWrapsByOnePictureWidth) {
    const WrapCase c = GetParam();
    startAt(600, 568 - c.layerX);
    const float w1 = game->getFarBgSps()[0]->getContentSize().width;
    const float w2 = game->getNearBgSps()[0]->getContentSize().width;
    ASSERT_GT(w1, 0);
    ASSERT_GT(w2, 0);
    // Layers far enough along for the condition, whatever the picture widths.
    const float layerX = c.layerX * std::max(w1, w2) / 1000;
    hero->setPosition(568 - layerX, 52);
    game->setPositionX(layerX);
    game->farBgOffset = c.farOffset * w1;
    game->nearBgOffset = c.nearOffset * w2;
    hero->velocity = Vec2f(c.heroVx, 0);
    runFrames(1);
    EXPECT_FLOAT_EQ(game->getFarBgOffset(), (c.farOffset + c.farChange) * w1) << c.what;
    EXPECT_FLOAT_EQ(game->getNearBgOffset(), (c.nearOffset + c.nearChange) * w2) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CameraWrapTest,
    ::testing::Values(
        // Far along the map the left pictures have left the screen: both wrap
        // forward; the far pair whatever the hero's direction, the near one
        // only when the hero does not walk left.
        WrapCase{"forward, walking right", -21000, 0, 0, 5, 1, 1},
        WrapCase{"forward, standing still", -21000, 0, 0, 0, 1, 1},
        WrapCase{"forward, walking left", -21000, 0, 0, -5, 1, 0},
        // At the map's start with offsets one width ahead the right pictures
        // sit at one width on screen: walking left wraps both back.
        WrapCase{"backward, walking left", 0, 1, 1, -5, -1, -1},
        WrapCase{"backward, standing still", 0, 1, 1, 0, 0, 0},
        WrapCase{"backward, walking right", 0, 1, 1, 5, 0, 0}));

// Walking the whole map and back: the pictures keep covering the screen's
// left edge, and every change of an offset is one picture width.
TEST_F(CameraTest, WalkingFarAndBackTheBackgroundsWrapWithoutEnd) {
    startAt(600, 600);
    const float w1 = game->getFarBgSps()[0]->getContentSize().width;
    const float w2 = game->getNearBgSps()[0]->getContentSize().width;
    int farWraps = 0, nearWraps = 0;
    auto walk = [&](float from, float to, float vx) {
        const int frames = int(std::fabs(to - from) / std::fabs(vx));
        for (int i = 0; i <= frames; ++i) {
            const float farBefore = game->getFarBgOffset(), nearBefore = game->getNearBgOffset();
            hero->setPosition(from + vx * float(i), 52);
            hero->velocity = Vec2f(vx, 0);
            runFrames(1);
            const float farStep = (game->getFarBgOffset() - farBefore) / w1;
            const float nearStep = (game->getNearBgOffset() - nearBefore) / w2;
            ASSERT_TRUE(farStep == 0 || farStep == 1 || farStep == -1) << farStep;
            ASSERT_TRUE(nearStep == 0 || nearStep == 1 || nearStep == -1) << nearStep;
            farWraps += farStep != 0;
            nearWraps += nearStep != 0;
            const float s = game->getPositionX();
            // One frame late at most (the wrap tests use the layer's previous
            // x): the left picture starts at or left of the screen's edge and
            // reaches past it.
            const float late = 2 * std::fabs(vx) + 1;
            const float farLeft = s + game->getFarBgSps()[0]->getPositionX();
            const float nearLeft = s + game->getNearBgSps()[0]->getPositionX();
            ASSERT_LE(farLeft, late) << "frame " << i;
            ASSERT_GT(farLeft, -w1 - late) << "frame " << i;
            ASSERT_LE(nearLeft, late) << "frame " << i;
            ASSERT_GT(nearLeft, -w2 - late) << "frame " << i;
        }
    };
    walk(600, 30000, 12);
    EXPECT_GT(nearWraps, 3);
    EXPECT_GT(farWraps, 0);
    const float farOut = game->getFarBgOffset(), nearOut = game->getNearBgOffset();
    walk(30000, 600, -12);
    EXPECT_LT(game->getNearBgOffset(), nearOut);
    EXPECT_LT(game->getFarBgOffset(), farOut);
}

}  // namespace
}  // namespace playtest

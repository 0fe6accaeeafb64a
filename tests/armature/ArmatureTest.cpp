// The armature node: bone transforms, display and armature bounding boxes,
// mirroring, hit shapes, and what reaches the renderer.
#include <gtest/gtest.h>

#include "ArmatureTestKit.h"
#include "engine/Renderer.h"
#include "engine/armature/Armature.h"

using namespace engine;
using armtest::addSolidFrame;
using armtest::parseOrFail;
using armtest::RecordingDevice;

namespace {

// body 40x60 standing on the origin; an arm turned 90° clockwise sticking out
// to the right (so the box is lopsided); a hit shape; a hidden bone.
const char* kGeoXml = R"(<armature name="geo">
  <bone name="body" y="30"><display frame="geo/body.png"/></bone>
  <bone name="arm" parent="body" x="20" y="10" rotation="90" z="2"><display frame="geo/arm.png" x="10"/></bone>
  <bone name="c1" parent="body" z="5"><display frame="geo/hit.png"/></bone>
  <bone name="hidden" display="-1" z="1"><display frame="geo/body.png"/></bone>
  <movement name="wave" duration="10">
    <track bone="arm"><key frame="0" x="20" y="10" rotation="90"/><key frame="10" x="20" y="10" rotation="0"/></track>
  </movement>
</armature>)";

// Allows a small error, since turning a bone by 90° goes through floating point and rarely lands
// on whole numbers. The label tells apart the many rectangles one test may check.
void expectRect(const RectF& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.origin.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.size.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.size.height, h, 1e-3f) << what;
}

class ArmatureNodeTest : public ::testing::Test {
protected:
    // The frame sizes matter: the boxes and quads expected in the tests follow from 40x60, 20x4
    // and 30x50.
    void SetUp() override {
        addSolidFrame("geo/body.png", 40, 60);
        addSolidFrame("geo/arm.png", 20, 4);
        addSolidFrame("geo/hit.png", 30, 50);
        arm = Armature::createWithData(parseOrFail(kGeoXml));
        ASSERT_TRUE(arm);
    }
    // The flag is static and so shared by all armatures. Resetting it here keeps it from leaking
    // into the next test, even if this one stopped at a failed assertion.
    void TearDown() override { Armature::setDrawHitShapes(false); }

    // Draws the current arm once through a fresh device and returns the recorded calls. The
    // position and x scale it sets stay on the node, which lets a test ask for the matching
    // bounding box afterwards.
    std::vector<armtest::RecordedDraw> drawAt(Vec2f pos, float scaleX) {
        RecordingDevice device;
        Renderer renderer(&device);
        renderer.setViewTransform(AffineTransform::identity());
        arm->setPosition(pos);
        arm->setScaleX(scaleX);
        device.beginFrame({});
        arm->visit(renderer, DrawState{});
        device.endFrame();
        return device.draws;
    }

    // Several tests replace this with an armature of their own; drawAt then draws the new one.
    RefPtr<Armature> arm;
};

TEST_F(ArmatureNodeTest, BoneTransformsComposeParentFirst) {
    Bone* a = arm->getBone("arm");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getParentBone(), arm->getBone("body"));
    // 90° clockwise: the arm's x axis points down.
    Vec2f origin = a->getSkeletonTransform().apply({0, 0});
    Vec2f tip = a->getSkeletonTransform().apply({10, 0});
    // The body bone stands at (0, 30) and the arm is set (20, 10) from it, which gives (20, 40).
    // Ten units along its turned x axis go straight down, to (20, 30).
    EXPECT_NEAR(origin.x, 20.0f, 1e-4f);
    EXPECT_NEAR(origin.y, 40.0f, 1e-4f);
    EXPECT_NEAR(tip.x, 20.0f, 1e-4f);
    EXPECT_NEAR(tip.y, 30.0f, 1e-4f);
    EXPECT_EQ(arm->getBone("nope"), nullptr);
    // The hidden bone and the hit shape count here too, although neither is drawn by default.
    EXPECT_EQ(arm->getBoneDic().size(), 4u);
    EXPECT_EQ(arm->getBoneDic().at("c1"), arm->getBone("c1"));
}

TEST_F(ArmatureNodeTest, DisplayBoxesAreInSkeletonSpace) {
    expectRect(arm->getBone("body")->getDisplayBoundingBox(), -20, 0, 40, 60, "body");
    // The display is 20x4 with its centre moved 10 along the bone, so it covers 0..20 by -2..2
    // there. Turned clockwise about (20, 40) it reaches down from y 40 to 20 and spans x 18..22.
    expectRect(arm->getBone("arm")->getDisplayBoundingBox(), 18, 20, 4, 20, "arm");
    expectRect(arm->getBone("c1")->getDisplayBoundingBox(), -15, 5, 30, 50, "hit shape");
    EXPECT_TRUE(arm->getBone("c1")->isHitShape());
    EXPECT_FALSE(arm->getBone("body")->isHitShape());
    EXPECT_FALSE(arm->getBone("hidden")->hasDisplay());
    // Without a display the box is all zeros, not a point at the bone's place.
    expectRect(arm->getBone("hidden")->getDisplayBoundingBox(), 0, 0, 0, 0, "hidden");
    // Moving or mirroring the node does not move the boxes.
    arm->setPosition(300, 200);
    arm->setScaleX(-1);
    expectRect(arm->getBone("arm")->getDisplayBoundingBox(), 18, 20, 4, 20, "arm, mirrored node");
}

TEST_F(ArmatureNodeTest, BoundingBoxUnitesDrawnDisplaysAndKeepsTheFeetAtThePosition) {
    // Hit shape and hidden bone left out: body (-20..20) and arm (18..22).
    expectRect(arm->getSkeletonBoundingBox(), -20, 0, 42, 60, "skeleton box");
    // From the body's left edge at -20 to the arm's right edge at 22 makes 42.
    EXPECT_FLOAT_EQ(arm->getContentSize().width, 42.0f);
    EXPECT_FLOAT_EQ(arm->getContentSize().height, 60.0f);
    // The skeleton's origin lies 20 from the left edge of a box 42 wide. This anchor puts that
    // origin, and not the middle of the box, at the node's position.
    EXPECT_FLOAT_EQ(arm->getAnchorPoint().x, 20.0f / 42.0f);
    EXPECT_FLOAT_EQ(arm->getAnchorPoint().y, 0.0f);

    // The expected boxes come from scaling -20..22 about the origin and then adding the position.
    // Mirrored at x 100 the range becomes -22..20, so the box runs from 78 to 120. With -0.5 at x
    // 10 it becomes -11..10, so it starts at -1 and is 21 wide.
    struct Case { Vec2f pos; float sx, sy; RectF box; const char* what; };
    const Case cases[] = {
        {{100, 50}, 1, 1, {80, 50, 42, 60}, "plain"},
        {{100, 50}, -1, 1, {78, 50, 42, 60}, "mirrored: the arm is on the left"},
        {{0, 0}, 2, 0.5f, {-40, 0, 84, 30}, "scaled"},
        {{10, 20}, -0.5f, 1, {-1, 20, 21, 60}, "mirrored and scaled"},
    };
    for (const Case& c : cases) {
        arm->setPosition(c.pos);
        arm->setScale(c.sx, c.sy);
        RectF b = arm->getBoundingBox();
        expectRect(b, c.box.origin.x, c.box.origin.y, c.box.size.width, c.box.size.height, c.what);
    }
}

TEST_F(ArmatureNodeTest, BoundingBoxFollowsTheAnimation) {
    // The last key turns the arm level, so its display covers x 20..40 and y 38..42. The skeleton
    // box grows from 42 to 60 wide.
    arm->getAnimation()->gotoAndPause("wave", 10);   // the arm straight out to the right
    expectRect(arm->getBone("arm")->getDisplayBoundingBox(), 20, 38, 20, 4, "arm level");
    expectRect(arm->getSkeletonBoundingBox(), -20, 0, 60, 60, "box with the arm out");
    arm->setPosition(100, 0);
    // The position still marks the origin after the box has changed, so the left edge is 100 - 20
    // = 80. An anchor left at the old 20/42 would shift it.
    expectRect(arm->getBoundingBox(), 80, 0, 60, 60, "in the parent");
}

TEST_F(ArmatureNodeTest, DrawsBonesInZOrderAtTheirPlace) {
    auto draws = drawAt({100, 50}, 1);
    ASSERT_EQ(draws.size(), 2u);   // body, arm; no hidden bone, no hit shape
    expectRect(RecordingDevice::bounds(draws[0]), 80, 50, 40, 60, "body quad");
    // The skeleton box (18, 20) moved by the position (100, 50).
    expectRect(RecordingDevice::bounds(draws[1]), 118, 70, 4, 20, "arm quad");
}

TEST_F(ArmatureNodeTest, MirroredDrawingMatchesTheMirroredBox) {
    auto draws = drawAt({100, 50}, -1);
    ASSERT_EQ(draws.size(), 2u);
    // Mirroring turns the arm's 18..22 into -22..-18, so at x 100 the quad starts at 78.
    expectRect(RecordingDevice::bounds(draws[1]), 78, 70, 4, 20, "arm quad on the left");
    // Uses the position and scale that drawAt left on the node, so box and quads describe the same
    // placement.
    RectF box = arm->getBoundingBox();
    for (auto& d : draws) {
        RectF q = RecordingDevice::bounds(d);
        EXPECT_GE(q.getMinX(), box.getMinX() - 1e-3f);
        EXPECT_LE(q.getMaxX(), box.getMaxX() + 1e-3f);
    }
}

TEST_F(ArmatureNodeTest, HitShapesAreDrawnOnlyWithTheDebugFlag) {
    Armature::setDrawHitShapes(true);
    auto draws = drawAt({0, 0}, 1);
    // Body, arm and hit shape come in order of z (0, 2, 5); the hidden bone stays out even with
    // the flag on.
    ASSERT_EQ(draws.size(), 3u);
    expectRect(RecordingDevice::bounds(draws[2]), -15, 5, 30, 50, "hit shape drawn last (z 5)");
}

TEST_F(ArmatureNodeTest, OpacityAndTintCascadeToEveryBone) {
    arm->setColor({255, 128, 0});
    arm->setOpacity(128);
    // This tint multiplies with the armature's, channel by channel: (0, 255, 255) with (255, 128,
    // 0) leaves (0, 128, 0). The body has no tint of its own and shows the armature's colour
    // unchanged.
    arm->getBone("arm")->setColor({0, 255, 255});
    auto draws = drawAt({0, 0}, 1);
    ASSERT_EQ(draws.size(), 2u);
    for (auto& v : draws[0].vertices) {
        // The colour channels are not multiplied by the opacity; that is carried in alpha alone.
        EXPECT_EQ(v.color, (Color4B{255, 128, 0, 128}));
    }
    for (auto& v : draws[1].vertices) {
        EXPECT_EQ(v.color, (Color4B{0, 128, 0, 128}));
    }
    EXPECT_EQ(arm->getBone("arm")->getDisplayedColor(), (Color3B{0, 128, 0}));
    EXPECT_EQ(arm->getBone("body")->getDisplayedOpacity(), 128);
    // Opacity 0 draws nothing.
    arm->setOpacity(0);
    EXPECT_TRUE(drawAt({0, 0}, 1).empty());
}

TEST_F(ArmatureNodeTest, KeyOpacityMultipliesTheNodeOpacity) {
    auto data = parseOrFail(R"(<armature name="fade"><bone name="b"><display frame="geo/body.png"/></bone>
        <movement name="m" duration="2"><track bone="b"><key frame="0" opacity="128"/></track></movement></armature>)");
    arm = Armature::createWithData(data);
    ASSERT_TRUE(arm);
    // play applies the first key at once, so the picture can be checked without a step.
    arm->getAnimation()->play("m");
    arm->setOpacity(128);
    auto draws = drawAt({0, 0}, 1);
    ASSERT_EQ(draws.size(), 1u);
    // Both opacities are 128, and 128 * 128 / 255 is about 64.
    EXPECT_EQ(draws[0].vertices[0].color.a, 64);
}

TEST_F(ArmatureNodeTest, RotatedAndTrimmedFramesDrawUpright) {
    // A 64x64 sheet; the frame is 20 wide and 10 high upright, stored turned
    // clockwise at (8, 4) as 10x20, trimmed from 24x14 with its centre moved by (1, -1).
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
    // The rectangle is given as stored, 10 wide and 20 high. The rotated flag is what tells that
    // the upright picture is 20x10.
    RefPtr<SpriteFrame> f = SpriteFrame::create(tex.get(), RectF(8, 4, 10, 20), true, {1, -1}, SizeF(24, 14));
    SpriteFrameCache::getInstance()->addSpriteFrame(f.get(), "geo/turned.png");
    arm = Armature::createWithData(parseOrFail(
        R"(<armature name="turned"><bone name="b" y="7"><display frame="geo/turned.png"/></bone></armature>)"));
    ASSERT_TRUE(arm);
    // The box is the untrimmed size; the quad is the trimmed picture, moved by the offset.
    expectRect(arm->getBone("b")->getDisplayBoundingBox(), -12, 0, 24, 14, "untrimmed box");
    auto draws = drawAt({0, 0}, 1);
    ASSERT_EQ(draws.size(), 1u);
    // The untrimmed centre is the bone at (0, 7). The offset moves it to (1, 6), and 20x10 about
    // that point spans x -9..11 and y 1..11.
    expectRect(RecordingDevice::bounds(draws[0]), -9, 1, 20, 10, "upright trimmed quad");
    // The upright bottom-left corner samples the stored top-left corner.
    bool found = false;
    for (auto& v : draws[0].vertices) {
        if (std::fabs(v.x + 9) < 1e-3f && std::fabs(v.y - 1) < 1e-3f) {
            EXPECT_NEAR(v.u, 8.0f / 64, 1e-5f);
            EXPECT_NEAR(v.v, 4.0f / 64, 1e-5f);
            found = true;
        }
        if (std::fabs(v.x - 11) < 1e-3f && std::fabs(v.y - 11) < 1e-3f) {   // upright top-right
            // The opposite corner of the stored area: 8 + 10 = 18 across and 4 + 20 = 24 down.
            EXPECT_NEAR(v.u, 18.0f / 64, 1e-5f);
            EXPECT_NEAR(v.v, 24.0f / 64, 1e-5f);
        }
    }
    // Without this the test would pass even if no vertex lay on the corner, as the checks inside
    // the loop would not run.
    EXPECT_TRUE(found);
}

TEST_F(ArmatureNodeTest, MissingFrameFailsCreation) {
    auto data = parseOrFail(R"(<armature name="lost"><bone name="b"><display frame="geo/none.png"/></bone></armature>)");
    testing::internal::CaptureStderr();
    // One missing frame fails the whole armature, with the frame's name in the log, instead of
    // giving one with an invisible bone.
    EXPECT_EQ(Armature::createWithData(data), nullptr);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("geo/none.png"), std::string::npos) << log;
}

TEST_F(ArmatureNodeTest, EmptyArmatureHasAnEmptyBox) {
    arm = Armature::createWithData(parseOrFail(R"(<armature name="empty"><bone name="root"/></armature>)"));
    ASSERT_TRUE(arm);
    arm->setPosition(5, 6);
    // With nothing to unite, the box shrinks to no size but still sits at the node's position.
    expectRect(arm->getBoundingBox(), 5, 6, 0, 0, "empty");
    EXPECT_TRUE(drawAt({5, 6}, 1).empty());
}

}  // namespace

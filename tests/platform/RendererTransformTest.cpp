// A sprite under nested rotations with non-uniform scale lands where its
// node-to-world transform says, the right way round.
#include <gtest/gtest.h>

#include "OffscreenFrame.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using engine::Color4B;
using engine::Vec2f;

namespace {

// Four clearly different colours, so that a turned, mirrored or upside-down picture puts a wrong
// one at some corner.
constexpr Color4B kTopLeft{230, 40, 40, 255}, kTopRight{40, 210, 60, 255}, kBottomLeft{40, 60, 230, 255},
    kBottomRight{240, 220, 30, 255};

// 32 x 32, one colour per quarter (texture rows run from the top).
engine::RefPtr<engine::Texture2D> quarters() {
    std::vector<uint8_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Color4B c = y < 16 ? (x < 16 ? kTopLeft : kTopRight) : (x < 16 ? kBottomLeft : kBottomRight);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    return engine::Texture2D::createWithPixels(32, 32, std::move(px));
}

// The parent's values apply outside the child's. A child turned inside an unevenly scaled parent
// comes out as a slanted parallelogram, which separate angles and scales could not describe.
struct Pose {
    const char* name;
    Vec2f parentPos;
    float parentRotation;
    float parentScaleX, parentScaleY;
    float childRotation;
    float childScaleX, childScaleY;
    // Mirrors the picture within the sprite's rectangle; the outline stays where it is.
    bool flipX;
};

void PrintTo(const Pose& p, std::ostream* os) { *os << p.name; }

class NestedTransform : public ::testing::TestWithParam<Pose> {};

TEST_P(NestedTransform, CornersAndQuartersLandWhereTheTransformSays) {
    const Pose& pose = GetParam();
    OffscreenFrame f(128, 128);
    // Pixel y is 128 minus world y, so world (60, 66) shows at pixel (60, 62).
    f.renderer.setViewTransform({1, 0, 0, -1, 0, 128});   // world y up, one unit a pixel

    auto root = engine::Node::create();
    auto parent = engine::Node::create();
    parent->setPosition(pose.parentPos);
    parent->setRotation(pose.parentRotation);
    parent->setScale(pose.parentScaleX, pose.parentScaleY);
    root->addChild(parent);
    auto sprite = engine::Sprite::createWithTexture(quarters());
    ASSERT_TRUE(sprite);
    // An offset from the parent's origin, so that the parent's turn and scale must also move the
    // sprite and not only reshape it.
    sprite->setPosition(6, -4);
    sprite->setRotation(pose.childRotation);
    sprite->setScale(pose.childScaleX, pose.childScaleY);
    sprite->setFlippedX(pose.flipX);
    parent->addChild(sprite);

    f.begin();
    root->visit(f.renderer, engine::DrawState{});
    f.end();

    const engine::AffineTransform toWorld = sprite->getNodeToWorldTransform();
    // Repeats the view transform set above; the two must change together.
    auto pixelOf = [&](Vec2f node) {
        Vec2f w = toWorld.apply(node);
        return Vec2f(w.x, 128.0f - w.y);
    };
    // A mirrored parent reverses the direction in which these corners go round, so insideDistance
    // has to be positive inside for either direction.
    std::vector<Vec2f> quad = {pixelOf({0, 0}), pixelOf({32, 0}), pixelOf({32, 32}), pixelOf({0, 32})};

    // Every pixel well outside the transformed quad is untouched, every one well inside drawn.
    int inside = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float d = insideDistance(quad, {float(x) + 0.5f, float(y) + 0.5f});
            if (d < -1.5f) {
                ASSERT_EQ(f.at(x, y), OffscreenFrame::kClear) << "outside at " << x << "," << y;
            } else if (d > 1.5f) {
                // Only says that something was drawn here; the probes below check which colour.
                ASSERT_NE(f.at(x, y), OffscreenFrame::kClear) << "inside at " << x << "," << y;
                ++inside;
            }
        }
    // Guards against a quad so small or so far off the frame that the loop checked next to nothing
    // inside. The upright pose has about 29 x 29 pixels well inside.
    EXPECT_GT(inside, 200);

    // Near each node-space corner the picture shows that corner's quarter.
    struct Probe {
        Vec2f node;
        Color4B colour;
    };
    // Node y runs up while texture rows run down, so low y shows the bottom quarters. Each probe
    // is 7 units from the edges and 9 from the middle lines, clear of both. With flipX the left
    // and right colours change places.
    const Probe probes[4] = {{{7, 7}, pose.flipX ? kBottomRight : kBottomLeft},
                             {{25, 7}, pose.flipX ? kBottomLeft : kBottomRight},
                             {{25, 25}, pose.flipX ? kTopLeft : kTopRight},
                             {{7, 25}, pose.flipX ? kTopRight : kTopLeft}};
    for (const Probe& p : probes) {
        Vec2f px = pixelOf(p.node);
        // Stops before a pixel outside the frame is read, should a new pose push a probe off it.
        ASSERT_TRUE(px.x >= 0 && px.y >= 0 && px.x < 128 && px.y < 128) << "probe off the frame";
        EXPECT_EQ(f.at(int(px.x), int(px.y)), p.colour) << "node point " << p.node.x << "," << p.node.y;
    }
}

// The mirrored case uses a negative parent scale, which turns the outline over as well, whereas
// the flipped case changes only the picture.
INSTANTIATE_TEST_SUITE_P(Poses, NestedTransform,
                         ::testing::Values(Pose{"Upright", {64, 64}, 0, 1, 1, 0, 1, 1, false},
                                           Pose{"TurnedAndSquashed", {60, 66}, 30, 1.6f, 0.6f, -70, 1.2f, 1.5f, false},
                                           Pose{"OppositeTurns", {64, 60}, -45, 0.8f, 1.9f, 100, 1.5f, 0.7f, false},
                                           Pose{"MirroredParent", {64, 64}, 15, -1.4f, 1.1f, 20, 1.0f, 1.3f, false},
                                           Pose{"FlippedSprite", {62, 64}, 60, 1.3f, 0.9f, 10, 1.1f, 1.4f, true}),
                         [](const ::testing::TestParamInfo<Pose>& tp) { return std::string(tp.param.name); });

}  // namespace

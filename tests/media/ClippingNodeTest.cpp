/*
 * Checks that a clipping node cuts its children to the shape of its stencil, or to everything
 * outside it when inverted. Some tests ask the node directly for its clip polygons and compare
 * corners worked out by hand. Others visit the node with a renderer on a recording device and
 * compare the area of the triangles that arrive. Area is a strict measure here: a gap makes the
 * sum too small and an overlap counts twice.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MediaTestUtil.h"
#include "engine/Renderer.h"
#include "engine/media/ClippingNode.h"
#include "engine/media/DrawNode.h"

using namespace engine;

namespace {

// Corners are compared by index, so the starting corner and the direction round the shape must
// match too. The size is asserted first because the loop indexes both lists.
void expectPolygon(const std::vector<Vec2f>& got, const std::vector<Vec2f>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "corner " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "corner " << i;
    }
}

// Opaque white, so the fill's alpha does not keep it from serving as a stencil. The corners are in
// the node's own space.
RefPtr<DrawNode> rectNode(float x0, float y0, float x1, float y1) {
    auto d = DrawNode::create();
    d->drawSolidRect({x0, y0}, {x1, y1}, {255, 255, 255, 255});
    return d;
}

// Inside or on the edge of a convex polygon of either winding.
bool insideConvex(const std::vector<Vec2f>& poly, Vec2f p, float tol) {
    int pos = 0, neg = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2f a = poly[i], b = poly[(i + 1) % poly.size()];
        const float len = (b - a).length();
        // The cross product divided by the edge length is the signed distance of p from the edge's
        // line, so tol is a distance as well. For the edge (0,0) to (10,0) and the point (5,2) it
        // is 10 * 2 / 10 = 2, positive because the point lies to the left.
        const float side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
        if (side > tol) ++pos;
        if (side < -tol) ++neg;
    }
    // Inside, the distances all have one sign; which one depends on the winding. Points within tol
    // of an edge count for neither side.
    return pos == 0 || neg == 0;
}

}  // namespace

TEST(ClippingNode, StencilRectangleFollowsTheClippingNodesFullTransform) {
    auto stencil = rectNode(0, 0, 100, 50);
    auto clip = ClippingNode::create(stencil);
    ASSERT_TRUE(clip);

    // Turned a quarter clockwise (y up) about its origin at (200, 150): (x, y) -> (y, -x).
    clip->setPosition(200, 150);
    // The corner (100, 0) turns to (0, -100) and lands at (200, 50), and (100, 50) turns to (50,
    // -100) and lands at (250, 50).
    clip->setRotation(90);
    auto polys = clip->computeClipPolygons(clip->getNodeToWorldTransform());
    ASSERT_EQ(polys.size(), 1u);
    expectPolygon(polys[0], {{200, 150}, {200, 50}, {250, 50}, {250, 150}});

    // Scaled and flipped; the stencil's own position counts too.
    stencil->setPosition(10, 0);
    clip->setRotation(0);
    // The stencil now spans x 10 to 110 in the clipping node, which becomes 200 - 20 = 180 to 200
    // - 220 = -20. Its y runs from 150 to 150 + 50 * 0.5 = 175. The flip reverses the winding, and
    // the expected corners keep that reversed order.
    clip->setScale(-2, 0.5f);
    polys = clip->computeClipPolygons(clip->getNodeToWorldTransform());
    ASSERT_EQ(polys.size(), 1u);
    expectPolygon(polys[0], {{180, 150}, {-20, 150}, {-20, 175}, {180, 175}});
}

TEST(ClippingNode, AnyOtherStencilNodeClipsToItsContentRectangle) {
    auto stencil = Node::create();
    stencil->setContentSize(SizeF(40, 20));
    // With the anchor in the middle, the 40 by 20 rectangle spans -20 to 20 and -10 to 10 about
    // the stencil's position. Moved by (100, 100), that gives 80 to 120 and 90 to 110.
    stencil->setAnchorPoint(Vec2f(0.5f, 0.5f));
    auto child = Node::create();   // no size: no shape
    stencil->addChild(child);
    auto clip = ClippingNode::create(stencil);
    auto polys = clip->computeClipPolygons(AffineTransform{1, 0, 0, 1, 100, 100});
    ASSERT_EQ(polys.size(), 1u);
    expectPolygon(polys[0], {{80, 90}, {120, 90}, {120, 110}, {80, 110}});

    // A hidden stencil gives no shape at all, even though it still has a size.
    stencil->setVisible(false);
    EXPECT_TRUE(clip->computeClipPolygons(AffineTransform{}).empty());
}

// Draws a big square child through a tumbling clipping node and checks what
// reaches the device: only the inside of the turned stencil, or only the outside.
TEST(ClippingNode, RotatedClippingNodeClipsItsChildren) {
    for (float angle : {0.0f, 30.0f, 45.0f, 137.0f}) {
        for (bool inverted : {false, true}) {
            auto clip = ClippingNode::create(rectNode(-40, -25, 40, 25));
            clip->setInverted(inverted);
            clip->setPosition(200, 150);
            clip->setRotation(angle);
            // The child reaches past the stencil on every side at every angle. Turned by 45
            // degrees its corners lie about 170 from the centre and so leave the 300 pixel high
            // screen, but the recorder keeps triangles whole, so the full area still counts.
            auto child = rectNode(-120, -120, 120, 120);
            clip->addChild(child);

            mediatest::RecordingDevice device(400, 300);
            Renderer renderer(&device);
            clip->visit(renderer, DrawState{});

            const double stencilArea = 80.0 * 50.0, childArea = 240.0 * 240.0;
            // The stencil covers 80 * 50 = 4000 and the child 240 * 240 = 57600, so the inverted
            // case must leave 53600.
            const double want = inverted ? childArea - stencilArea : stencilArea;
            EXPECT_NEAR(device.area(), want, want * 1e-3) << angle << (inverted ? " inverted" : "");
            // The right area could still be in the wrong place, so each vertex is tested against
            // the turned stencil as well. Inverted pieces lie outside it, so the test does not
            // apply to them.
            if (!inverted) {
                auto poly = clip->computeClipPolygons(clip->getNodeToWorldTransform())[0];
                for (auto& v : device.vertices)
                    EXPECT_TRUE(insideConvex(poly, {v.x, v.y}, 0.01f)) << angle << ": " << v.x << "," << v.y;
            }
        }
    }
}

TEST(ClippingNode, SeveralAndConcaveStencilShapesClipToTheirUnion) {
    struct Case {
        const char* name;
        std::function<void(DrawNode&)> shape;
        double area;
    };
    const Case cases[] = {
        {"two apart", [](DrawNode& d) {
             d.drawSolidRect({0, 0}, {10, 10}, {255, 255, 255, 255});
             d.drawSolidRect({50, 50}, {70, 60}, {255, 255, 255, 255});
         }, 300},
        {"L", [](DrawNode& d) {
             d.drawPolygon({{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}}, {255, 255, 255, 255}, 0, {});
         }, 6400},
    };
    for (const Case& c : cases) {
        for (bool inverted : {false, true}) {
            auto stencil = DrawNode::create();
            c.shape(*stencil);
            auto clip = ClippingNode::create(stencil);
            clip->setInverted(inverted);
            // The child spans -50 to 150 both ways and so contains each stencil shape whole. The
            // expected areas are then simply the shape's own, or 40000 less that: 39700 for the
            // two rectangles and 33600 for the L.
            clip->addChild(rectNode(-50, -50, 150, 150));
            mediatest::RecordingDevice device(300, 300);
            Renderer renderer(&device);
            clip->visit(renderer, DrawState{});
            const double want = inverted ? 200.0 * 200.0 - c.area : c.area;
            EXPECT_NEAR(device.area(), want, 0.5) << c.name << (inverted ? " inverted" : "");
        }
    }
}

TEST(ClippingNode, AlphaThresholdAndMissingStencil) {
    auto stencil = DrawNode::create();
    stencil->drawSolidRect({0, 0}, {10, 10}, {255, 255, 255, 255});
    stencil->drawSolidRect({20, 0}, {30, 10}, {255, 255, 255, 60});
    auto clip = ClippingNode::create(stencil);
    EXPECT_EQ(clip->computeClipPolygons(AffineTransform{}).size(), 2u);
    // The second rectangle has alpha 60, about 0.24 of full, so a threshold of 0.5 drops it and
    // keeps the opaque one. Before the threshold was set, both counted.
    clip->setAlphaThreshold(0.5f);
    EXPECT_EQ(clip->computeClipPolygons(AffineTransform{}).size(), 1u);

    auto bare = ClippingNode::create();
    bare->addChild(rectNode(0, 0, 10, 10));
    mediatest::RecordingDevice device(100, 100);
    Renderer renderer(&device);
    bare->visit(renderer, DrawState{});
    EXPECT_NEAR(device.area(), 100, 1e-3) << "without a stencil nothing is clipped";
}

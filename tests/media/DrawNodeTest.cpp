/*
 * Checks the shapes a draw node builds by measuring their area rather than comparing vertices, so
 * the tests don't depend on how a shape is cut into triangles. Triangles are measured one way and
 * stencil pieces another, and both are compared with areas worked out by hand. The last test sends
 * a node through a renderer into a recording device, where the final positions and colours can be
 * read.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include "engine/Renderer.h"
#include "engine/media/DrawNode.h"

using namespace engine;

namespace {

// Takes each triangle's area as positive, so winding doesn't matter and overlapping triangles
// count twice. One or two leftover vertices are ignored.
double trianglesArea(const std::vector<Vertex>& v) {
    double a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2f p = v[i].pos, q = v[i + 1].pos, r = v[i + 2].pos;
        a += double(std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x))) * 0.5;
    }
    return a;
}

// Sums each piece by the shoelace formula, which is signed: a clockwise piece fails the check and
// also lowers the total. For (0,0), (10,0), (0,10) s is 100, so the area is 50.
double piecesArea(const std::vector<std::vector<Vec2f>>& pieces) {
    double a = 0;
    for (const auto& p : pieces) {
        double s = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const Vec2f& u = p[i];
            const Vec2f& w = p[(i + 1) % p.size()];
            s += double(u.x) * double(w.y) - double(w.x) * double(u.y);
        }
        EXPECT_GT(s, 0) << "pieces are counter-clockwise";
        a += s / 2;
    }
    return a;
}

// An L of area 100*40 + 40*60 = 6400, not convex.
const std::vector<Vec2f> kEll = {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}};

}  // namespace

TEST(DrawNode, FillsConvexAndConcavePolygonsInEitherWinding) {
    struct Case {
        const char* name;
        std::vector<Vec2f> points;
        double area;
        size_t pieces;   // convex pieces for a stencil
    };
    std::vector<Vec2f> ellReversed(kEll.rbegin(), kEll.rend());
    const Case cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, 50, 1},
        {"square, clockwise", {{0, 0}, {0, 20}, {20, 20}, {20, 0}}, 400, 1},
        {"closing point repeated", {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}}, 400, 1},
        {"L", kEll, 6400, 4},
        {"L reversed", ellReversed, 6400, 4},
        {"too few points", {{0, 0}, {5, 5}}, 0, 0},
    };
    for (const Case& c : cases) {
        auto node = DrawNode::create();
        // Border width 0, so the triangles hold the fill alone.
        node->drawPolygon(c.points, {255, 0, 0, 255}, 0, {});
        EXPECT_NEAR(trianglesArea(node->getTriangles()), c.area, 1e-3) << c.name;
        auto pieces = node->getConvexPieces();
        EXPECT_NEAR(piecesArea(pieces), c.area, 1e-3) << c.name;
        // Only counts of 0 and 1 are compared. How a concave shape is divided is left open; its
        // area is the check.
        if (c.pieces <= 1) {
            EXPECT_EQ(pieces.size(), c.pieces) << c.name;   // a convex shape stays whole
        }
    }
}

// With mitred corners each edge quad is a trapezoid of area length × width,
// so a border that neither overlaps itself nor leaves gaps has exactly
// perimeter × width.
TEST(DrawNode, BorderCoversPerimeterTimesWidthWithoutOverlap) {
    auto node = DrawNode::create();
    node->drawPolygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {0, 0, 0, 0}, 4, {255, 255, 255, 255});
    // The perimeter is 2 * (100 + 50) = 300 and the transparent fill adds no triangles.
    EXPECT_NEAR(trianglesArea(node->getTriangles()), 300 * 4, 1e-2);
    EXPECT_NEAR(piecesArea(node->getConvexPieces()), 5000, 1e-2) << "a transparent fill still has a shape";
    EXPECT_TRUE(node->getConvexPieces(0).empty()) << "but not above alpha 0";

    // Shapes add up in a node, so it is emptied before each new measurement.
    node->clear();
    EXPECT_TRUE(node->getTriangles().empty());
    node->drawPolygon(kEll, {10, 20, 30, 255}, 2, {255, 255, 255, 255});
    // The L's sides add up to 400, so the border gives 800 on top of the fill's 6400.
    EXPECT_NEAR(trianglesArea(node->getTriangles()), 6400 + 400 * 2, 1e-2);

    node->clear();
    node->drawRect({0, 0}, {30, 10}, {255, 255, 255, 255});
    EXPECT_NEAR(trianglesArea(node->getTriangles()), 80 * 1, 1e-3);
    EXPECT_TRUE(node->getConvexPieces().empty()) << "an outline is no stencil";

    node->clear();
    // The line is 50 long, from sides of 30 and 40.
    node->drawLine({0, 0}, {30, 40}, {255, 255, 255, 255}, 3);
    EXPECT_NEAR(trianglesArea(node->getTriangles()), 50 * 3, 1e-3);
}

TEST(DrawNode, DrawsInWorldSpaceWithDisplayedColourAndOpacity) {
    auto node = DrawNode::create();
    node->drawSolidRect({0, 0}, {10, 10}, {200, 100, 50, 255});
    mediatest::RecordingDevice device(200, 200);
    Renderer renderer(&device);
    DrawState state;
    state.world = AffineTransform{2, 0, 0, 2, 50, 60};   // scale 2, moved
    state.opacity = 51;
    state.color = {255, 128, 0};
    node->draw(renderer, state);
    ASSERT_EQ(device.vertices.size(), 6u);
    EXPECT_NEAR(device.area(), 400, 1e-3);
    for (auto& v : device.vertices) {
        EXPECT_TRUE(v.x == 50 || v.x == 70) << v.x;
        EXPECT_TRUE(v.y == 60 || v.y == 80) << v.y;
        // Each channel is scaled by the state's colour: 100 * 128 / 255 is about 50, and 50 * 0 is
        // 0. Alpha 255 at opacity 51 gives 51.
        EXPECT_EQ(v.color.r, 200);
        EXPECT_EQ(v.color.g, 50);
        EXPECT_EQ(v.color.b, 0);
        EXPECT_EQ(v.color.a, 51);
    }
}

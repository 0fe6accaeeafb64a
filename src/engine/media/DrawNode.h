#pragma once
// Filled polygons, rectangles and lines in node space, drawn every frame
// until clear(). A ClippingNode can use the filled shapes as its stencil.

#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();

    // A polygon (convex or not, either winding) filled with `fill` and, when
    // borderWidth > 0, edged with a border of that width centred on its edges.
    void drawPolygon(const std::vector<Vec2f>& points, const Color4B& fill, float borderWidth,
                     const Color4B& borderColor);
    // An axis-aligned rectangle between two opposite corners.
    void drawSolidRect(const Vec2f& origin, const Vec2f& destination, const Color4B& color);
    // The outline of a rectangle, one unit wide.
    void drawRect(const Vec2f& origin, const Vec2f& destination, const Color4B& color);
    // A straight line `width` units wide.
    void drawLine(const Vec2f& from, const Vec2f& to, const Color4B& color, float width = 1.0f);
    void clear();

    // The filled shapes split into convex pieces, node space; a piece whose
    // fill alpha is at most `minAlpha` (0..255) is left out.
    std::vector<std::vector<Vec2f>> getConvexPieces(int minAlpha = -1) const;
    // Everything it draws, as node-space triangles (for tests).
    const std::vector<Vertex>& getTriangles() const { return triangles_; }

    void draw(Renderer& renderer, const DrawState& state) override;

private:
    struct Shape {
        std::vector<std::vector<Vec2f>> pieces;   // convex, node space
        uint8_t fillAlpha = 0;
    };
    void addTriangle(const Vec2f& a, const Vec2f& b, const Vec2f& c, const Color4B& color);
    void addBorder(const std::vector<Vec2f>& points, bool closed, float width, const Color4B& color);

    std::vector<Shape> shapes_;
    std::vector<Vertex> triangles_;   // everything to draw, node space
    std::vector<Vertex> scratch_;     // world-space copy made per draw
};

}  // namespace engine

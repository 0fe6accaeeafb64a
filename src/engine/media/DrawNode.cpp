/*
 * Converts polygons, rectangles and lines into a flat list of coloured node-space triangles when
 * they are added, so drawing only has to transform and tint them. drawPolygon also records its
 * convex pieces in a second list, which getConvexPieces serves for clipping; lines and outlines go
 * only to the triangle list. Polygon points are cleaned and turned counter-clockwise first,
 * because the convexity test and the ear clipping both rely on that winding.
 */
#include "engine/media/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Positive when o, a, b turn left, negative when they turn right, zero when they lie on one line.
float cross(const Vec2f& o, const Vec2f& a, const Vec2f& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Twice the shoelace area, positive for counter-clockwise points: the unit square gives 2. Only
// the sign is used, so the halving is left out.
float signedArea2(const std::vector<Vec2f>& p) {
    float s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2f& a = p[i];
        const Vec2f& b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

// Drops repeated points (including a closing copy of the first).
std::vector<Vec2f> cleaned(const std::vector<Vec2f>& in) {
    std::vector<Vec2f> out;
    for (const Vec2f& p : in) {
        // One non-finite coordinate empties the whole outline, which callers then reject for
        // having fewer than three points.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        if (out.empty() || !(out.back() == p)) out.push_back(p);
    }
    while (out.size() > 1 && out.front() == out.back()) out.pop_back();
    return out;
}

// Expects counter-clockwise order. Points in the middle of a straight edge give a zero cross
// product and still pass.
bool isConvexCcw(const std::vector<Vec2f>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// Points on the boundary count as inside, so a vertex merely touching a candidate ear blocks it.
bool insideTriangle(const Vec2f& p, const Vec2f& a, const Vec2f& b, const Vec2f& c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon into triangles. A
// self-intersecting outline gets a best effort (fan of what is left).
std::vector<std::vector<Vec2f>> triangulate(std::vector<Vec2f> p) {
    std::vector<std::vector<Vec2f>> tris;
    // Each round removes one vertex or leaves the loop, so this bound is only a backstop against
    // endless looping.
    size_t guard = p.size() * p.size() + 8;
    while (p.size() > 3 && guard-- > 0) {
        const size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            const Vec2f& a = p[(i + n - 1) % n];
            const Vec2f& b = p[i];
            const Vec2f& c = p[(i + 1) % n];
            // Reflex corners and straight ones cannot be ears.
            if (cross(a, b, c) <= 0) continue;
            bool ear = true;
            for (size_t k = 0; k < n && ear; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                if (insideTriangle(p[k], a, b, c)) ear = false;
            }
            if (!ear) continue;
            // The corners are copied out before the erase, because a, b and c are references into
            // p.
            tris.push_back({a, b, c});
            p.erase(p.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0) tris.push_back(p);
    else if (p.size() > 3)
        for (size_t k = 1; k + 1 < p.size(); ++k) tris.push_back({p[0], p[k], p[k + 1]});
    return tris;
}

// Unit normal to the left of the direction a to b: (1, 0) gives (0, 1). Coinciding points give a
// zero vector instead of a division by zero.
Vec2f normalOf(const Vec2f& a, const Vec2f& b) {
    Vec2f d = b - a;
    const float len = d.length();
    if (len <= 0) return {0, 0};
    return {-d.y / len, d.x / len};
}

}  // namespace

RefPtr<DrawNode> DrawNode::create() {
    RefPtr<DrawNode> node = makeRef<DrawNode>();
    if (!node->init()) return nullptr;
    return node;
}

void DrawNode::addTriangle(const Vec2f& a, const Vec2f& b, const Vec2f& c, const Color4B& color) {
    triangles_.push_back({a, {}, color});
    triangles_.push_back({b, {}, color});
    triangles_.push_back({c, {}, color});
}

// Each edge becomes a quad; neighbouring quads meet on the mitre line of
// their shared corner, so corners are neither notched nor drawn twice.
void DrawNode::addBorder(const std::vector<Vec2f>& p, bool closed, float width, const Color4B& color) {
    const size_t n = p.size();
    if (n < 2 || !(width > 0)) return;
    const float hw = width * 0.5f;
    std::vector<Vec2f> outer(n), inner(n);
    for (size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0;
        const bool hasNext = closed || i + 1 < n;
        // The ends of an open line have one neighbour, so they reuse their single edge's normal
        // and are cut square at the end point.
        const Vec2f n0 = hasPrev ? normalOf(p[(i + n - 1) % n], p[i]) : normalOf(p[i], p[(i + 1) % n]);
        const Vec2f n1 = hasNext ? normalOf(p[i], p[(i + 1) % n]) : n0;
        Vec2f m = n0 + n1;
        const float ml = m.length();
        float scale = hw;
        // The two normals cancel when the line folds straight back; there is no mitre direction
        // then, so the next edge's normal is used.
        if (ml > 1e-4f) {
            m = m / ml;
            // Dividing by this cosine keeps the border's width constant through the corner: a
            // right angle has about 0.707, so a half width of 1 reaches 1.41 along the mitre.
            const float cosHalf = m.dot(n1);
            // Very sharp corners would shoot a long spike; cap the mitre.
            scale = cosHalf > 0.25f ? hw / cosHalf : hw * 4.0f;
        } else {
            m = n1;
        }
        outer[i] = p[i] + m * scale;
        inner[i] = p[i] - m * scale;
    }
    const size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) {
        const size_t j = (i + 1) % n;
        addTriangle(outer[i], outer[j], inner[j], color);
        addTriangle(outer[i], inner[j], inner[i], color);
    }
}

void DrawNode::drawPolygon(const std::vector<Vec2f>& points, const Color4B& fill, float borderWidth,
                           const Color4B& borderColor) {
    std::vector<Vec2f> p = cleaned(points);
    if (p.size() < 3) return;
    if (signedArea2(p) < 0) std::reverse(p.begin(), p.end());
    Shape shape;
    shape.fillAlpha = fill.a;
    if (isConvexCcw(p)) shape.pieces.push_back(p);
    else shape.pieces = triangulate(p);
    // A transparent fill adds no triangles, but its shape is still stored below so that it can
    // serve as a stencil.
    if (fill.a > 0)
        for (const auto& piece : shape.pieces)
            for (size_t k = 1; k + 1 < piece.size(); ++k) addTriangle(piece[0], piece[k], piece[k + 1], fill);
    shapes_.push_back(std::move(shape));
    if (borderWidth > 0 && borderColor.a > 0) addBorder(p, true, borderWidth, borderColor);
}

void DrawNode::drawSolidRect(const Vec2f& origin, const Vec2f& destination, const Color4B& color) {
    drawPolygon({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, color, 0, color);
}

void DrawNode::drawRect(const Vec2f& origin, const Vec2f& destination, const Color4B& color) {
    // A rectangle with no width or height shrinks to two points or fewer here and draws nothing.
    std::vector<Vec2f> p = cleaned({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}});
    if (p.size() < 3) return;
    addBorder(p, true, 1.0f, color);
}

void DrawNode::drawLine(const Vec2f& from, const Vec2f& to, const Color4B& color, float width) {
    if (from == to) return;
    addBorder({from, to}, false, width, color);
}

void DrawNode::clear() {
    shapes_.clear();
    triangles_.clear();
}

std::vector<std::vector<Vec2f>> DrawNode::getConvexPieces(int minAlpha) const {
    std::vector<std::vector<Vec2f>> out;
    for (const Shape& s : shapes_) {
        // The default of -1 lets every shape through, alpha 0 included.
        if (int(s.fillAlpha) <= minAlpha) continue;
        out.insert(out.end(), s.pieces.begin(), s.pieces.end());
    }
    return out;
}

void DrawNode::draw(Renderer& renderer, const DrawState& state) {
    if (triangles_.empty()) return;
    // The buffer is a member so that its memory is reused from one draw to the next; triangles_
    // itself stays in node space and untinted.
    scratch_.resize(triangles_.size());
    for (size_t i = 0; i < triangles_.size(); ++i) {
        const Vertex& v = triangles_[i];
        Color4B c = v.color;
        // Multiplied as int before dividing, so 255 with a tint of 128 gives 128 without
        // overflowing a byte.
        c.r = uint8_t(c.r * state.color.r / 255);
        c.g = uint8_t(c.g * state.color.g / 255);
        c.b = uint8_t(c.b * state.color.b / 255);
        c.a = uint8_t(c.a * state.opacity / 255);
        scratch_[i] = {state.world.apply(v.pos), v.uv, c};
    }
    renderer.drawTriangles(nullptr, scratch_.data(), int(scratch_.size()));
}

}  // namespace engine

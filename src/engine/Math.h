// Plain 2-D value types of the engine: 32-bit floats, y grows upward.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// Serves both as a point and as an offset. Equality compares the floats exactly, so results of
// different calculations may differ by rounding; division does not check for a zero divisor.
struct Vec2f {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2f() = default;
    constexpr Vec2f(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2f operator+(Vec2f o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2f operator-(Vec2f o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2f operator-() const { return {-x, -y}; }
    constexpr Vec2f operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2f operator/(float s) const { return {x / s, y / s}; }
    Vec2f& operator+=(Vec2f o) { x += o.x; y += o.y; return *this; }
    Vec2f& operator-=(Vec2f o) { x -= o.x; y -= o.y; return *this; }
    Vec2f& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2f&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2f o) const { return (*this - o).length(); }
    constexpr float dot(Vec2f o) const { return x * o.x + y * o.y; }
};

struct SizeF {
    float width = 0.0f;
    float height = 0.0f;

    constexpr SizeF() = default;
    constexpr SizeF(float w, float h) : width(w), height(h) {}
    constexpr SizeF operator*(float s) const { return {width * s, height * s}; }
    constexpr SizeF operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const SizeF&) const = default;
};

// Rectangles are closed: a shared edge counts as an intersection and a point
// on the edge is contained, so a body resting exactly on a tile touches it.
struct RectF {
    // The corner with the smallest x and y, which is the bottom-left one as y grows upward. This
    // holds for sizes that are not negative; with a negative width getMaxX lies left of getMinX
    // and no point is contained.
    Vec2f origin;
    SizeF size;

    constexpr RectF() = default;
    constexpr RectF(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr RectF(Vec2f o, SizeF s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }

    constexpr bool containsPoint(Vec2f p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates it. Spans 0..10 and 10..20 intersect because 10 <
    // 10 is false; 0..10 and 11..20 do not.
    constexpr bool intersectsRect(const RectF& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() ||
                 getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
    }
    // Smallest rectangle around both: (0, 0, 10, 10) with (20, 5, 10, 10) gives (0, 0, 30, 15). An
    // empty rectangle still counts through its origin, so starting from a default RectF pulls (0,
    // 0) into the result.
    RectF unionWithRect(const RectF& r) const {
        float x0 = std::min(getMinX(), r.getMinX());
        float y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX());
        float y1 = std::max(getMaxY(), r.getMaxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool equals(const RectF& r) const { return *this == r; }
    constexpr bool operator==(const RectF&) const = default;
};

// The default is white, which leaves other colours unchanged when channels are multiplied as
// fractions of 255.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

// Skew-free 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2f apply(Vec2f p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: apply o first, then this.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        // The order matters: a scale by 2 times a move by (3, 0) gives tx = 6, since the move
        // happens first and is then scaled. The swapped product gives tx = 3.
        return {a * o.a + c * o.b, b * o.a + d * o.b,
                a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A zero determinant, as from a zero scale, has no inverse. Identity is returned instead
        // of dividing by zero, so points pass through unconverted.
        if (det == 0.0f) return identity();
        // The 2x2 part is inverted first, then the translation is run through it and negated. For
        // a = 2, d = 4, tx = 6, ty = 8 the result scales by 0.5 and 0.25 and moves by (-3, -2).
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned bounds of a rectangle after the transform.
    RectF applyToRect(const RectF& r) const {
        // All four corners are needed, because after a rotation any of them can be the extreme
        // one. A 10 by 4 rectangle at the origin, turned 90 degrees clockwise, yields (0, -10, 4,
        // 10).
        Vec2f p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                      apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace engine

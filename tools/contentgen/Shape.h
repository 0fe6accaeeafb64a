// Filled regions for the pictures: a signed distance in pixels (negative
// inside) and a box that holds every inside point. Distances give smooth
// edges and outlines of any width without supersampling. Picture space is
// pixels with y growing downward.
#pragma once

#include <functional>
#include <vector>

namespace contentgen {

struct Pt {
    float x = 0, y = 0;
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Pt apply(Pt p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const;   // this after o
    Affine inverse() const;
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(float degClockwiseOnScreen);
};

struct Shape {
    std::function<float(float, float)> dist;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
// Top-left corner, size and corner radius.
Shape rect(float x, float y, float w, float h, float radius = 0);
Shape capsule(Pt a, Pt b, float r);
// A stroke whose radius changes from ra at a to rb at b.
Shape taper(Pt a, Pt b, float ra, float rb);
Shape polygon(std::vector<Pt> pts);
Shape polyline(const std::vector<Pt>& pts, float r);
Shape star(float cx, float cy, float rOuter, float rInner, int points, float rotDeg = 0);
Shape ring(float cx, float cy, float r, float halfWidth);
// An arc stroke with round ends; angles in degrees, 0 = right, growing clockwise on screen.
Shape arc(float cx, float cy, float r, float a0, float a1, float halfWidth);
Shape heart(float cx, float cy, float size);

Shape unite(const Shape& a, const Shape& b);
Shape unite(const std::vector<Shape>& parts);
Shape smoothUnite(const Shape& a, const Shape& b, float k);
Shape intersect(const Shape& a, const Shape& b);
Shape subtract(const Shape& a, const Shape& b);
Shape grow(const Shape& a, float by);
Shape moved(const Shape& a, float dx, float dy);
Shape rotated(const Shape& a, float cx, float cy, float deg);
Shape scaled(const Shape& a, float cx, float cy, float sx, float sy);

// Regular angles.
Pt polar(Pt c, float r, float deg);

}  // namespace contentgen

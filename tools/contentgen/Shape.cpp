/*
 * Describes shapes as distance functions: negative inside, zero on the edge, positive outside,
 * each with a box around the painted area. The primitives make such functions, and the combining
 * and moving calls wrap copies of their inputs' functions, so the inputs need not outlive the
 * result. Every wrapper must also derive a box that still covers its shape. Affine, at the top,
 * holds the matrix arithmetic. Coordinates are those of a canvas, with y growing downward.
 */
#include "Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265358979f;

float len(float x, float y) { return std::sqrt(x * x + y * y); }

float segmentDistance(float px, float py, Pt a, Pt b) {
    float bax = b.x - a.x, bay = b.y - a.y;
    float pax = px - a.x, pay = py - a.y;
    float l2 = bax * bax + bay * bay;
    // h is the place of the nearest point along the segment, from 0 at a to 1 at b. For a = (0,
    // 0), b = (10, 0) and the point (13, 4), it is clamped to 1 and the distance is 5. A segment
    // of no length is measured from a.
    float h = l2 > 0 ? std::clamp((pax * bax + pay * bay) / l2, 0.0f, 1.0f) : 0.0f;
    return len(pax - bax * h, pay - bay * h);
}

Shape boxed(std::function<float(float, float)> f, float x0, float y0, float x1, float y1) {
    return Shape{std::move(f), x0, y0, x1, y1};
}

}  // namespace

// The result applies o first and then this transform, so chains read from right to left.
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A transform squashed flat has no inverse, so a default Affine is returned instead of
    // dividing by nearly zero.
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::rotate(float deg) {
    float r = deg * kPi / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    // y grows downward, so a positive angle turns clockwise on screen.
    return {cs, sn, -sn, cs, 0, 0};
}

// Angle 0 points right and 90 points down, because y grows downward.
Pt polar(Pt c, float r, float deg) {
    float a = deg * kPi / 180.0f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

Shape circle(float cx, float cy, float r) {
    return boxed([=](float x, float y) { return len(x - cx, y - cy) - r; }, cx - r, cy - r, cx + r, cy + r);
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    // The floor keeps the divisions below finite when a radius is zero or negative.
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    return boxed(
        [=](float x, float y) {
            // Close to the true distance near the edge, which is all smoothing needs.
            float px = (x - cx) / rx, py = (y - cy) / ry;
            float k0 = len(px, py);
            float k1 = len(px / rx, py / ry);
            // At the centre both lengths vanish, so the depth is given directly as the smaller
            // radius. Elsewhere k0 is 1 on the edge, which makes the result 0 there; with both
            // radii 10 and a point 20 away, k0 = 2 and k1 = 0.2 give the exact 10.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            return k0 * (k0 - 1.0f) / k1;
        },
        cx - rx, cy - ry, cx + rx, cy + ry);
}

Shape rect(float x, float y, float w, float h, float radius) {
    float cx = x + w / 2, cy = y + h / 2, hw = w / 2, hh = h / 2;
    // A radius above half the shorter side would turn the corners inside out, so it is capped
    // there, where the short ends become half circles.
    radius = std::min({radius, hw, hh});
    return boxed(
        [=](float px, float py) {
            float qx = std::fabs(px - cx) - hw + radius, qy = std::fabs(py - cy) - hh + radius;
            // The first term measures outside points, the second inside ones. For a sharp 20 x 10
            // box, a point 14 right of the centre has qx = 4 and qy = -5 and gives 4; the centre
            // gives -5.
            return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        x, y, x + w, y + h);
}

Shape capsule(Pt a, Pt b, float r) {
    return boxed([=](float x, float y) { return segmentDistance(x, y, a, b) - r; }, std::min(a.x, b.x) - r,
                 std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r);
}

Shape taper(Pt a, Pt b, float ra, float rb) {
    float m = std::max(ra, rb);
    return boxed(
        [=](float x, float y) {
            float bax = b.x - a.x, bay = b.y - a.y;
            float l2 = bax * bax + bay * bay;
            float h = l2 > 0 ? std::clamp(((x - a.x) * bax + (y - a.y) * bay) / l2, 0.0f, 1.0f) : 0.0f;
            // The radius changes evenly along the axis: from 6 to 2, it is 4 halfway. The box uses
            // the larger radius at both ends.
            return len(x - a.x - bax * h, y - a.y - bay * h) - (ra + (rb - ra) * h);
        },
        std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m, std::max(a.y, b.y) + m);
}

// Needs at least one point, since the distance starts from v[0]. The outline closes itself from
// the last point to the first, and either winding works.
Shape polygon(std::vector<Pt> v) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Pt p : v) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return boxed(
        [v](float x, float y) {
            size_t n = v.size();
            float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
            float s = 1.0f;
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
                float wx = x - v[i].x, wy = y - v[i].y;
                float l2 = ex * ex + ey * ey;
                float h = l2 > 0 ? std::clamp((wx * ex + wy * ey) / l2, 0.0f, 1.0f) : 0.0f;
                float bx = wx - ex * h, by = wy - ey * h;
                d = std::min(d, bx * bx + by * by);
                bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
                // The sign flips for each edge crossed on one side of the point, so an odd count
                // means inside. Counting an edge's lower y but not its upper one keeps a shared
                // corner from being counted twice.
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
        },
        x0, y0, x1, y1);
}

// One capsule per pair of neighbours gives round joints and ends. A single point becomes a dot,
// and an empty list gives the empty shape of unite.
Shape polyline(const std::vector<Pt>& pts, float r) {
    std::vector<Shape> parts;
    for (size_t i = 1; i < pts.size(); ++i) parts.push_back(capsule(pts[i - 1], pts[i], r));
    if (parts.empty() && !pts.empty()) parts.push_back(circle(pts[0].x, pts[0].y, r));
    return unite(parts);
}

Shape star(float cx, float cy, float rOuter, float rInner, int points, float rotDeg) {
    std::vector<Pt> v;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? rOuter : rInner;
        // Starts at the top and alternates outer and inner corners. Five points make ten corners,
        // 36 degrees apart.
        v.push_back(polar({cx, cy}, r, rotDeg - 90.0f + 180.0f * float(i) / float(points)));
    }
    return polygon(v);
}

Shape ring(float cx, float cy, float r, float halfWidth) {
    float o = r + halfWidth;
    return boxed([=](float x, float y) { return std::fabs(len(x - cx, y - cy) - r) - halfWidth; }, cx - o,
                 cy - o, cx + o, cy + o);
}

Shape arc(float cx, float cy, float r, float a0, float a1, float halfWidth) {
    std::vector<Pt> pts;
    // About one straight piece per 6 degrees, and at least two: a 90 degree arc gets 15 pieces.
    // The angles may run either way.
    int steps = std::max(2, int(std::fabs(a1 - a0) / 6.0f));
    for (int i = 0; i <= steps; ++i) pts.push_back(polar({cx, cy}, r, a0 + (a1 - a0) * float(i) / float(steps)));
    return polyline(pts, halfWidth);
}

Shape heart(float cx, float cy, float s) {
    // Two lobes and a point, blended so the notch stays soft.
    Shape l = circle(cx - s * 0.26f, cy - s * 0.12f, s * 0.3f);
    Shape r = circle(cx + s * 0.26f, cy - s * 0.12f, s * 0.3f);
    Shape tip = polygon({{cx - s * 0.53f, cy - s * 0.02f}, {cx + s * 0.53f, cy - s * 0.02f}, {cx, cy + s * 0.5f}});
    return smoothUnite(unite(l, r), tip, s * 0.08f);
}

Shape unite(const Shape& a, const Shape& b) {
    auto fa = a.dist, fb = b.dist;
    return boxed([fa, fb](float x, float y) { return std::min(fa(x, y), fb(x, y)); }, std::min(a.x0, b.x0),
                 std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1));
}

Shape unite(const std::vector<Shape>& parts) {
    // No point is near this shape, so it paints nothing. Uniting it with another keeps that
    // shape's distances but stretches the box to the origin.
    if (parts.empty()) return boxed([](float, float) { return 1e9f; }, 0, 0, 0, 0);
    Shape s = parts[0];
    for (size_t i = 1; i < parts.size(); ++i) s = unite(s, parts[i]);
    return s;
}

Shape smoothUnite(const Shape& a, const Shape& b, float k) {
    auto fa = a.dist, fb = b.dist;
    return boxed(
        [fa, fb, k](float x, float y) {
            float d1 = fa(x, y), d2 = fb(x, y);
            // h is 1 where a is nearer by k or more and 0 where b is, so only the band between is
            // blended. Where both distances are equal the result lies k / 4 lower, so k = 8 swells
            // the seam by 2. k must be above zero.
            float h = std::clamp(0.5f + 0.5f * (d2 - d1) / k, 0.0f, 1.0f);
            return d2 + (d1 - d2) * h - k * h * (1.0f - h);
        },
        std::min(a.x0, b.x0) - k, std::min(a.y0, b.y0) - k, std::max(a.x1, b.x1) + k, std::max(a.y1, b.y1) + k);
}

// A point must lie in both shapes, so the larger distance decides and only the overlap of the
// boxes is kept.
Shape intersect(const Shape& a, const Shape& b) {
    auto fa = a.dist, fb = b.dist;
    return boxed([fa, fb](float x, float y) { return std::max(fa(x, y), fb(x, y)); }, std::max(a.x0, b.x0),
                 std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1));
}

// Negating b swaps its inside and outside. Cutting can only remove area, so a's box still covers
// the result.
Shape subtract(const Shape& a, const Shape& b) {
    auto fa = a.dist, fb = b.dist;
    return boxed([fa, fb](float x, float y) { return std::max(fa(x, y), -fb(x, y)); }, a.x0, a.y0, a.x1, a.y1);
}

Shape grow(const Shape& a, float by) {
    auto f = a.dist;
    // A negative amount shrinks the shape, but the box then keeps its size, which is loose but
    // still covers it.
    float m = std::max(by, 0.0f);
    return boxed([f, by](float x, float y) { return f(x, y) - by; }, a.x0 - m, a.y0 - m, a.x1 + m, a.y1 + m);
}

Shape moved(const Shape& a, float dx, float dy) {
    auto f = a.dist;
    return boxed([f, dx, dy](float x, float y) { return f(x - dx, y - dy); }, a.x0 + dx, a.y0 + dy, a.x1 + dx,
                 a.y1 + dy);
}

Shape rotated(const Shape& a, float cx, float cy, float deg) {
    auto f = a.dist;
    float r = deg * kPi / 180.0f, cs = std::cos(r), sn = std::sin(r);
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    // The corners are turned forward to find the new box, while the function below turns each
    // sampled point backward into the unrotated shape. The box encloses the turned box, so it can
    // be larger than the shape needs.
    for (Pt p : {Pt{a.x0, a.y0}, Pt{a.x1, a.y0}, Pt{a.x0, a.y1}, Pt{a.x1, a.y1}}) {
        float dx = p.x - cx, dy = p.y - cy;
        float rx = cx + dx * cs - dy * sn, ry = cy + dx * sn + dy * cs;
        x0 = std::min(x0, rx);
        y0 = std::min(y0, ry);
        x1 = std::max(x1, rx);
        y1 = std::max(y1, ry);
    }
    return boxed(
        [f, cx, cy, cs, sn](float x, float y) {
            float dx = x - cx, dy = y - cy;
            return f(cx + dx * cs + dy * sn, cy - dx * sn + dy * cs);
        },
        x0, y0, x1, y1);
}

Shape scaled(const Shape& a, float cx, float cy, float sx, float sy) {
    auto f = a.dist;
    // Distances are multiplied by the smaller factor so that uneven scaling never overstates them.
    // With sx = 4 and sy = 1, a point 4 to the right of a straight vertical edge reports 1.
    // Neither factor may be zero; a negative one mirrors the shape, which is why the box edges are
    // sorted again.
    float k = std::min(std::fabs(sx), std::fabs(sy));
    float xa = cx + (a.x0 - cx) * sx, xb = cx + (a.x1 - cx) * sx;
    float ya = cy + (a.y0 - cy) * sy, yb = cy + (a.y1 - cy) * sy;
    return boxed([f, cx, cy, sx, sy, k](float x, float y) { return f(cx + (x - cx) / sx, cy + (y - cy) / sy) * k; },
                 std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
}

}  // namespace contentgen

/*
 * Paints distance-based shapes, gradients and transformed pictures into a float RGBA buffer.
 * Colours arrive straight; clear, setPixel and blend multiply them by alpha when storing, and
 * pixel and rgba8 divide it out again when reading. Shapes go from toon to ink to fill, which
 * turns the distance at a pixel centre into coverage, asks the paint for a colour and lets blend
 * lay it over what is there. Canvas copies go through draw instead, which works backwards from
 * target pixels to source positions. The at accessor checks nothing, so callers clip coordinates
 * first.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

const Rgba kInk = {0.165f, 0.11f, 0.2f, 1.0f};

Rgba hex(uint32_t rgb, float a) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, a};
}

// t is not clamped here: values outside 0..1 run past the end colours, which is why the gradients
// clamp it before calling.
Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba lighter(Rgba c, float t) { return mix(c, Rgba{1, 1, 1, c.a}, t); }

// White at t = 1 comes out near (0.40, 0.33, 0.52), because blue keeps the largest share; alpha is
// left as it was.
Rgba darker(Rgba c, float t) {
    // Toward the ink, not grey black, so shade keeps some colour.
    Rgba deep{c.r * 0.35f + kInk.r * 0.3f, c.g * 0.3f + kInk.g * 0.3f, c.b * 0.45f + kInk.b * 0.35f, c.a};
    return mix(c, deep, t);
}

Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Paint solid(Rgba c) {
    return [c](float, float) { return c; };
}

Paint linear(Pt p0, Rgba c0, Pt p1, Rgba c1) {
    // The floor keeps the division finite when both points coincide; t is then 0 and c0 fills
    // everything.
    float dx = p1.x - p0.x, dy = p1.y - p0.y, l2 = std::max(dx * dx + dy * dy, 1e-6f);
    return [=](float x, float y) {
        float t = std::clamp(((x - p0.x) * dx + (y - p0.y) * dy) / l2, 0.0f, 1.0f);
        return mix(c0, c1, t);
    };
}

Paint vertical(float y0, Rgba top, float y1, Rgba bottom) { return linear({0, y0}, top, {0, y1}, bottom); }

Paint radial(Pt c, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) {
        float t = std::clamp(std::sqrt((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)) / std::max(r, 1e-3f), 0.0f, 1.0f);
        return mix(inner, outer, t);
    };
}

// Reads w_ and h_ rather than the arguments, so a negative size gives an empty buffer; this relies
// on both being declared before px_.
Canvas::Canvas(int w, int h) : w_(std::max(w, 0)), h_(std::max(h, 0)), px_(size_t(w_) * size_t(h_) * 4, 0.0f) {}

void Canvas::clear(Rgba c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float* p = at(x, y);
            p[0] = c.r * c.a;
            p[1] = c.g * c.a;
            p[2] = c.b * c.a;
            p[3] = c.a;
        }
}

// Source-over on premultiplied values: opaque white at coverage 0.5 over opaque black gives 0.5 in
// the colours and alpha 1.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0.0f) return;
    float* p = at(x, y);
    float k = 1.0f - a;
    p[0] = c.r * a + p[0] * k;
    p[1] = c.g * a + p[1] * k;
    p[2] = c.b * a + p[2] * k;
    p[3] = a + p[3] * k;
}

void Canvas::fill(const Shape& s, Rgba c) {
    fill(s, solid(c));
}

void Canvas::fill(const Shape& s, const Paint& paint) {
    // The smooth edge reaches half a pixel past the outline, so the box is widened before it is
    // clipped to the canvas; a shape fully outside leaves the loops empty.
    int x0 = std::max(0, int(std::floor(s.x0)) - 2), y0 = std::max(0, int(std::floor(s.y0)) - 2);
    int x1 = std::min(w_ - 1, int(std::ceil(s.x1)) + 2), y1 = std::min(h_ - 1, int(std::ceil(s.y1)) + 2);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float px = float(x) + 0.5f, py = float(y) + 0.5f;
            float d = s.dist(px, py);
            // A pixel centre on the edge (d = 0) is half covered; half a pixel inside is full,
            // half a pixel outside is nothing.
            float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cov > 0.0f) blend(x, y, paint(px, py), cov);
        }
    }
}

void Canvas::ink(const Shape& s, Rgba c, float outline) { ink(s, solid(c), outline); }

void Canvas::ink(const Shape& s, const Paint& p, float outline) {
    // The ink covers the whole grown shape, not just a ring, so a translucent fill lets it show
    // through.
    if (outline > 0) fill(grow(s, outline), kInk);
    fill(s, p);
}

void Canvas::toon(const Shape& s, Rgba c, float outline, float shade) {
    ink(s, c, outline);
    if (shade <= 0) return;
    float bw = s.x1 - s.x0, bh = s.y1 - s.y0;
    // For a 40 x 60 shape at shade 1, k is 6.4, so the copy moves 3.5 left and 6.4 up, leaving a
    // crescent at the lower right.
    float k = shade * 0.16f * std::min(bw, bh);
    // The part the light misses: the shape minus itself moved toward the light.
    fill(subtract(s, moved(s, -k * 0.55f, -k)), withAlpha(darker(c, 0.42f), c.a));
    if (bw > 3.0f * bh || bh > 3.0f * bw) return;   // a glint reads badly on long thin parts
    Shape glint = ellipse(s.x0 + bw * 0.33f, s.y0 + bh * 0.27f, bw * 0.17f, bh * 0.1f);
    fill(intersect(grow(s, -1.5f), rotated(glint, s.x0 + bw * 0.33f, s.y0 + bh * 0.27f, -25.0f)),
         Rgba{1, 1, 1, 0.42f * shade * c.a});
}

void Canvas::fillMask(const Canvas& mask, float ox, float oy, const Paint& paint) {
    // Whole-pixel offsets let the mask be read without resampling. The paint gets target
    // coordinates, so a gradient is placed on this canvas, not on the mask.
    int ix = int(std::lround(ox)), iy = int(std::lround(oy));
    for (int y = 0; y < mask.h_; ++y) {
        int ty = y + iy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < mask.w_; ++x) {
            int tx = x + ix;
            if (tx < 0 || tx >= w_) continue;
            float a = mask.at(x, y)[3];
            if (a > 0) blend(tx, ty, paint(float(tx) + 0.5f, float(ty) + 0.5f), a);
        }
    }
}

Rgba Canvas::sample(float x, float y) const {
    // Bilinear over premultiplied pixels; outside is transparent.
    float fx = x - 0.5f, fy = y - 0.5f;
    // floor, not a plain cast, so positions just left of or above the picture give -1 and fade in.
    // x = 3.5 reads pixel 3 alone, x = 3.0 reads pixels 2 and 3 equally.
    int xa = int(std::floor(fx)), ya = int(std::floor(fy));
    float tx = fx - float(xa), ty = fy - float(ya);
    Rgba out;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            int sx = xa + i, sy = ya + j;
            if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
            float wgt = (i ? tx : 1 - tx) * (j ? ty : 1 - ty);
            const float* p = at(sx, sy);
            out.r += p[0] * wgt;
            out.g += p[1] * wgt;
            out.b += p[2] * wgt;
            out.a += p[3] * wgt;
        }
    }
    return out;
}

void Canvas::draw(const Canvas& src, const Affine& m, float opacity) {
    if (src.empty()) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Pt p : {Pt{0, 0}, Pt{float(src.w_), 0}, Pt{0, float(src.h_)}, Pt{float(src.w_), float(src.h_)}}) {
        Pt q = m.apply(p);
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    // Working back from target pixels leaves no holes when the source is enlarged.
    Affine inv = m.inverse();
    int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            Pt s = inv.apply({float(x) + 0.5f, float(y) + 0.5f});
            Rgba c = src.sample(s.x, s.y);
            float a = c.a * opacity;
            if (a <= 0.0f) continue;
            float* p = at(x, y);
            float k = 1.0f - a;
            // Sampled colours already carry their alpha, so they are scaled by opacity alone;
            // blend would multiply alpha in twice.
            p[0] = c.r * opacity + p[0] * k;
            p[1] = c.g * opacity + p[1] * k;
            p[2] = c.b * opacity + p[2] * k;
            p[3] = a + p[3] * k;
        }
    }
}

void Canvas::draw(const Canvas& src, float x, float y, float opacity) { draw(src, Affine::translate(x, y), opacity); }

void Canvas::drawScaled(const Canvas& src, float x, float y, float scale, float opacity) {
    // Halve first when shrinking a lot, so thin lines survive.
    if (scale < 0.6f && src.w_ > 1 && src.h_ > 1) {
        Canvas half((src.w_ + 1) / 2, (src.h_ + 1) / 2);
        for (int j = 0; j < half.h_; ++j)
            for (int i = 0; i < half.w_; ++i) {
                float acc[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        int sx = std::min(src.w_ - 1, i * 2 + dx), sy = std::min(src.h_ - 1, j * 2 + dy);
                        const float* p = src.at(sx, sy);
                        for (int k = 0; k < 4; ++k) acc[k] += p[k] * 0.25f;
                    }
                float* q = half.at(i, j);
                for (int k = 0; k < 4; ++k) q[k] = acc[k];
            }
        // Odd widths round up, so the factor is not always 2: 5 px becomes 3, and scale 0.5
        // becomes 0.833, which still ends 2.5 px wide.
        drawScaled(half, x, y, scale * 2.0f * float(src.w_) / float(half.w_ * 2), opacity);
        return;
    }
    draw(src, Affine::translate(x, y) * Affine::scale(scale, scale), opacity);
}

void Canvas::multiplyAlpha(float a) {
    for (float& v : px_) v *= a;
}

Canvas Canvas::dilated(float r) const {
    int ri = int(std::ceil(r));
    // Grows by ri on each side, so the result must be drawn at minus ceil(r) to line up with this
    // canvas.
    Canvas out(w_ + 2 * ri, h_ + 2 * ri);
    for (int y = 0; y < out.h_; ++y) {
        for (int x = 0; x < out.w_; ++x) {
            float best = 0.0f;
            for (int dy = -ri; dy <= ri && best < 1.0f; ++dy) {
                int sy = y - ri + dy;
                if (sy < 0 || sy >= h_) continue;
                for (int dx = -ri; dx <= ri; ++dx) {
                    int sx = x - ri + dx;
                    if (sx < 0 || sx >= w_) continue;
                    float d = std::sqrt(float(dx * dx + dy * dy));
                    float edge = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                    best = std::max(best, at(sx, sy)[3] * edge);
                }
            }
            float* p = out.at(x, y);
            p[0] = p[1] = p[2] = p[3] = best;
        }
    }
    return out;
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            if (sx < 0 || sy < 0 || sx >= w_ || sy >= h_) continue;
            const float* p = at(sx, sy);
            float* q = out.at(i, j);
            for (int k = 0; k < 4; ++k) q[k] = p[k];
        }
    return out;
}

bool Canvas::opaqueBounds(int& bx, int& by, int& bw, int& bh, float threshold) const {
    // An inside-out box: x1 stays -1 when nothing passes the threshold, and the outputs are then
    // left untouched.
    int x0 = w_, y0 = h_, x1 = -1, y1 = -1;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (at(x, y)[3] > threshold) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return false;
    bx = x0;
    by = y0;
    bw = x1 - x0 + 1;
    bh = y1 - y0 + 1;
    return true;
}

Rgba Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    const float* p = at(x, y);
    if (p[3] <= 0.0f) return {};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::setPixel(int x, int y, Rgba c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    float* p = at(x, y);
    p[0] = c.r * c.a;
    p[1] = c.g * c.a;
    p[2] = c.b * c.a;
    p[3] = c.a;
}

std::vector<uint8_t> Canvas::rgba8() const {
    std::vector<uint8_t> out(size_t(w_) * size_t(h_) * 4);
    for (size_t i = 0; i < out.size(); i += 4) {
        float a = std::clamp(px_[i + 3], 0.0f, 1.0f);
        uint8_t a8 = uint8_t(std::lround(a * 255.0f));
        out[i + 3] = a8;
        // An alpha that rounds to 0 is written as plain transparent black, which also avoids
        // dividing by zero.
        if (a8 == 0) {
            out[i] = out[i + 1] = out[i + 2] = 0;
            continue;
        }
        for (int k = 0; k < 3; ++k)
            out[i + size_t(k)] = uint8_t(std::lround(std::clamp(px_[i + size_t(k)] / a, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

}  // namespace contentgen

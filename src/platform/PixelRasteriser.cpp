#include "platform/PixelRasteriser.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Corners snap to 1/16 pixel, so the edge tests are exact integers: two
// triangles sharing an edge see the very same edge, with opposite signs.
constexpr int kSubBits = 4;
constexpr int kSub = 1 << kSubBits;
// Past this many pixels off the frame a corner is not worth drawing (and its
// products could outgrow the integers); the renderer clips long before.
constexpr float kLimit = 1 << 20;

inline unsigned div255(unsigned x) { return x / 255; }

// SDL's straight-alpha blend of a colour whose channels are already
// multiplied by its alpha (sr, sg, sb), with SDL's rounding.
inline void blendPremultiplied(uint8_t* d, unsigned sr, unsigned sg, unsigned sb, unsigned sa) {
    const unsigned inv = 255 - sa;
    d[0] = uint8_t(sr + div255(inv * d[0]));
    d[1] = uint8_t(sg + div255(inv * d[1]));
    d[2] = uint8_t(sb + div255(inv * d[2]));
    d[3] = uint8_t(sa + div255(inv * d[3]));
}

struct Edge {
    int64_t stepX, stepY;   // change of the edge value one pixel right, one pixel down
    int64_t bias;           // 0 on a top or left edge (a centre on it is inside), else -1
};

// The edge a -> b of a triangle whose inside has positive values.
Edge edgeOf(int64_t ax, int64_t ay, int64_t bx, int64_t by) {
    const int64_t dx = bx - ax, dy = by - ay;
    const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    return {-dy * kSub, dx * kSub, topLeft ? 0 : -1};
}

// Texel coordinates in 16.16 fixed point, bounded so that stepping across
// any triangle stays far inside 64 bits (a sliver can have huge gradients).
constexpr float kMaxStart = 1e9f, kMaxGradient = 1e6f;
int64_t toFixed(float texels, float bound) {
    if (!(std::fabs(texels) <= bound)) texels = std::isnan(texels) ? 0.0f : std::copysign(bound, texels);
    return std::llround(double(texels) * 65536.0);
}

int64_t floorDiv(int64_t a, int64_t b) {   // b > 0
    const int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

int64_t edgeValue(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

void PixelRasteriser::drawTriangle(const PixelRows& target, const TexelRows* texture, const engine::DeviceVertex v[3]) {
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(v[k].x) < kLimit && std::fabs(v[k].y) < kLimit)) return;
    int64_t x[3], y[3];
    for (int k = 0; k < 3; ++k) {
        x[k] = std::lround(v[k].x * kSub);
        y[k] = std::lround(v[k].y * kSub);
    }
    int i0 = 0, i1 = 1, i2 = 2;
    const int64_t area = edgeValue(x[0], y[0], x[1], y[1], x[2], y[2]);
    if (area == 0) return;
    if (area < 0) std::swap(i1, i2);

    // Pixels whose centre can be inside, clipped to the target.
    const int64_t minX = std::min({x[0], x[1], x[2]}), maxX = std::max({x[0], x[1], x[2]});
    const int64_t minY = std::min({y[0], y[1], y[2]}), maxY = std::max({y[0], y[1], y[2]});
    const int px0 = int(std::max<int64_t>(0, (minX - kSub / 2 + kSub - 1) >> kSubBits));
    const int px1 = int(std::min<int64_t>(target.width - 1, (maxX - kSub / 2) >> kSubBits));
    const int py0 = int(std::max<int64_t>(0, (minY - kSub / 2 + kSub - 1) >> kSubBits));
    const int py1 = int(std::min<int64_t>(target.height - 1, (maxY - kSub / 2) >> kSubBits));
    if (px0 > px1 || py0 > py1) return;

    const int a[3] = {i0, i1, i2}, b[3] = {i1, i2, i0};
    Edge e[3];
    int64_t rowValue[3];
    const int64_t cx = int64_t(px0) * kSub + kSub / 2, cy = int64_t(py0) * kSub + kSub / 2;
    for (int k = 0; k < 3; ++k) {
        e[k] = edgeOf(x[a[k]], y[a[k]], x[b[k]], y[b[k]]);
        rowValue[k] = edgeValue(x[a[k]], y[a[k]], x[b[k]], y[b[k]], cx, cy) + e[k].bias;
    }

    const engine::Color4B c = v[0].color;
    // Texture coordinates in 16.16 texels, affine over the triangle.
    int64_t s0 = 0, t0 = 0, dsdx = 0, dsdy = 0, dtdx = 0, dtdy = 0;
    if (texture) {
        const float fx0 = float(x[0]) / kSub, fy0 = float(y[0]) / kSub;
        const float ex1 = float(x[1]) / kSub - fx0, ey1 = float(y[1]) / kSub - fy0;
        const float ex2 = float(x[2]) / kSub - fx0, ey2 = float(y[2]) / kSub - fy0;
        const float det = ex1 * ey2 - ex2 * ey1;
        const float tw = float(texture->width), th = float(texture->height);
        const float su0 = v[0].u * tw, su1 = v[1].u * tw - su0, su2 = v[2].u * tw - su0;
        const float tv0 = v[0].v * th, tv1 = v[1].v * th - tv0, tv2 = v[2].v * th - tv0;
        const float gsx = (su1 * ey2 - su2 * ey1) / det, gsy = (su2 * ex1 - su1 * ex2) / det;
        const float gtx = (tv1 * ey2 - tv2 * ey1) / det, gty = (tv2 * ex1 - tv1 * ex2) / det;
        const float ox = float(px0) + 0.5f - fx0, oy = float(py0) + 0.5f - fy0;
        s0 = toFixed(su0 + gsx * ox + gsy * oy, kMaxStart);
        t0 = toFixed(tv0 + gtx * ox + gty * oy, kMaxStart);
        dsdx = toFixed(gsx, kMaxGradient);
        dsdy = toFixed(gsy, kMaxGradient);
        dtdx = toFixed(gtx, kMaxGradient);
        dtdy = toFixed(gty, kMaxGradient);
    }
    const int maxS = texture ? texture->width - 1 : 0, maxT = texture ? texture->height - 1 : 0;
    const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    // An untextured colour, premultiplied once.
    const unsigned fr = div255(unsigned(c.r) * c.a), fg = div255(unsigned(c.g) * c.a), fb = div255(unsigned(c.b) * c.a);

    for (int py = py0; py <= py1; ++py) {
        // The row's span: the pixels i from px0 where every edge value w + i * stepX >= 0.
        int64_t first = 0, last = px1 - px0;
        for (int k = 0; k < 3; ++k) {
            const int64_t w = rowValue[k], sx = e[k].stepX;
            if (sx > 0) first = std::max(first, -floorDiv(w, sx));
            else if (sx < 0) last = std::min(last, floorDiv(w, -sx));
            else if (w < 0) last = -1;
        }
        for (int k = 0; k < 3; ++k) rowValue[k] += e[k].stepY;
        const int64_t rowS = s0, rowT = t0;
        s0 += dsdy;
        t0 += dtdy;
        if (first > last) continue;
        int64_t s = rowS + dsdx * first, t = rowT + dtdx * first;
        uint8_t* d = target.pixels + size_t(py) * size_t(target.pitch) + size_t(px0 + first) * 4;
        for (int64_t i = first; i <= last; ++i, d += 4, s += dsdx, t += dtdx) {
            if (!texture) {
                if (c.a == 255) {
                    d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;
                } else if (c.a != 0) {
                    blendPremultiplied(d, fr, fg, fb, c.a);
                }
                continue;
            }
            const int64_t si = std::clamp<int64_t>(s >> 16, 0, maxS), ti = std::clamp<int64_t>(t >> 16, 0, maxT);
            const uint8_t* texel = texture->pixels + size_t(ti) * size_t(texture->pitch) + size_t(si) * 4;
            unsigned sr = texel[0], sg = texel[1], sb = texel[2], sa = texel[3];
            if (!white) {
                sr = div255(sr * c.r);
                sg = div255(sg * c.g);
                sb = div255(sb * c.b);
                sa = div255(sa * c.a);
            }
            if (sa == 0) continue;
            if (sa == 255) {
                d[0] = uint8_t(sr), d[1] = uint8_t(sg), d[2] = uint8_t(sb), d[3] = 255;
                continue;
            }
            blendPremultiplied(d, div255(sr * sa), div255(sg * sa), div255(sb * sa), sa);
        }
    }
}

void PixelRasteriser::blendRect(const PixelRows& target, int x0, int y0, int x1, int y1, engine::Color4B color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, target.width);
    y1 = std::min(y1, target.height);
    if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
    const unsigned a = color.a;
    const uint16_t inv = uint16_t(255 - a);
    // The premultiplied colour, then SDL's blend of each byte: add + inv * d / 255.
    // One byte stream in 16-bit arithmetic, so the compiler can do many at once.
    // Four pixels a step (sixteen bytes: what one vector register holds).
    constexpr size_t kStep = 16;
    uint16_t add[kStep];
    for (size_t k = 0; k < kStep; k += 4) {
        add[k] = uint16_t(div255(unsigned(color.r) * a));
        add[k + 1] = uint16_t(div255(unsigned(color.g) * a));
        add[k + 2] = uint16_t(div255(unsigned(color.b) * a));
        add[k + 3] = uint16_t(a);
    }
    // m / 255, exact for every product of two bytes.
    auto blendByte = [inv](uint8_t& byte, uint16_t plus) {
        const uint16_t m = uint16_t(inv * byte);
        byte = uint8_t(plus + uint16_t((m + 1 + (m >> 8)) >> 8));
    };
    const size_t bytes = size_t(x1 - x0) * 4;
    for (int y = y0; y < y1; ++y) {
        uint8_t* d = target.pixels + size_t(y) * size_t(target.pitch) + size_t(x0) * 4;
        size_t i = 0;
        for (; i + kStep <= bytes; i += kStep)
            for (size_t k = 0; k < kStep; ++k) blendByte(d[i + k], add[k]);
        for (; i < bytes; ++i) blendByte(d[i], add[i % 4]);
    }
}

}  // namespace platform

#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

// A vertex while it is being clipped: floats throughout, so that cutting a
// triangle several times does not accumulate colour rounding.
struct ClipVertex {
    float x, y, u, v, r, g, b, a;
};

// A list of convex polygons stored flat: vertices of polygon i are
// verts[start[i] .. start[i+1]).
struct PolyList {
    std::vector<ClipVertex> verts;
    std::vector<int> start{0};
    void clear() { verts.clear(); start.assign(1, 0); }
    int count() const { return int(start.size()) - 1; }
    void close() { start.push_back(int(verts.size())); }
    void drop() { verts.resize(size_t(start.back())); }
};

struct Edge {
    Vec2f p, q;
    // Positive on the inside (the polygon is stored counter-clockwise).
    float side(float x, float y) const { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); }
};

ClipVertex lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
            a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// One Sutherland–Hodgman step: appends to out the part of the polygon
// in[0..n) where sign * edge.side >= 0.
void clipHalfPlane(const ClipVertex* in, int n, const Edge& e, float sign, std::vector<ClipVertex>& out) {
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        float fa = sign * e.side(a.x, a.y);
        float fb = sign * e.side(b.x, b.y);
        if (fa >= 0.0f) out.push_back(a);
        if ((fa >= 0.0f) != (fb >= 0.0f)) {
            // The same crossing whichever way the edge runs, so the triangle on
            // the other side of a shared edge gets the very same point.
            bool swap = b.x < a.x || (b.x == a.x && b.y < a.y);
            out.push_back(swap ? lerp(b, a, fb / (fb - fa)) : lerp(a, b, fa / (fa - fb)));
        }
    }
}

float polygonArea2(const ClipVertex* v, int n) {
    float s = 0.0f;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = v[i];
        const ClipVertex& b = v[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

uint8_t toByte(float c) {
    if (c <= 0.0f) return 0;
    if (c >= 255.0f) return 255;
    return uint8_t(c + 0.5f);
}

DeviceVertex toDevice(const ClipVertex& c) {
    return {c.x, c.y, c.u, c.v, Color4B{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}};
}

// Pieces of one triangle may meet at T-junctions: a corner of one piece lying
// on the middle of another's edge. Rasterisers that snap corners to pixels
// leave cracks there, so every such corner is added to the edge it lies on.
void weldTJunctions(const PolyList& in, PolyList& out) {
    constexpr float kOnEdge = 0.01f;   // pixels
    out.clear();
    struct Hit {
        float t;
        int index;
    };
    std::vector<Hit> hits;
    for (int pi = 0; pi < in.count(); ++pi) {
        const int s = in.start[size_t(pi)], n = in.start[size_t(pi) + 1] - s;
        for (int k = 0; k < n; ++k) {
            const ClipVertex& a = in.verts[size_t(s + k)];
            const ClipVertex& b = in.verts[size_t(s + (k + 1) % n)];
            out.verts.push_back(a);
            const float ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
            if (len2 < 1e-6f) continue;
            const float len = std::sqrt(len2);
            hits.clear();
            for (int vi = 0; vi < int(in.verts.size()); ++vi) {
                if (vi >= s && vi < s + n) continue;
                const ClipVertex& v = in.verts[size_t(vi)];
                float t = ((v.x - a.x) * ex + (v.y - a.y) * ey) / len2;
                if (t * len <= kOnEdge || (1.0f - t) * len <= kOnEdge) continue;
                if (std::fabs((v.y - a.y) * ex - (v.x - a.x) * ey) / len > kOnEdge) continue;
                hits.push_back({t, vi});
            }
            std::sort(hits.begin(), hits.end(), [](const Hit& l, const Hit& r) { return l.t < r.t; });
            float lastT = -1.0f;
            for (const Hit& h : hits) {
                if ((h.t - lastT) * len <= kOnEdge) continue;   // the same corner from two pieces
                lastT = h.t;
                ClipVertex w = lerp(a, b, h.t);
                w.x = in.verts[size_t(h.index)].x;
                w.y = in.verts[size_t(h.index)].y;
                out.verts.push_back(w);
            }
        }
        out.close();
    }
}

// Triangles of a convex polygon whose edges may hold extra corners in a
// straight line. A plain fan would bridge those corners with one long edge and
// bring the crack back, so the fan starts from the average of the corners,
// strictly inside: every boundary segment becomes the edge of a triangle.
// Texture coordinates and colours are affine over the polygon, so the average
// carries the right values.
void fanFromCentre(const ClipVertex* v, int n, std::vector<DeviceVertex>& out) {
    ClipVertex c{0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        c.x += v[i].x; c.y += v[i].y; c.u += v[i].u; c.v += v[i].v;
        c.r += v[i].r; c.g += v[i].g; c.b += v[i].b; c.a += v[i].a;
    }
    const float k = 1.0f / float(n);
    c = {c.x * k, c.y * k, c.u * k, c.v * k, c.r * k, c.g * k, c.b * k, c.a * k};
    const DeviceVertex centre = toDevice(c);
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = v[i];
        const ClipVertex& q = v[(i + 1) % n];
        if ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < 1e-8f) continue;
        out.push_back(centre);
        out.push_back(toDevice(p));
        out.push_back(toDevice(q));
    }
}

// Triangles this far outside the frame are cut to it, so a rasteriser never
// sees huge coordinates; anything closer is left to the device.
constexpr float kGuardBand = 2048.0f;

// Work buffers shared by every renderer of the thread: clipping allocates
// nothing once they have grown.
thread_local PolyList tlPolysA, tlPolysB;
thread_local std::vector<ClipVertex> tlTemp;

}  // namespace

Renderer::Renderer(RenderDevice* device) : device_(device) {}

Renderer::~Renderer() {
    for (auto& t : uploaded_) {
        if (t->device == device_ && t->deviceHandle != 0) device_->destroyTexture(t->deviceHandle);
        if (t->device == device_) {
            t->deviceHandle = 0;
            t->device = nullptr;
        }
    }
}

void Renderer::releaseUnusedTextures() {
    size_t kept = 0;
    for (size_t i = 0; i < uploaded_.size(); ++i) {
        Texture2D* t = uploaded_[i].get();
        if (t->getReferenceCount() > 1) {
            if (kept != i) uploaded_[kept] = std::move(uploaded_[i]);
            ++kept;
            continue;
        }
        if (t->device == device_ && t->deviceHandle != 0) device_->destroyTexture(t->deviceHandle);
        if (t->device == device_) {
            t->deviceHandle = 0;
            t->device = nullptr;
        }
        uploaded_[i].reset();
    }
    uploaded_.resize(kept);
}

void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int count) {
    if (!vertices || count < 3) return;
    count -= count % 3;
    const float w = float(device_->pixelWidth());
    const float h = float(device_->pixelHeight());

    scratch_.clear();
    PolyList& polys = tlPolysA;
    PolyList& next = tlPolysB;
    std::vector<ClipVertex>& temp = tlTemp;

    for (int i = 0; i < count; i += 3) {
        ClipVertex tri[3];
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        for (int k = 0; k < 3; ++k) {
            const Vertex& src = vertices[i + k];
            Vec2f p = view_.apply(src.pos);
            tri[k] = {p.x, p.y, src.uv.x, src.uv.y, float(src.color.r), float(src.color.g),
                      float(src.color.b), float(src.color.a)};
            if (k == 0) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
            } else {
                x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
            }
        }
        // Entirely off the frame (or not a number): nothing to draw.
        if (!(x1 >= 0.0f && y1 >= 0.0f && x0 <= w && y0 <= h)) continue;
        bool nearFrame = x0 >= -kGuardBand && y0 >= -kGuardBand && x1 <= w + kGuardBand && y1 <= h + kGuardBand;
        if (clips_.empty() && nearFrame) {
            for (auto& v : tri) scratch_.push_back(toDevice(v));
            continue;
        }

        polys.clear();
        polys.verts.assign(tri, tri + 3);
        polys.close();
        if (!nearFrame) {
            // Corners in the order that makes side() positive inside.
            const Edge frame[4] = {{{0, 0}, {w, 0}}, {{w, 0}, {w, h}}, {{w, h}, {0, h}}, {{0, h}, {0, 0}}};
            for (const Edge& e : frame) {
                temp.clear();
                clipHalfPlane(polys.verts.data(), int(polys.verts.size()), e, 1.0f, temp);
                polys.verts.swap(temp);
                if (polys.verts.size() < 3) break;
            }
            if (polys.verts.size() < 3) continue;
            polys.start.back() = int(polys.verts.size());
        }

        for (const Clip& clip : clips_) {
            next.clear();
            const int edges = int(clip.polygon.size());
            for (int pi = 0; pi < polys.count(); ++pi) {
                const ClipVertex* pv = polys.verts.data() + polys.start[size_t(pi)];
                const int pn = polys.start[size_t(pi) + 1] - polys.start[size_t(pi)];
                if (edges < 3) {
                    // A degenerate clip covers nothing: inside is empty, outside is everything.
                    if (clip.inverted) {
                        next.verts.insert(next.verts.end(), pv, pv + pn);
                        next.close();
                    }
                    continue;
                }
                // The remaining part inside every edge so far, in temp.
                temp.assign(pv, pv + pn);
                for (int e = 0; e < edges && temp.size() >= 3; ++e) {
                    Edge edge{clip.polygon[size_t(e)], clip.polygon[size_t((e + 1) % edges)]};
                    if (clip.inverted) {
                        // The piece beyond this edge is outside the polygon.
                        clipHalfPlane(temp.data(), int(temp.size()), edge, -1.0f, next.verts);
                        if (next.verts.size() - size_t(next.start.back()) >= 3) next.close();
                        else next.drop();
                    }
                    size_t keep = next.verts.size();
                    clipHalfPlane(temp.data(), int(temp.size()), edge, 1.0f, next.verts);
                    temp.assign(next.verts.begin() + long(keep), next.verts.end());
                    next.verts.resize(keep);
                }
                if (!clip.inverted && temp.size() >= 3) {
                    next.verts.insert(next.verts.end(), temp.begin(), temp.end());
                    next.close();
                }
            }
            std::swap(polys.verts, next.verts);
            std::swap(polys.start, next.start);
            if (polys.count() == 0) break;
        }

        if (polys.count() > 1) {
            weldTJunctions(polys, next);
            std::swap(polys.verts, next.verts);
            std::swap(polys.start, next.start);
        }
        const bool welded = polys.count() > 1;
        for (int pi = 0; pi < polys.count(); ++pi) {
            const ClipVertex* pv = polys.verts.data() + polys.start[size_t(pi)];
            const int pn = polys.start[size_t(pi) + 1] - polys.start[size_t(pi)];
            if (pn < 3 || std::fabs(polygonArea2(pv, pn)) < 1e-4f) continue;
            if (welded) {
                fanFromCentre(pv, pn, scratch_);
                continue;
            }
            for (int k = 1; k + 1 < pn; ++k) {
                scratch_.push_back(toDevice(pv[0]));
                scratch_.push_back(toDevice(pv[k]));
                scratch_.push_back(toDevice(pv[k + 1]));
            }
        }
    }
    if (!scratch_.empty()) emit(texture, scratch_);
}

void Renderer::drawQuad(Texture2D* texture, const Vec2f corners[4], const Vec2f uvs[4], Color4B color) {
    const Vertex v[6] = {{corners[0], uvs[0], color}, {corners[1], uvs[1], color}, {corners[2], uvs[2], color},
                         {corners[0], uvs[0], color}, {corners[2], uvs[2], color}, {corners[3], uvs[3], color}};
    drawTriangles(texture, v, 6);
}

void Renderer::drawPolygon(const std::vector<Vec2f>& points, Color4B color) {
    if (points.size() < 3) return;
    thread_local std::vector<Vertex> v;
    v.clear();
    for (size_t k = 1; k + 1 < points.size(); ++k) {
        v.push_back({points[0], {}, color});
        v.push_back({points[k], {}, color});
        v.push_back({points[k + 1], {}, color});
    }
    drawTriangles(nullptr, v.data(), int(v.size()));
}

void Renderer::pushClip(const std::vector<Vec2f>& convexPolygon, bool inverted) {
    Clip clip;
    clip.inverted = inverted;
    for (const Vec2f& p : convexPolygon) {
        Vec2f q = view_.apply(p);
        if (clip.polygon.empty() || !(clip.polygon.back() == q)) clip.polygon.push_back(q);
    }
    while (clip.polygon.size() > 1 && clip.polygon.front() == clip.polygon.back()) clip.polygon.pop_back();
    float area2 = 0.0f;
    for (size_t i = 0; i < clip.polygon.size(); ++i) {
        const Vec2f& a = clip.polygon[i];
        const Vec2f& b = clip.polygon[(i + 1) % clip.polygon.size()];
        area2 += a.x * b.y - b.x * a.y;
    }
    if (std::fabs(area2) < 1e-6f) clip.polygon.clear();   // covers nothing
    else if (area2 < 0.0f) std::reverse(clip.polygon.begin(), clip.polygon.end());
    clips_.push_back(std::move(clip));
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void Renderer::emit(Texture2D* texture, std::vector<DeviceVertex>& pixelTriangles) {
    uintptr_t handle = 0;
    if (texture) {
        if (texture->device != device_ || texture->deviceHandle == 0) {
            const int tw = texture->getPixelsWide(), th = texture->getPixelsHigh();
            const auto& px = texture->getPixels();
            if (tw <= 0 || th <= 0 || px.size() < size_t(tw) * size_t(th) * 4) {
                logMessage(LogLevel::Warning, "Renderer: texture %s has no usable pixels", texture->getPath().c_str());
                return;
            }
            handle = device_->createTexture(tw, th, px.data());
            if (handle == 0) {
                logMessage(LogLevel::Error, "Renderer: the device refused texture %s (%dx%d)",
                           texture->getPath().c_str(), tw, th);
                return;
            }
            texture->deviceHandle = handle;
            texture->device = device_;
            texture->releasePixelsIfReloadable();
            uploaded_.emplace_back(texture);
        }
        handle = texture->deviceHandle;
    }
    device_->drawTriangles(handle, pixelTriangles.data(), int(pixelTriangles.size()));
    triangles_ += int(pixelTriangles.size()) / 3;
}

}  // namespace engine

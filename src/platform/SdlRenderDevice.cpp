/*
 * Draws triangle lists through an SDL renderer, picking for each piece the cheapest route that
 * fits: a rectangle fill, a plain copy, a geometry batch, or direct writes into the target's
 * memory. Textures sit in a map under integer handles, and callers pass those handles back to
 * draw. A frame runs beginFrame, then drawTriangles calls, then endFrame; the clear is only noted
 * at the start and settled before the first pixels that may need it. Vertices gathered in
 * vertices_ must be flushed before another route draws, or the painting order would change.
 */
#include "platform/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace platform {

namespace {

// Exact comparison on purpose: two corners at one place with different texture coordinates or
// colours are not a shared corner.
bool sameVertex(const engine::DeviceVertex& a, const engine::DeviceVertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

// The position comes separately so that snapped edges can replace the vertex's own, while its
// colour and texture coordinates stay.
SDL_Vertex toSdl(const engine::DeviceVertex& v, float x, float y) {
    return SDL_Vertex{SDL_FPoint{x, y}, SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, SDL_FPoint{v.u, v.v}};
}

SDL_Vertex toSdl(const engine::DeviceVertex& v) { return toSdl(v, v.x, v.y); }

// Corners of an upright rectangle in one colour whose texture coordinates are
// laid out as a rectangle too: both ways of splitting it draw the same picture.
struct Upright {
    // These point into the caller's vertex array, so they hold only while that array does.
    const engine::DeviceVertex *tl, *tr, *bl, *br;
    float x0, y0, x1, y1;   // edges snapped to whole pixels
    bool textureUpright;     // not turned a quarter in the texture (mirrored is fine)
};

// u and w are opposite corners, x and y the shared diagonal.
bool findUpright(const engine::DeviceVertex& u, const engine::DeviceVertex& x, const engine::DeviceVertex& w,
                 const engine::DeviceVertex& y, Upright& r) {
    // With differing corner colours the picture would depend on which diagonal splits the
    // rectangle.
    if (!(u.color == x.color && u.color == w.color && u.color == y.color)) return false;
    // In a parallelogram both diagonals have the same middle, so opposite corners have equal sums:
    // u of 0 and 1 on one diagonal matches 1 and 0 on the other.
    if (std::fabs(u.u + w.u - x.u - y.u) > 1e-6f || std::fabs(u.v + w.v - x.v - y.v) > 1e-6f) return false;
    const float x0 = std::min({u.x, x.x, w.x, y.x}), x1 = std::max({u.x, x.x, w.x, y.x});
    const float y0 = std::min({u.y, x.y, w.y, y.y}), y1 = std::max({u.y, x.y, w.y, y.y});
    if (!(x0 < x1 && y0 < y1)) return false;
    r.tl = r.tr = r.bl = r.br = nullptr;
    // Each corner must lie exactly on one vertical and one horizontal edge of the bounding box, so
    // a turned rectangle is refused here.
    for (const engine::DeviceVertex* v : {&u, &x, &w, &y}) {
        const bool left = v->x == x0, right = v->x == x1, top = v->y == y0, bottom = v->y == y1;
        if (!(left || right) || !(top || bottom)) return false;
        (top ? (left ? r.tl : r.tr) : (left ? r.bl : r.br)) = v;
    }
    // Two vertices in the same corner overwrite one slot and leave another null.
    if (!r.tl || !r.tr || !r.bl || !r.br) return false;
    r.textureUpright = r.tl->v == r.tr->v && r.bl->v == r.br->v && r.tl->u == r.bl->u && r.tr->u == r.br->u;
    // Whole-pixel edges, rounded the same way on both sides of a shared edge,
    // so neighbouring tiles neither overlap nor leave a crack.
    r.x0 = std::round(x0);
    // Edges at 10.4 and 20.6 become 10 and 21. A thin rectangle can collapse, as 10.1 and 10.4
    // both become 10; the caller skips those.
    r.x1 = std::round(x1);
    r.y0 = std::round(y0);
    r.y1 = std::round(y1);
    return true;
}

// A picture drawn white, upright, unmirrored and at its own size, which can
// be copied as it is.
constexpr float kPlainCopyMinArea = 128 * 128;

// Expects a rectangle whose textureUpright is true. src and dst mean something only when this
// returns true. A picture of 128 by 128 just reaches the area limit of 16384; one of 127 by 129,
// at 16383, does not.
bool fitsPlainCopyRect(int w, int h, const Upright& r, SDL_Rect& src, SDL_Rect& dst) {
    const engine::Color4B c = r.tl->color;
    if (!(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255)) return false;
    // A mirrored picture has falling coordinates, and a plain copy does not flip.
    if (!(r.tl->u < r.tr->u && r.tl->v < r.bl->v)) return false;
    // Texels covered against pixels covered: u from 0.25 to 0.75 in a sheet 512 wide is 256
    // texels, which fits an edge of 256 pixels but not one of 300. Half a pixel of slack absorbs
    // rounding.
    const float sw = (r.tr->u - r.tl->u) * float(w), sh = (r.bl->v - r.tl->v) * float(h);
    const float dw = r.x1 - r.x0, dh = r.y1 - r.y0;
    if (std::fabs(sw - dw) > 0.5f || std::fabs(sh - dh) > 0.5f) return false;
    // Small pictures stay in the batch: switching the blend mode costs more
    // than blending a tile.
    if (dw * dh < kPlainCopyMinArea) return false;
    // The source takes the destination's size, so the copy is one texel to one pixel and never
    // scales.
    src = SDL_Rect{int(std::lround(r.tl->u * float(w))), int(std::lround(r.tl->v * float(h))), int(dw), int(dh)};
    dst = SDL_Rect{int(r.x0), int(r.y0), int(dw), int(dh)};
    // Rounding the start can push the source a texel past the sheet's edge.
    return src.x >= 0 && src.y >= 0 && src.x + src.w <= w && src.y + src.h <= h;
}

}  // namespace

// Uses new directly because std::make_unique cannot reach the protected constructor.
std::unique_ptr<SdlRenderDevice> SdlRenderDevice::create(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer));
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    // If the query fails the renderer counts as not software, and drawing falls back to plain
    // triangle batches.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Blending is the resting state of the renderer: code below that changes it puts it back
    // before its work is over.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderDevice::~SdlRenderDevice() { shutdown(); }

void SdlRenderDevice::shutdown() {
    // Textures go first, because destroying the renderer frees its textures too and the pointers
    // kept here would dangle.
    for (auto& [handle, info] : textures_) SDL_DestroyTexture(info.texture);
    textures_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // The null marks the device as shut down: the destructor can run this again, and the drawing
    // methods return at once.
    renderer_ = nullptr;
}

int SdlRenderDevice::pixelWidth() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderDevice::pixelHeight() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

// Returns 0 on failure. Handles start at 1, so 0 is also free to mean "no texture" in
// drawTriangles. rgba must hold width * height * 4 bytes, rows packed without padding.
uintptr_t SdlRenderDevice::createTexture(int width, int height, const uint8_t* rgba) {
    if (!renderer_ || width <= 0 || height <= 0 || !rgba) return 0;
    // A streaming texture of the software renderer can be locked for its
    // texels at no cost: they are the texture's own memory.
    const int access = hasDirectTarget() || software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access, width, height);
    if (!t) {
        engine::logMessage(engine::LogLevel::Error, "SdlRenderDevice: cannot create a %dx%d texture: %s", width, height,
                           SDL_GetError());
        return 0;
    }
    if (SDL_UpdateTexture(t, nullptr, rgba, width * 4) != 0) {
        engine::logMessage(engine::LogLevel::Error, "SdlRenderDevice: cannot fill a %dx%d texture: %s", width, height,
                           SDL_GetError());
        SDL_DestroyTexture(t);
        return 0;
    }
    // Looks at the alpha bytes, at offsets 3, 7, 11 and so on, and stops at the first that is not
    // 255. A wholly opaque texture can later be drawn without blending.
    bool opaque = true;
    const size_t n = size_t(width) * size_t(height) * 4;
    for (size_t i = 3; i < n && opaque; i += 4) opaque = rgba[i] == 255;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    TextureInfo info{t, opaque, int(SDL_BLENDMODE_BLEND), width, height, {}};
    // Handles count up and are not given out again, so a stale one does not reach a newer picture.
    const uintptr_t handle = nextHandle_++;
    textures_.emplace(handle, std::move(info));
    return handle;
}

void SdlRenderDevice::destroyTexture(uintptr_t handle) {
    // Unknown handles (already freed, another device's) are ignored.
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

// Works in two passes: every picture is copied first, and only when all copies succeeded are the
// old textures and renderer given up. On failure next is left undestroyed for the caller.
bool SdlRenderDevice::moveToRenderer(SDL_Renderer* next) {
    if (!renderer_ || !next) return false;
    // Drawing still queued in the old renderer must reach its target before that renderer goes.
    SDL_RenderFlush(renderer_);
    std::unordered_map<uintptr_t, SDL_Texture*> moved;
    bool ok = true;
    for (auto& [handle, info] : textures_) {
        void* texels = nullptr;
        int pitch = 0;
        SDL_Texture* copy = SDL_CreateTexture(next, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, info.width,
                                              info.height);
        ok = copy && SDL_LockTexture(info.texture, nullptr, &texels, &pitch) == 0;
        if (ok) {
            ok = SDL_UpdateTexture(copy, nullptr, texels, pitch) == 0;
            SDL_UnlockTexture(info.texture);
        }
        // Noted even when filling it failed, so that the clean-up below frees it too.
        if (copy) moved.emplace(handle, copy);
        if (!ok) break;
        // The new texture must match the remembered blendMode, or setTextureBlend would wrongly
        // skip a change.
        SDL_SetTextureBlendMode(copy, SDL_BlendMode(info.blendMode));
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
    }
    if (!ok) {
        engine::logMessage(engine::LogLevel::Error, "SdlRenderDevice: cannot move the pictures to a new frame: %s",
                           SDL_GetError());
        for (auto& [handle, copy] : moved) SDL_DestroyTexture(copy);
        return false;
    }
    for (auto& [handle, info] : textures_) {
        SDL_DestroyTexture(info.texture);
        // Only the pointer changes. The texels are the same, so the opaque flag and the known
        // regions stay true.
        info.texture = moved[handle];
    }
    SDL_DestroyRenderer(renderer_);
    renderer_ = next;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    vertices_.clear();
    return true;
}

void SdlRenderDevice::beginFrame(engine::Color4B clear) {
    if (!renderer_) return;
    // The clear waits for the first drawing: an opaque background that covers
    // the frame leaves nothing of it to see.
    clearPending_ = true;
    clearColor_ = clear;
    coveredFirst_.clear();
}

// Must be called before the rectangle is drawn. The ninth one settles the clear around the first
// eight and is then drawn on top of it; later ones find nothing owed.
void SdlRenderDevice::coverOpaque(const SDL_Rect& r) {
    if (!clearPending_) return;
    if (coveredFirst_.size() >= kMaxCovers) settleClear();
    else coveredFirst_.push_back(r);
}

void SdlRenderDevice::settleClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    const engine::Color4B c = clearColor_;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Nothing opaque came first, so the whole frame is cleared.
    if (coveredFirst_.empty()) {
        SDL_RenderClear(renderer_);
        return;
    }
    // The frame cut into cells along the edges of the opaque pictures drawn
    // first; the cells none of them covers get the clear colour.
    const int w = pixelWidth(), h = pixelHeight();
    // In a frame of 100 by 80 with one cover of 100 by 60 at the top, xs becomes 0, 100 and ys
    // becomes 0, 60, 80. The upper cell is covered; the lower one, 100 by 20, is filled.
    std::vector<int> xs{0, w}, ys{0, h};
    for (const SDL_Rect& r : coveredFirst_) {
        // Clamped, so that a cover reaching past the frame adds no cells outside it.
        xs.insert(xs.end(), {std::clamp(r.x, 0, w), std::clamp(r.x + r.w, 0, w)});
        ys.insert(ys.end(), {std::clamp(r.y, 0, h), std::clamp(r.y + r.h, 0, h)});
    }
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    // The clear colour replaces what is there, alpha included, rather than being mixed with it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (size_t j = 0; j + 1 < ys.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            // No cover's edge runs through a cell, so one point decides for all of it. Halving
            // rounds down, which keeps the point inside even a cell one pixel wide.
            const SDL_Point centre{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
            bool covered = false;
            for (const SDL_Rect& r : coveredFirst_) covered = covered || SDL_PointInRect(&centre, &r);
            if (covered) continue;
            const SDL_Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            SDL_RenderFillRect(renderer_, &cell);
        }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// info.blendMode mirrors SDL's setting to save calls, so the two must change together. Call this
// before the flush it is meant for.
void SdlRenderDevice::setTextureBlend(TextureInfo& info, bool blend) {
    const int mode = int(blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (info.blendMode == mode) return;
    SDL_SetTextureBlendMode(info.texture, SDL_BlendMode(mode));
    info.blendMode = mode;
}

void SdlRenderDevice::flush(SDL_Texture* texture, bool blend) {
    // With nothing gathered the clear stays owed, which lets the opaque rectangles at the start of
    // a frame count as covers.
    if (vertices_.empty()) return;
    settleClear();
    // Geometry without a texture follows the renderer's draw mode; with one it follows the
    // texture's mode, which the caller has set.
    if (!texture) SDL_SetRenderDrawBlendMode(renderer_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), nullptr, 0);
    vertices_.clear();
}

void SdlRenderDevice::flushForDirect(TextureInfo* info, bool blend) {
    // Settled here as well, because flush leaves the clear owed when no vertices wait.
    settleClear();
    SDL_Texture* texture = info ? info->texture : nullptr;
    if (info) setTextureBlend(*info, blend);
    flush(texture, blend);
    if (!texture) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // SDL may still hold queued commands; run later, they would paint over the pixels written
    // directly.
    SDL_RenderFlush(renderer_);
}

// Answers from the sheet's flag, then from remembered regions, and only then reads the texels. A
// false answer merely sends the picture through blending.
bool SdlRenderDevice::regionOpaque(TextureInfo& info, const SDL_Rect& r) {
    if (info.opaque) return true;
    if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > info.width || r.y + r.h > info.height) return false;
    for (const auto& [region, opaque] : info.regions)
        if (SDL_RectEquals(&region, &r)) return opaque;
    void* texels = nullptr;
    int pitch = 0;
    // A texture that cannot be locked counts as not opaque, and nothing is remembered.
    if (SDL_LockTexture(info.texture, nullptr, &texels, &pitch) != 0) return false;
    bool opaque = true;
    for (int y = r.y; y < r.y + r.h && opaque; ++y) {
        // Alpha is the fourth byte of a texel: a region starting at x 2, y 1 with a pitch of 64
        // begins at byte 64 + 8 + 3 = 75.
        const uint8_t* alpha = static_cast<const uint8_t*>(texels) + size_t(y) * size_t(pitch) + size_t(r.x) * 4 + 3;
        for (int x = 0; x < r.w && opaque; ++x) opaque = alpha[size_t(x) * 4] == 255;
    }
    SDL_UnlockTexture(info.texture);
    constexpr size_t kMaxRegions = 16;
    // The oldest entry makes room once 16 are held.
    if (info.regions.size() >= kMaxRegions) info.regions.erase(info.regions.begin());
    info.regions.emplace_back(r, opaque);
    return opaque;
}

void SdlRenderDevice::drawTriangles(uintptr_t texture, const engine::DeviceVertex* vertices, int count) {
    if (!renderer_ || !vertices || count < 3) return;
    SDL_Texture* t = nullptr;
    TextureInfo* info = nullptr;
    if (texture) {
        auto it = textures_.find(texture);
        // An unknown handle draws nothing, rather than plain coloured triangles.
        if (it == textures_.end()) return;
        info = &it->second;
        t = info->texture;
    }
    // Left-over vertices are dropped: 8 become 6.
    count -= count % 3;
    // Blending costs time and changes nothing where everything is opaque
    // (though the block copy of upright rectangles is fastest with it on).
    bool allAlphaOpaque = true;
    for (int i = 0; i < count && allAlphaOpaque; ++i) allAlphaOpaque = vertices[i].color.a == 255;
    // Holds for the whole call: one translucent vertex makes every piece of it count as not
    // opaque.
    bool opaque = (!info || info->opaque) && allAlphaOpaque;
    bool anyUpright = false;
    // Turned pictures and translucent fills are drawn into the target directly.
    TexelRows texels;
    bool direct = hasDirectTarget();
    if (direct && t) {
        void* px = nullptr;
        // Locked only to learn the address and pitch of the texels. If that fails, the whole call
        // goes through SDL.
        if (SDL_LockTexture(t, nullptr, &px, &texels.pitch) == 0) {
            texels.pixels = static_cast<const uint8_t*>(px);
            texels.width = info->width;
            texels.height = info->height;
            SDL_UnlockTexture(t);
        } else {
            direct = false;
        }
    }
    // Puts everything gathered so far on the target before drawing, so the pieces keep their
    // order. It reads opaque and anyUpright as they stand at each call.
    auto drawDirect = [&](auto&& draw) {
        flushForDirect(info, !opaque || (t && anyUpright));
        draw();
    };

    vertices_.clear();
    for (int i = 0; i < count;) {
        const engine::DeviceVertex* p = vertices + i;
        if (software_ && i + 6 <= count) {
            // Two triangles sharing a diagonal: an upright rectangle gets the
            // software renderer's block copy or fill, many times faster than
            // filling triangles.
            const engine::DeviceVertex* q = p + 3;
            // sa and sb keep the places of the first two matching vertices in each triangle. n
            // goes on counting, so two copies of the same triangle, with three matches, are not
            // taken for a rectangle.
            int sa[2] = {0, 0}, sb[2] = {0, 0}, n = 0;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    if (sameVertex(p[a], q[b])) {
                        if (n < 2) sa[n] = a, sb[n] = b;
                        ++n;
                    }
            Upright r;
            // The places 0, 1 and 2 add up to 3, so with 0 and 2 shared, 3 - 0 - 2 = 1 is the
            // corner off the diagonal.
            if (n == 2 && findUpright(p[3 - sa[0] - sa[1]], p[sa[0]], q[3 - sb[0] - sb[1]], p[sa[1]], r)) {
                // Advanced before the branches, so each continue below steps past both triangles.
                i += 6;
                if (r.x0 == r.x1 || r.y0 == r.y1) continue;   // thinner than a pixel
                if (!t && !opaque && direct) {
                    const engine::Color4B c = p->color;
                    drawDirect([&] { PixelRasteriser::blendRect(direct_, int(r.x0), int(r.y0), int(r.x1), int(r.y1), c); });
                    continue;
                }
                if (!t && opaque) {
                    flush(nullptr, false);
                    SDL_Rect rect{int(r.x0), int(r.y0), int(r.x1 - r.x0), int(r.y1 - r.y0)};
                    // After the flush, so earlier pieces lie beneath, and before the fill, since
                    // this call may itself settle the clear and would paint over the rectangle.
                    coverOpaque(rect);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, p->color.r, p->color.g, p->color.b, 255);
                    SDL_RenderFillRect(renderer_, &rect);
                    continue;
                }
                if (!r.textureUpright) {
                    // A picture stored turned in its texture: SDL's block copy
                    // would draw it upright, so it goes to a triangle filler.
                    if (direct) {
                        drawDirect([&] {
                            PixelRasteriser::drawTriangle(direct_, &texels, p);
                            PixelRasteriser::drawTriangle(direct_, &texels, q);
                        });
                        continue;
                    }
                    // Split along the diagonal from bottom left to top right and with unrounded
                    // corners, unlike the block layout further down.
                    for (const engine::DeviceVertex* v : {r.br, r.bl, r.tr, r.bl, r.tl, r.tr}) vertices_.push_back(toSdl(*v));
                    continue;
                }
                SDL_Rect src, dst;
                // The order of the tests matters: an untextured rectangle gets this far only when
                // it is translucent, so allAlphaOpaque is false and the null info is not touched.
                if (allAlphaOpaque && fitsPlainCopyRect(info->width, info->height, r, src, dst) && regionOpaque(*info, src)) {
                    // What this call gathered so far goes first, in order.
                    setTextureBlend(*info, true);
                    flush(t, true);
                    // Off just for this copy, whose texels are all opaque. Every later batch of
                    // this texture sets its own mode again.
                    setTextureBlend(*info, false);
                    coverOpaque(dst);
                    SDL_RenderCopy(renderer_, t, &src, &dst);
                    continue;
                }
                // Split top-left to bottom-right, top-right corner first: the
                // layout the software renderer copies as a block.
                anyUpright = true;
                // Each vertex takes the snapped edge as its position but keeps its own texture
                // coordinates, so neighbours meet exactly.
                vertices_.push_back(toSdl(*r.tr, r.x1, r.y0));
                vertices_.push_back(toSdl(*r.tl, r.x0, r.y0));
                vertices_.push_back(toSdl(*r.br, r.x1, r.y1));
                vertices_.push_back(toSdl(*r.tl, r.x0, r.y0));
                vertices_.push_back(toSdl(*r.bl, r.x0, r.y1));
                vertices_.push_back(toSdl(*r.br, r.x1, r.y1));
                continue;
            }
        }
        // Triangles of a single colour can be drawn directly; SDL shades the others between their
        // corner colours.
        if (direct && p[0].color == p[1].color && p[0].color == p[2].color) {
            drawDirect([&] { PixelRasteriser::drawTriangle(direct_, t ? &texels : nullptr, p); });
            i += 3;
            continue;
        }
        for (int k = 0; k < 3; ++k) vertices_.push_back(toSdl(p[k]));
        i += 3;
    }
    // Textured rectangles in block layout keep blending on for the fast copy; it changes nothing
    // where all is opaque.
    const bool blend = !opaque || (t && anyUpright);
    if (info) setTextureBlend(*info, blend);
    flush(t, blend);
    if (!t) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderDevice::endFrame() {
    if (!renderer_) return;
    // A frame in which nothing was drawn, or only covers, still owes its clear.
    settleClear();
    // Read before presenting, after which the contents can no longer be relied on. The request
    // lasts for one frame, and a failed read empties the copy so that readPixels does not return
    // an older frame.
    if (captureNext_) {
        captureNext_ = false;
        if (!readTarget(captured_, capturedW_, capturedH_)) captured_.clear();
    }
    SDL_RenderPresent(renderer_);
}

// Gives the last captured frame, again and again until another capture replaces it; false if there
// is none.
bool SdlRenderDevice::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (captured_.empty()) return false;
    rgba = captured_;
    width = capturedW_;
    height = capturedH_;
    return true;
}

// On failure width and height stay as they were, but rgba may already have been resized, so its
// contents mean nothing then.
bool SdlRenderDevice::readTarget(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!renderer_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    rgba.resize(size_t(w) * size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        engine::logMessage(engine::LogLevel::Error, "SdlRenderDevice: cannot read the frame: %s", SDL_GetError());
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace platform

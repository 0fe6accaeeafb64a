// The headless frame's own drawing: coverage of turned triangles (each pixel
// once where two meet), nearest-texel sampling, clipping to the frame, and
// translucent fills that blend exactly as SDL's software renderer does.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/PixelRasteriser.h"

using engine::Color4B;
using engine::DeviceVertex;
using platform::PixelRasteriser;
using platform::PixelRows;
using platform::TexelRows;

namespace {

// Triangles and rectangles are drawn into small in-memory frames, and single pixels are read back
// and compared with values worked out by hand or with SDL's result. This frame owns its bytes,
// four per pixel with no padding between rows, and hands the rasteriser a view of them through
// rows(). Two helpers build the input: one makes a vertex, the other the corners of a turned
// rectangle that is then drawn as two triangles. Most expectations rest on choosing the background
// and the colour so that a wrong pixel shows up as a different number.
struct Frame {
    int w, h;
    std::vector<uint8_t> px;
    Frame(int width, int height, Color4B fill) : w(width), h(height), px(size_t(width) * size_t(height) * 4) {
        for (size_t i = 0; i < px.size(); i += 4) px[i] = fill.r, px[i + 1] = fill.g, px[i + 2] = fill.b, px[i + 3] = fill.a;
    }
    // The view points into px, so it must not outlive the frame. The second value is the length of
    // a row in bytes, not in pixels.
    PixelRows rows() { return {px.data(), w * 4, w, h}; }
    // There is no range check; callers must stay within the width and height.
    Color4B at(int x, int y) const {
        const uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

DeviceVertex vertex(float x, float y, float u = 0, float v = 0, Color4B c = {}) { return {x, y, u, v, c}; }

// The corners of a w x h rectangle centred on (cx, cy), turned by angle.
std::vector<DeviceVertex> turnedQuad(float cx, float cy, float w, float h, float angle, Color4B c) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    // The corners go round the rectangle, so corners 0, 1, 2 and 0, 2, 3 form two triangles that
    // share the diagonal from 0 to 2. The texture coordinates go round the same way from 0 to 1.
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1}, us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    std::vector<DeviceVertex> q;
    for (int k = 0; k < 4; ++k) {
        const float x = sx[k] * w / 2, y = sy[k] * h / 2;
        // The corner is turned about the origin first and then moved to the centre; the other way
        // round, the centre would move as well. With angle 0, centre 20.5 and width 20, x comes
        // out as 10.5 or 30.5.
        q.push_back(vertex(cx + x * ca - y * sa, cy + x * sa + y * ca, us[k], vs[k], c));
    }
    return q;
}

}  // namespace

TEST(PixelRasteriser, TrianglesSharingAnEdgeDrawEachPixelOnce) {
    // Translucent white over black: a pixel drawn twice comes out brighter.
    const Color4B c{255, 255, 255, 128};
    for (float angle : {0.0f, 0.3f, 0.7853982f, 1.2f, 2.5f}) {
        Frame f(64, 64, {0, 0, 0, 255});
        const std::vector<DeviceVertex> q = turnedQuad(32.3f, 31.6f, 30, 20, angle, c);
        const DeviceVertex a[3] = {q[0], q[1], q[2]}, b[3] = {q[0], q[2], q[3]};
        PixelRasteriser::drawTriangle(f.rows(), nullptr, a);
        PixelRasteriser::drawTriangle(f.rows(), nullptr, b);
        int once = 0;
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                const uint8_t r = f.at(x, y).r;
                // White at alpha 128 over black gives 128 once. A second pass over the same pixel
                // would give about 192, so any value but 0 and 128 means the triangles overlap.
                ASSERT_TRUE(r == 0 || r == 128) << "pixel " << x << "," << y << " drawn twice at angle " << angle;
                once += r == 128;
            }
        EXPECT_NEAR(once, 30 * 20, 30) << "angle " << angle;   // the area, give or take the edges
    }
    // Edges through pixel centres: the diagonal and two sides belong to one side only.
    Frame f(40, 40, {0, 0, 0, 255});
    // Centre 20.5 and size 20 put the sides at 10.5 and 30.5, exactly on pixel centres. Pixels 10
    // to 29 belong to the square in each direction, which gives 20 x 20 = 400; counting both sides
    // would give 21 x 21.
    const std::vector<DeviceVertex> q = turnedQuad(20.5f, 20.5f, 20, 20, 0, c);
    const DeviceVertex a[3] = {q[0], q[1], q[2]}, b[3] = {q[0], q[2], q[3]};
    PixelRasteriser::drawTriangle(f.rows(), nullptr, a);
    PixelRasteriser::drawTriangle(f.rows(), nullptr, b);
    int once = 0, twice = 0;
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) {
            once += f.at(x, y).r == 128;
            twice += f.at(x, y).r > 128;
        }
    EXPECT_EQ(once, 400);
    EXPECT_EQ(twice, 0);
    EXPECT_EQ(f.at(10, 10).r, 128);   // the top-left corner pixel is in, the far sides out
    EXPECT_EQ(f.at(30, 20).r, 0);
    EXPECT_EQ(f.at(20, 30).r, 0);
}

TEST(PixelRasteriser, SamplesTheNearestTexelAndMultipliesTheColour) {
    // A 4 x 2 texture drawn 1:1 at (2, 3), then twice as large: each pixel shows its texel.
    std::vector<uint8_t> tex;
    // Each of the eight texels gets its own red and green, from 0 and 255 for the first to 210 and
    // 45 for the last, so a wrong texel cannot pass for the right one.
    for (int i = 0; i < 8; ++i) tex.insert(tex.end(), {uint8_t(i * 30), uint8_t(255 - i * 30), 7, 255});
    const TexelRows texels{tex.data(), 16, 4, 2};
    for (float scale : {1.0f, 2.0f}) {
        Frame f(16, 16, {0, 0, 0, 255});
        const float x0 = 2, y0 = 3, x1 = x0 + 4 * scale, y1 = y0 + 2 * scale;
        // Only red is halved. Green then shows which texel was sampled, and red also shows the
        // multiplication.
        const Color4B half{128, 255, 255, 255};
        const DeviceVertex a[3] = {vertex(x0, y0, 0, 0, half), vertex(x1, y0, 1, 0, half), vertex(x1, y1, 1, 1, half)};
        const DeviceVertex b[3] = {vertex(x0, y0, 0, 0, half), vertex(x1, y1, 1, 1, half), vertex(x0, y1, 0, 1, half)};
        PixelRasteriser::drawTriangle(f.rows(), &texels, a);
        PixelRasteriser::drawTriangle(f.rows(), &texels, b);
        for (int y = 0; y < int(2 * scale); ++y)
            for (int x = 0; x < int(4 * scale); ++x) {
                // Finds the texel a pixel should show. At scale 2, pixel (5, 3) falls in texel
                // column 2 of row 1, so i is 6: green is 255 - 180 = 75 and red is 180 * 128 /
                // 255, cut down to 90.
                const int i = int(float(y) / scale) * 4 + int(float(x) / scale);
                const Color4B got = f.at(2 + x, 3 + y);
                EXPECT_EQ(got.r, uint8_t(i * 30 * 128 / 255)) << x << "," << y << " scale " << scale;
                EXPECT_EQ(got.g, uint8_t(255 - i * 30)) << x << "," << y << " scale " << scale;
            }
        // The pixels just left and just right of the drawn area must keep the background.
        EXPECT_EQ(f.at(1, 3), (Color4B{0, 0, 0, 255}));
        EXPECT_EQ(f.at(2 + int(4 * scale), 3), (Color4B{0, 0, 0, 255}));
    }
}

TEST(PixelRasteriser, ASliverOrBadTextureCoordinatesStayInsideTheTexture) {
    std::vector<uint8_t> tex;
    // All 64 texels are the same grey, so it does not matter which one a nonsense coordinate
    // picks. A value other than 200 or the black background would come from outside the texture.
    for (int i = 0; i < 64; ++i) tex.insert(tex.end(), {200, 200, 200, 255});
    const TexelRows texels{tex.data(), 32, 8, 8};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A sliver a thousandth of a pixel high spanning the texture a million times, and nonsense coordinates.
    const DeviceVertex cases[][3] = {
        {vertex(0.2f, 4.5f, 0, 0), vertex(15.8f, 4.501f, 1e6f, 1e6f), vertex(0.2f, 4.502f, -1e6f, 1)},
        {vertex(1, 1, nan, 0), vertex(15, 1, 1e30f, nan), vertex(8, 7, -1e30f, 1e30f)},
    };
    for (const auto& tri : cases) {
        Frame f(16, 8, {0, 0, 0, 255});
        PixelRasteriser::drawTriangle(f.rows(), &texels, tri);
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                const uint8_t r = f.at(x, y).r;
                EXPECT_TRUE(r == 0 || r == 200) << x << "," << y << ": " << int(r);   // a texel or untouched
            }
    }
}

TEST(PixelRasteriser, DrawsOnlyInsideTheFrame) {
    struct Case {
        const char* what;
        DeviceVertex tri[3];
        int expectCovered;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Color4B c{200, 100, 50, 255};
    // The first triangle must be clipped and still fill the whole frame, 16 x 8 = 128 pixels. The
    // last would also cover it by plain geometry, but corners at 1e30 are expected to draw
    // nothing, just like a corner that is not a number.
    const Case cases[] = {
        {"covers the frame and far beyond", {vertex(-500, -500, 0, 0, c), vertex(900, -400, 0, 0, c), vertex(-300, 800, 0, 0, c)}, 16 * 8},
        {"entirely to the left", {vertex(-50, 0, 0, 0, c), vertex(-10, 0, 0, 0, c), vertex(-30, 8, 0, 0, c)}, 0},
        {"no area", {vertex(1, 1, 0, 0, c), vertex(5, 5, 0, 0, c), vertex(9, 9, 0, 0, c)}, 0},
        {"not a number", {vertex(nan, 1, 0, 0, c), vertex(5, 5, 0, 0, c), vertex(9, 1, 0, 0, c)}, 0},
        {"absurdly far", {vertex(-1e30f, 0, 0, 0, c), vertex(1e30f, 0, 0, 0, c), vertex(0, 1e30f, 0, 0, c)}, 0},
    };
    for (const Case& k : cases) {
        // The frame sits inside a larger buffer, so a stray write would show around it.
        Frame outer(24, 12, {0, 0, 0, 0});
        // The inner frame starts 2 rows down and 4 pixels in, at byte (2 * 24 + 4) * 4 = 208. It
        // keeps the outer row length of 96 bytes although it is only 16 pixels wide, so its area
        // is columns 4 to 19 and rows 2 to 9 of the outer one.
        PixelRows inner{outer.px.data() + (2 * 24 + 4) * 4, 24 * 4, 16, 8};
        PixelRasteriser::drawTriangle(inner, nullptr, k.tri);
        int covered = 0, stray = 0;
        for (int y = 0; y < outer.h; ++y)
            for (int x = 0; x < outer.w; ++x) {
                const bool inside = x >= 4 && x < 20 && y >= 2 && y < 10;
                // The buffer starts with alpha 0 and the triangles are opaque, so alpha alone
                // tells whether a pixel was written.
                const bool drawn = outer.at(x, y).a != 0;
                covered += inside && drawn;
                stray += !inside && drawn;
            }
        EXPECT_EQ(covered, k.expectCovered) << k.what;
        EXPECT_EQ(stray, 0) << k.what;
    }
}

// The title's dim layer and every translucent fill: the very bytes SDL's own
// software renderer gives, on a frame of varied colours.
TEST(PixelRasteriser, TranslucentFillsMatchSdlsBlendByteForByte) {
    const int w = 40, h = 20;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    // This renderer draws straight into the surface's memory, which is why the surface's bytes can
    // be compared afterwards.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    // Alphas of 1 and 254 sit next to the two ends of the range, where a different way of rounding
    // would show.
    for (Color4B c : {Color4B{25, 25, 25, 100}, Color4B{0, 0, 0, 200}, Color4B{255, 128, 3, 1}, Color4B{9, 250, 77, 254}}) {
        Frame ours(w, h, {});
        // Each channel steps at its own rate, alpha included. Pixel 10 becomes 114, 224, 78, 188,
        // from 370, 480, 590 and 700 modulo 256.
        for (int i = 0; i < w * h; ++i)
            for (int k = 0; k < 4; ++k) ours.px[size_t(i) * 4 + size_t(k)] = uint8_t((i * (37 + k * 11)) % 256);
        // Both sides must start from the same bytes for each colour. The copy goes row by row
        // because the surface's pitch may differ from w * 4.
        for (int y = 0; y < h; ++y)
            std::copy(ours.px.begin() + y * w * 4, ours.px.begin() + (y + 1) * w * 4,
                      static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        // Without this, SDL would write the colour over the pixels and not mix it in.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        // SDL takes a width and height, while blendRect takes the far corner, which is not
        // included: 3 + 30 = 33 and 2 + 15 = 17.
        SDL_Rect r{3, 2, 30, 15};
        SDL_RenderFillRect(renderer, &r);
        // SDL may hold drawing commands back in a queue; the flush makes sure the surface has
        // changed before it is read.
        SDL_RenderFlush(renderer);
        PixelRasteriser::blendRect(ours.rows(), 3, 2, 33, 17, c);
        // The whole frame is compared, so a fill that spills over the rectangle's edge counts as
        // well.
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w * 4; ++x)
                differing += ours.px[size_t(y * w * 4 + x)] != static_cast<uint8_t*>(surface->pixels)[y * surface->pitch + x];
        EXPECT_EQ(differing, 0) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
    }
    // The renderer goes first because it still refers to the surface.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

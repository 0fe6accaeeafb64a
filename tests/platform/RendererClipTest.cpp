// Software clipping: what lies outside a clip (or inside an inverted one) is
// never touched, what lies well inside is drawn, under any rotation, nested.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OffscreenFrame.h"
#include "engine/Texture2D.h"

using engine::Color4B;
using engine::Vec2f;

namespace {

// Both drawing paths are set up to end in this one opaque colour, so a drawn pixel can be compared
// exactly, with no allowance for blending.
constexpr Color4B kFill{200, 30, 60, 255};
constexpr float kPi = 3.14159265f;

// Each corner is turned about the origin and then moved to the centre. With half sizes 20 and 10
// at 30 degrees around (32, 32), the corner (20, 10) lands at about (44.3, 50.7).
std::vector<Vec2f> rotatedRect(Vec2f centre, float halfW, float halfH, float degrees) {
    float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    std::vector<Vec2f> out;
    const Vec2f corners[4] = {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
    for (const Vec2f& p : corners) out.push_back({centre.x + p.x * c - p.y * s, centre.y + p.x * s + p.y * c});
    return out;
}

struct ClipSpec {
    std::vector<Vec2f> polygon;
    // True keeps what lies outside the polygon and cuts a hole where it is.
    bool inverted;
};

struct ClipCase {
    std::string name;
    std::vector<ClipSpec> clips;
    bool textured;
};

// Whether a pixel centre is certainly drawn (+1), certainly untouched (-1) or
// too close to a clip edge to say (0).
int expectation(const std::vector<ClipSpec>& clips, Vec2f p) {
    // In pixels: anything nearer than this to an edge is left unjudged, so the test does not
    // depend on how edge pixels are rounded.
    constexpr float kMargin = 1.5f;
    int result = 1;
    for (const ClipSpec& c : clips) {
        // The distance is positive inside the polygon and negative outside, so changing its sign
        // turns the test round for an inverted clip.
        float d = insideDistance(c.polygon, p);
        if (c.inverted) d = -d;
        // One clip that surely excludes the point settles it, even if an earlier clip was
        // undecided.
        if (d < -kMargin) return -1;
        // Only lowers the result and goes on, because a later clip may still exclude the point:
        // distances of 0.5 and then -4 give -1, not 0.
        if (d < kMargin) result = 0;
    }
    return result;
}

// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class RendererClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(RendererClip, DrawsExactlyInsideTheClips) {
    const ClipCase& tc = GetParam();
    OffscreenFrame f(64, 64);
    // Every texel is kFill and the quad is drawn in white, so the textured path must give the same
    // colour as the untextured one.
    auto texture = engine::Texture2D::createWithPixels(8, 8, [] {
        std::vector<uint8_t> px;
        for (int i = 0; i < 64; ++i) px.insert(px.end(), {kFill.r, kFill.g, kFill.b, kFill.a});
        return px;
    }());
    f.begin();
    // The clips are all pushed before the single draw, so a pixel has to pass every one of them to
    // be drawn.
    for (const ClipSpec& c : tc.clips) f.renderer.pushClip(c.polygon, c.inverted);
    // A quad a little larger than the frame.
    const Vec2f corners[4] = {{-4, -4}, {68, -4}, {68, 68}, {-4, 68}};
    const Vec2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (tc.textured) f.renderer.drawQuad(texture, corners, uvs, Color4B{255, 255, 255, 255});
    else f.renderer.drawQuad(nullptr, corners, uvs, kFill);
    for (size_t i = 0; i < tc.clips.size(); ++i) f.renderer.popClip();
    f.end();

    int drawn = 0, untouched = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int e = expectation(tc.clips, Vec2f(float(x) + 0.5f, float(y) + 0.5f));
            if (e > 0) {
                // An ASSERT stops at the first wrong pixel instead of reporting thousands.
                ASSERT_EQ(f.at(x, y), kFill) << "pixel " << x << "," << y << " should be drawn";
                ++drawn;
            } else if (e < 0) {
                ASSERT_EQ(f.at(x, y), OffscreenFrame::kClear) << "pixel " << x << "," << y << " lies outside the clip";
                ++untouched;
            }
        }
    // The fixture must really exercise both sides.
    EXPECT_GT(drawn, 40);
    // Without these two counts a case whose clip covered everything or nothing could pass having
    // checked only one side.
    EXPECT_GT(untouched, 40);
}

const Vec2f kCentre{32, 32};

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererClip,
    ::testing::Values(
        ClipCase{"Rotated30", {{rotatedRect(kCentre, 20, 10, 30), false}}, false},
        ClipCase{"Rotated30Textured", {{rotatedRect(kCentre, 20, 10, 30), false}}, true},
        ClipCase{"Rotated45Square", {{rotatedRect(kCentre, 14, 14, 45), false}}, true},
        ClipCase{"AxisAlignedPartlyOffFrame", {{rotatedRect({60, 10}, 12, 20, 0), false}}, false},
        ClipCase{"Inverted", {{rotatedRect(kCentre, 20, 10, 30), true}}, false},
        ClipCase{"InvertedTextured", {{rotatedRect(kCentre, 16, 16, 60), true}}, true},
        ClipCase{"NestedIntersection",
                 {{rotatedRect(kCentre, 24, 10, 20), false}, {rotatedRect(kCentre, 24, 10, -50), false}}, false},
        ClipCase{"RingInsideOneOutsideOther",
                 {{rotatedRect(kCentre, 26, 26, 10), false}, {rotatedRect(kCentre, 10, 10, 35), true}}, true},
        ClipCase{"TwoInvertedHoles",
                 {{rotatedRect({20, 20}, 8, 8, 15), true}, {rotatedRect({44, 44}, 8, 12, -30), true}}, false},
        ClipCase{"Hexagon", {{[] {
                      std::vector<Vec2f> p;
                      for (int i = 0; i < 6; ++i) {
                          // Corners stand 60 degrees apart, and the extra 0.2 radians keeps every
                          // edge off the pixel axes. The first corner is at about (53.6, 36.4).
                          float a = float(i) * kPi / 3.0f + 0.2f;
                          p.push_back({32 + 22 * std::cos(a), 32 + 22 * std::sin(a)});
                      }
                      return p;
                  }(), false}}, false}),
    [](const ::testing::TestParamInfo<ClipCase>& tp) { return tp.param.name; });

TEST(RendererClipEdges, DegenerateClipHidesAllOrInvertedNothing) {
    struct Row {
        bool inverted;
        bool expectDrawn;
    };
    for (Row row : {Row{false, false}, Row{true, true}}) {
        OffscreenFrame f(16, 16);
        f.begin();
        // The three points lie on the line y = x.
        f.renderer.pushClip({{4, 4}, {12, 12}, {8, 8}}, row.inverted);   // no area
        f.renderer.drawPolygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}}, kFill);
        f.renderer.popClip();
        f.end();
        // Pixel (8, 3) is well away from that line, so the answer does not hang on how the edge
        // itself is treated.
        EXPECT_EQ(f.at(8, 3), row.expectDrawn ? kFill : OffscreenFrame::kClear) << "inverted=" << row.inverted;
    }
}

TEST(RendererClipEdges, PopRestoresUnclippedDrawing) {
    OffscreenFrame f(16, 16);
    f.begin();
    f.renderer.pushClip({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false);
    f.renderer.popClip();
    f.renderer.popClip();   // one too many is harmless
    f.renderer.drawPolygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}}, kFill);
    f.end();
    // Pixel (12, 12) lies outside the popped 4 x 4 clip, so it is filled only if that clip no
    // longer counts.
    EXPECT_EQ(f.at(12, 12), kFill);
}

}  // namespace

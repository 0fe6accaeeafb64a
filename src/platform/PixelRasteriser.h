// Drawing straight into RGBA rows in memory, for the headless frame where
// SDL's software renderer is slowest: turned (non-upright) textured triangles,
// which its triangle filler draws at tens of nanoseconds a pixel, and
// translucent rectangle fills. Blending is SDL's own straight-alpha blend,
// with the same integer rounding, so a picture looks as SDL would draw it.
// Sampling is nearest-texel, as SDL's triangle filler does.
#pragma once

#include <cstdint>

#include "engine/RenderDevice.h"

namespace platform {

// Rows of RGBA pixels (bytes R, G, B, A), pitch in bytes.
struct PixelRows {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
};

struct TexelRows {
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
};

class PixelRasteriser {
public:
    // One triangle (pixel coordinates, texture coordinates 0..1, one colour
    // that multiplies the texels), clipped to the target. texture null draws
    // the colour alone. Pixels whose centre lies inside are drawn; a centre on
    // an edge shared by two triangles belongs to exactly one of them.
    static void drawTriangle(const PixelRows& target, const TexelRows* texture, const engine::DeviceVertex v[3]);
    // Blends colour over the pixels [x0, x1) x [y0, y1), clipped to the target.
    static void blendRect(const PixelRows& target, int x0, int y0, int x1, int y1, engine::Color4B color);
};

}  // namespace platform

// What the engine needs of a graphics backend: upload pictures and draw
// triangles in pixel coordinates (origin top-left). The platform implements it
// for a window and for the headless offscreen frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct DeviceVertex {
    float x, y;      // pixels, origin top-left, y down
    float u, v;      // texture coordinates 0..1
    Color4B color;   // multiplies the texture (straight alpha)
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    virtual uintptr_t createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void destroyTexture(uintptr_t handle) = 0;
    virtual void beginFrame(Color4B clear) = 0;
    // texture 0 draws untextured (colour only).
    virtual void drawTriangles(uintptr_t texture, const DeviceVertex* vertices, int count) = 0;
    virtual void endFrame() = 0;
    // The last finished frame as RGBA rows from the top.
    virtual bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

}  // namespace engine

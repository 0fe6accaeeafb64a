// A tiny headless frame for drawing tests: an offscreen device, a renderer
// whose world is the frame's pixels (y down), and pixel reads.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "platform/OffscreenRenderDevice.h"

struct OffscreenFrame {
    static constexpr engine::Color4B kClear{12, 34, 56, 255};

    explicit OffscreenFrame(int w = 64, int h = 64)
        : device(platform::OffscreenRenderDevice::create(w, h)), renderer(device.get()) {}

    void begin() { device->beginFrame(kClear); }
    void end() {
        device->endFrame();
        EXPECT_TRUE(device->readPixels(pixels, width, height));
    }
    engine::Color4B at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<platform::OffscreenRenderDevice> device;
    engine::Renderer renderer;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

// Signed distance of p inside a convex polygon (negative outside), either winding.
inline float insideDistance(const std::vector<engine::Vec2f>& poly, engine::Vec2f p) {
    float area = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i) {
        const engine::Vec2f& a = poly[i];
        const engine::Vec2f& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    float sign = area > 0 ? 1.0f : -1.0f, best = 1e9f;
    for (size_t i = 0; i < poly.size(); ++i) {
        engine::Vec2f a = poly[i], b = poly[(i + 1) % poly.size()], e = b - a;
        best = std::min(best, sign * (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / e.length());
    }
    return best;
}

inline std::string str(const engine::Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

namespace engine {
// How the test framework prints a colour in a failed comparison.
inline void PrintTo(const Color4B& c, std::ostream* os) { *os << str(c); }
}  // namespace engine

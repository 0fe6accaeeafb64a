// Shared helpers of the media tests: a scratch folder, small files, a font,
// and a render device that keeps what it is asked to draw.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/RenderDevice.h"
#include "kit/TestKit.h"

namespace mediatest {

// The test's own empty folder, with a trailing slash for joining names.
inline std::string scratchDir(const std::string& name) { return testkit::testDir("brolt-media-" + name).string() + "/"; }

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

inline void writeText(const std::string& path, const std::string& text) {
    writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A test-pattern RGBA picture: every pixel differs from its neighbours.
inline std::vector<uint8_t> pattern(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
            p[0] = uint8_t(x * 7 + y);
            p[1] = uint8_t(y * 13 + x * 3);
            p[2] = uint8_t((x ^ y) * 5);
            p[3] = uint8_t(255 - (x + y) % 200);
        }
    return px;
}

// A minimal PNG (RGBA, no filter) made here, so the decoder is checked
// against bytes it did not write itself.
inline std::vector<uint8_t> makePng(int w, int h, const std::vector<uint8_t>& rgba) {
    auto be32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
    };
    auto chunk = [&](std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
        be32(out, uint32_t(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
    };
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    be32(ihdr, uint32_t(w));
    be32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", ihdr);
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgba.begin() + long(size_t(y) * size_t(w) * 4),
                   rgba.begin() + long(size_t(y + 1) * size_t(w) * 4));
    }
    uLongf zlen = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(zlen);
    compress(z.data(), &zlen, raw.data(), uLong(raw.size()));
    z.resize(zlen);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return png;
}

// A TrueType/OpenType font from the system (the game's own font is made by
// the content generator from the same Debian package).
inline std::string systemFont() {
    for (const char* p : {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf",
                          "/usr/share/fonts/truetype/comic-neue/ComicNeue-Regular.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(p)) return p;
    return {};
}

// Keeps every triangle it is given, in pixels.
class RecordingDevice : public engine::RenderDevice {
public:
    RecordingDevice(int w, int h) : w_(w), h_(h) {}
    int pixelWidth() const override { return w_; }
    int pixelHeight() const override { return h_; }
    uintptr_t createTexture(int, int, const uint8_t*) override { return ++next_; }
    void destroyTexture(uintptr_t) override {}
    void beginFrame(engine::Color4B) override { vertices.clear(); }
    void drawTriangles(uintptr_t, const engine::DeviceVertex* v, int count) override {
        vertices.insert(vertices.end(), v, v + count);
    }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    // Total area of the recorded triangles, in square pixels.
    double area() const {
        double a = 0;
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            const auto &p = vertices[i], &q = vertices[i + 1], &r = vertices[i + 2];
            a += double(std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x))) * 0.5;
        }
        return a;
    }

    std::vector<engine::DeviceVertex> vertices;

private:
    int w_, h_;
    uintptr_t next_ = 0;
};

}  // namespace mediatest

// Small helpers for the armature tests: frames made in memory, a render
// device that records what reaches it, and a temporary content folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/RenderDevice.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/armature/ArmatureDataParser.h"

namespace armtest {

using namespace engine;

// A one-colour texture of w x h registered as a frame covering all of it.
inline SpriteFrame* addSolidFrame(const std::string& name, int w, int h, Color4B c = {255, 255, 255, 255}) {
    // Four bytes a pixel, in the order red, green, blue, alpha.
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r; px[i + 1] = c.g; px[i + 2] = c.b; px[i + 3] = c.a;
    }
    RefPtr<Texture2D> tex = Texture2D::createWithPixels(w, h, std::move(px));
    RefPtr<SpriteFrame> f = SpriteFrame::create(tex.get(), RectF(0, 0, float(w), float(h)), false, {},
                                                SizeF(float(w), float(h)));
    SpriteFrameCache::getInstance()->addSpriteFrame(f.get(), name);
    // The pointer is handed out without a reference, as f lets go of its own on return. Tests
    // normally reach the frame by its name.
    return f.get();
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On a parse error
// the test is marked as failed with the parser's message, and the caller gets a null pointer.
inline std::shared_ptr<ArmatureData> parseOrFail(const std::string& xml) {
    std::string error;
    auto data = ArmatureDataParser::parse(xml, "test.xml", &error);
    EXPECT_TRUE(data) << error;
    return data;
}

struct RecordedDraw {
    uintptr_t texture;
    std::vector<DeviceVertex> vertices;
};

// Stands in for a real screen: it keeps the triangles it is given and draws nothing. Each
// beginFrame empties the list, so draws describes the latest frame.
class RecordingDevice : public RenderDevice {
public:
    int pixelWidth() const override { return 1136; }
    int pixelHeight() const override { return 640; }
    // The pixels are dropped, and each texture gets a new number starting at 1, so 0 never stands
    // for a created one.
    uintptr_t createTexture(int, int, const uint8_t*) override { return ++lastHandle; }
    void destroyTexture(uintptr_t) override {}
    void beginFrame(Color4B) override { draws.clear(); }
    void drawTriangles(uintptr_t texture, const DeviceVertex* v, int count) override {
        // The vertices are copied because the pointer is the renderer's own memory and may not
        // outlast the call. count is a number of vertices, not of triangles.
        draws.push_back({texture, std::vector<DeviceVertex>(v, v + count)});
    }
    void endFrame() override {}
    bool readPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    // Bounds of every vertex of one draw call.
    static RectF bounds(const RecordedDraw& d) {
        // The start values lie far outside any test picture, so the first vertex replaces them. A
        // draw without vertices would keep them and give a negative size.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : d.vertices) {
            x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    std::vector<RecordedDraw> draws;
    uintptr_t lastHandle = 0;
};

// A fresh folder under the system temp dir, removed at the end.
class TempDir {
public:
    TempDir() {
        // The process id separates test programs running at the same time, and the counter
        // separates folders within one of them.
        path_ = std::filesystem::temp_directory_path() /
                ("brolt_armature_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The form taking an error code does not throw on a file system error, which matters in a
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        // Creates the folders in between, so a name such as "a/b.txt" works.
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name, std::ios::binary) << text;
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
};

}  // namespace armtest

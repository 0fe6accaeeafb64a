// Drawing the window on the processor: the choice of renderer, the frame that
// follows the window's size and keeps its pictures, and the window showing
// exactly the frame the headless device draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "OffscreenFrame.h"
#include "engine/Texture2D.h"
#include "kit/TestKit.h"
#include "kit/VirtualDisplay.h"
#include "platform/RendererChoice.h"
#include "platform/WindowSurfaceRenderDevice.h"

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Vec2f;
using platform::WindowDrawing;

namespace {

// Four colours in four quarters, so that a turned or moved picture shows.
engine::RefPtr<engine::Texture2D> quarters() {
    // Two of the colours are translucent (alpha 160 and 90), so the comparisons also cover
    // blending with the background.
    const Color4B c[4] = {{250, 10, 10, 255}, {10, 250, 10, 255}, {10, 10, 250, 160}, {240, 240, 20, 90}};
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Row of quarters times two plus column: the pixel x 5, y 2 gives 0 * 2 + 1, the
            // second colour.
            const Color4B q = c[(y / 4) * 2 + x / 4];
            px.insert(px.end(), {q.r, q.g, q.b, q.a});
        }
    return engine::Texture2D::createWithPixels(8, 8, std::move(px));
}

// An upright copy and a turned one, the kinds of drawing the device takes different ways.
void drawScene(engine::Renderer& r, engine::Texture2D* t) {
    const Vec2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vec2f upright[4] = {{2, 2}, {18, 2}, {18, 18}, {2, 18}};
    // No edge of this quad is horizontal or vertical, and its vertex alpha of 200 is multiplied
    // into the picture's own alpha.
    const Vec2f turned[4] = {{30, 4}, {44, 10}, {38, 24}, {24, 18}};
    r.drawQuad(t, upright, uvs, {255, 255, 255, 255});
    r.drawQuad(t, turned, uvs, {255, 255, 255, 200});
}

// Each call builds its own frame, so the result carries nothing over from an earlier size or
// drawing and can serve as the reference picture.
std::vector<uint8_t> drawnOffscreen(int w, int h, engine::Texture2D* t) {
    OffscreenFrame f(w, h);
    f.begin();
    drawScene(f.renderer, t);
    f.end();
    return f.pixels;
}

TEST(WindowDrawing, ChoosesTheProcessorWithoutAskingGlWhereNoGpuCanAnswer) {
    struct Row {
        const char* hint;
        bool gpu;
        WindowDrawing expected;
    };
    // With an empty hint the GPU flag decides. "software" wins over a present GPU and in capitals
    // too, and another driver's name gives Named whatever the flag says.
    const Row rows[] = {
        {"", false, WindowDrawing::Processor},       {"", true, WindowDrawing::Gpu},
        {"software", true, WindowDrawing::Processor}, {"SOFTWARE", false, WindowDrawing::Processor},
        {"opengl", false, WindowDrawing::Named},      {"opengles2", true, WindowDrawing::Named},
    };
    for (const Row& r : rows)
        EXPECT_EQ(platform::chooseWindowDrawing(r.hint, r.gpu), r.expected) << "'" << r.hint << "' gpu " << r.gpu;
}

TEST(WindowDrawing, AGpuIsANodeInTheGraphicsDeviceFolder) {
#ifndef __linux__
    GTEST_SKIP() << "only Linux is asked for its device nodes";
#endif
    // Only the path is built here; the folder itself comes later, so the first check meets a
    // missing folder.
    const fs::path scratch = testkit::testDir("brolt-dri"), dir = scratch / "dri";
    EXPECT_FALSE(platform::gpuDevicePresent(dir.string())) << "no folder";
    fs::create_directories(dir / "by-path");
    EXPECT_FALSE(platform::gpuDevicePresent(dir.string())) << "a folder with no device";
    for (const char* node : {"renderD128", "card0"}) {
        // An ordinary one-byte file is enough to count as a node. It is removed at the end of each
        // round, so that each name has to be recognised by itself.
        std::ofstream(dir / node).put('x');
        EXPECT_TRUE(platform::gpuDevicePresent(dir.string())) << node;
        fs::remove(dir / node);
    }
    fs::remove_all(scratch);
}

// The GL libraries this process has mapped (a driver on the processor brings LLVM).
int glLibrariesMapped() {
    // A library mapped in several pieces is counted once per matching line, so the number is no
    // count of libraries; the callers compare it with 0.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    int n = 0;
    while (std::getline(maps, line))
        for (const char* lib : {"libGLX_mesa", "LLVM", "swrast", "gallium"}) n += line.find(lib) != std::string::npos;
    return n;
}

TEST(WindowDrawing, GlIsAskedInAChildThatTakesItsLibrariesAway) {
#ifndef __linux__
    GTEST_SKIP() << "only Linux asks a child";
#endif
    for (const char* name : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "SwiftShader Device"})
        EXPECT_TRUE(platform::isProcessorGl(name)) << name;
    // A real GPU's name can contain "LLVM" too, so that word alone must not mark a driver as
    // running on the processor.
    EXPECT_FALSE(platform::isProcessorGl("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)"));
    testkit::VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb here (deps.sh installs it)";
    // Set before the probe exists, so that a child started by it inherits this display and the x11
    // driver.
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The baseline: if GL were already mapped here, the same check after the probe could not tell
    // whether the child had kept its libraries to itself.
    ASSERT_EQ(glLibrariesMapped(), 0);
    platform::GlProbe probe;
    // An X server in memory has no GPU: GL there is on the processor, or missing.
    EXPECT_NE(probe.answer(), platform::GlProbe::Answer::Gpu);
    EXPECT_EQ(probe.answer(), probe.answer()) << "asked twice";
    EXPECT_EQ(glLibrariesMapped(), 0) << "the child's GL came into this process";
    // The environment belongs to the whole process, so tests that run later would otherwise see
    // x11 and this display.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
}

TEST(WindowDrawing, AResizedFrameKeepsItsPictures) {
    auto tex = quarters();
    OffscreenFrame f(24, 16);
    f.begin();
    drawScene(f.renderer, tex.get());
    f.end();
    // Taken after the first drawing, when the picture has been handed to the device; an upload
    // after the resize would show as another handle or a second live texture.
    const uintptr_t handle = tex->deviceHandle;
    ASSERT_TRUE(f.device->resize(48, 32));
    EXPECT_EQ(f.device->pixelWidth(), 48);
    f.begin();
    drawScene(f.renderer, tex.get());
    f.end();
    // Compared before drawnOffscreen below draws the same texture on another frame's device.
    EXPECT_EQ(tex->deviceHandle, handle) << "the picture was uploaded again";
    EXPECT_EQ(f.device->liveTextureCount(), 1);
    EXPECT_EQ(f.width, 48);
    EXPECT_EQ(f.pixels, drawnOffscreen(48, 32, tex.get())) << "the moved picture draws otherwise";
}

class WindowSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL's dummy display gives a window with a surface in memory, as a real one has.
        testkit::useDummyDrivers();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
        // Has to be set before the window's surface is first asked for: "0" keeps SDL from backing
        // that surface with an accelerated renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        window = SDL_CreateWindow("test", 0, 0, 48, 32, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped or failed, so the window may still be
        // null here.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Window* window = nullptr;
};

TEST_F(WindowSurfaceTest, TheWindowShowsTheHeadlessFrameAtEverySize) {
    auto tex = quarters();
    // The device is local to the test body and therefore goes before TearDown destroys the window
    // it draws to.
    auto device = platform::WindowSurfaceRenderDevice::create(window);
    ASSERT_TRUE(device);
    std::vector<uint8_t> shown;
    int w = 0, h = 0;
    EXPECT_FALSE(device->readPixels(shown, w, h)) << "nothing was shown yet";
    {
        // The inner scope ends the renderer before the device it points to.
        engine::Renderer renderer(device.get());
        // The first size is the one SetUp made; then the window grows and shrinks in both
        // directions, so a frame kept from the size before would show.
        for (auto [width, height] : {std::pair{48, 32}, {64, 40}, {40, 24}}) {
            // The device is not told of the new size: it has to find it from the window by the
            // time pixelWidth is asked, before beginFrame.
            SDL_SetWindowSize(window, width, height);
            EXPECT_EQ(device->pixelWidth(), width);
            EXPECT_EQ(device->pixelHeight(), height);
            device->beginFrame(OffscreenFrame::kClear);
            drawScene(renderer, tex.get());
            device->endFrame();
            ASSERT_TRUE(device->readPixels(shown, w, h));
            ASSERT_EQ(w, width);
            ASSERT_EQ(h, height);
            std::vector<uint8_t> headless = drawnOffscreen(width, height, tex.get());
            // The window has no alpha to show: compare it as opaque.
            for (size_t i = 3; i < headless.size(); i += 4) headless[i] = 255;
            EXPECT_EQ(shown, headless) << width << "x" << height;
        }
    }
}

}  // namespace

// The window drawn on the processor: the frame is drawn exactly as the
// headless one (an RGBA frame in memory, OffscreenRenderDevice), then copied
// into the window's own surface and shown. So a headless screenshot and the
// window show the same pixels, and no GPU library is loaded for the window.
#pragma once

#include <memory>

#include "platform/OffscreenRenderDevice.h"

struct SDL_Window;

namespace platform {

class WindowSurfaceRenderDevice : public OffscreenRenderDevice {
public:
    // nullptr (and one line on stderr) when the window has no surface to draw into.
    // SDL_HINT_FRAMEBUFFER_ACCELERATION should be "0" first, or SDL may put GL behind the surface.
    static std::unique_ptr<WindowSurfaceRenderDevice> create(SDL_Window* window);

    // The window's size: the frame follows it at the next beginFrame.
    int pixelWidth() const override;
    int pixelHeight() const override;
    void beginFrame(engine::Color4B clear) override;
    // Draws the frame, then shows it in the window.
    void endFrame() override;
    // What the window shows: read back from its surface.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

private:
    WindowSurfaceRenderDevice(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* frame);
    SDL_Window* window_;
    bool shown_ = false;   // the window's surface holds a finished frame
};

}  // namespace platform

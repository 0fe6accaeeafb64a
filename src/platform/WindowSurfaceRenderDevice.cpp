/*
 * Puts the frames drawn by OffscreenRenderDevice into a window by copying them onto the window's
 * surface. beginFrame fits the frame to the window before anything is drawn, the base class does
 * the drawing, and endFrame copies and shows the result. shown_ ties endFrame to readPixels, which
 * gives pixels only after a frame was shown.
 */
#include "platform/WindowSurfaceRenderDevice.h"

#include <SDL.h>

#include "engine/Log.h"

namespace platform {

std::unique_ptr<WindowSurfaceRenderDevice> WindowSurfaceRenderDevice::create(SDL_Window* window) {
    // A null window ends in the same warning and null result as a window without a surface.
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!shown) {
        engine::logMessage(engine::LogLevel::Warning,
                           "WindowSurfaceRenderDevice: the window has no surface to draw into: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!makeFrame(shown->w, shown->h, frame, renderer)) return nullptr;
    return std::unique_ptr<WindowSurfaceRenderDevice>(new WindowSurfaceRenderDevice(window, renderer, frame));
}

WindowSurfaceRenderDevice::WindowSurfaceRenderDevice(SDL_Window* window, SDL_Renderer* renderer, SDL_Surface* frame)
    : OffscreenRenderDevice(renderer, frame), window_(window) {}

// Asks the window, not the renderer, so beginFrame sees a new size while the frame still has the
// old one.
int WindowSurfaceRenderDevice::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return w;
}

int WindowSurfaceRenderDevice::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    return h;
}

void WindowSurfaceRenderDevice::beginFrame(engine::Color4B clear) {
    // A failed resize keeps the old frame: drawn at the old size, still shown.
    resize(pixelWidth(), pixelHeight());
    OffscreenRenderDevice::beginFrame(clear);
}

void WindowSurfaceRenderDevice::endFrame() {
    OffscreenRenderDevice::endFrame();
    // Fetched each frame: SDL makes the surface anew when the window changes size.
    SDL_Surface* shown = SDL_GetWindowSurface(window_);
    // Reset before anything can fail, so that after an early return readPixels refuses.
    shown_ = false;
    if (!shown) return;
    // The frame replaces the window's old contents instead of being blended over them.
    SDL_SetSurfaceBlendMode(frame(), SDL_BLENDMODE_NONE);
    // The copy does not scale: a frame left at another size is placed at the top left and clipped.
    if (SDL_BlitSurface(frame(), nullptr, shown, nullptr) != 0 || SDL_UpdateWindowSurface(window_) != 0) {
        engine::logMessage(engine::LogLevel::Error, "WindowSurfaceRenderDevice: cannot show the frame: %s",
                           SDL_GetError());
        return;
    }
    shown_ = true;
}

bool WindowSurfaceRenderDevice::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    SDL_Surface* shown = shown_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!shown) return false;
    rgba.resize(size_t(shown->w) * size_t(shown->h) * 4);
    // The window's surface has its own pixel format and row length; the result is RGBA with packed
    // rows.
    if (SDL_ConvertPixels(shown->w, shown->h, shown->format->format, shown->pixels, shown->pitch, SDL_PIXELFORMAT_RGBA32,
                          rgba.data(), shown->w * 4) != 0) {
        engine::logMessage(engine::LogLevel::Error, "WindowSurfaceRenderDevice: cannot read the window: %s",
                           SDL_GetError());
        return false;
    }
    width = shown->w;
    height = shown->h;
    return true;
}

}  // namespace platform

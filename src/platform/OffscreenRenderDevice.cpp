/*
 * Makes headless frames with SDL's software renderer, drawing into a surface in memory that
 * readPixels copies out as packed RGBA rows. Surface and renderer are made as a pair by makeFrame,
 * both for the first frame and for a resize, and the base class is then given the new surface's
 * rows through setDirectTarget. endFrame comes before readPixels: it alone calls settleClear,
 * while both flush SDL's queued drawing.
 */
#include "platform/OffscreenRenderDevice.h"

#include <SDL.h>

#include "engine/Log.h"

namespace platform {

bool OffscreenRenderDevice::makeFrame(int width, int height, SDL_Surface*& surface, SDL_Renderer*& renderer) {
    if (width <= 0 || height <= 0) {
        engine::logMessage(engine::LogLevel::Warning, "OffscreenRenderDevice: bad frame size %dx%d", width, height);
        return false;
    }
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::logMessage(engine::LogLevel::Error, "OffscreenRenderDevice: cannot make a %dx%d frame: %s", width,
                           height, SDL_GetError());
        return false;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        engine::logMessage(engine::LogLevel::Warning, "OffscreenRenderDevice: no software renderer: %s",
                           SDL_GetError());
        // The caller's reference still holds the freed pointer, so both out values count only when
        // true is returned.
        SDL_FreeSurface(surface);
        return false;
    }
    return true;
}

std::unique_ptr<OffscreenRenderDevice> OffscreenRenderDevice::create(int width, int height) {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!makeFrame(width, height, surface, renderer)) return nullptr;
    return std::unique_ptr<OffscreenRenderDevice>(new OffscreenRenderDevice(renderer, surface));
}

bool OffscreenRenderDevice::resize(int width, int height) {
    if (width == surface_->w && height == surface_->h) return true;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (!makeFrame(width, height, surface, renderer)) return false;
    // The new pair is complete before the old one is touched, so a failure up to here leaves
    // surface_ and its pixels as they were.
    if (!moveToRenderer(renderer)) {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_FreeSurface(surface_);
    surface_ = surface;
    // The rows given to setDirectTarget earlier belonged to the surface just freed, so it must be
    // told the new address, pitch and size.
    setDirectTarget({static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h});
    return true;
}

OffscreenRenderDevice::OffscreenRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface)
    : SdlRenderDevice(renderer), surface_(surface) {
    setDirectTarget({static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h});
}

OffscreenRenderDevice::~OffscreenRenderDevice() {
    // The renderer draws into the surface, so it goes first.
    shutdown();
    SDL_FreeSurface(surface_);
}

void OffscreenRenderDevice::endFrame() {
    if (!sdlRenderer()) return;
    settleClear();
    SDL_RenderFlush(sdlRenderer());
}

bool OffscreenRenderDevice::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!sdlRenderer()) return false;
    SDL_RenderFlush(sdlRenderer());
    const int w = surface_->w, h = surface_->h;
    rgba.resize(size_t(w) * size_t(h) * 4);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const auto* src = static_cast<const uint8_t*>(surface_->pixels);
    // Row by row, because the surface's pitch may be larger than w * 4. At a width of 100, row 2
    // starts at byte 800 of rgba but at 2 * pitch in the surface.
    for (int y = 0; y < h; ++y)
        std::copy(src + size_t(y) * size_t(surface_->pitch), src + size_t(y) * size_t(surface_->pitch) + size_t(w) * 4,
                  rgba.begin() + long(y) * w * 4);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    width = w;
    height = h;
    return true;
}

}  // namespace platform

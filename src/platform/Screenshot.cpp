/*
 * Writes a block of RGBA bytes to a PNG file through SDL_image, after checking that the block is
 * large enough for its size.
 */
#include "platform/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"

namespace platform {

bool Screenshot::savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // Multiplied as size_t so that large sizes do not overflow int; 100x50 needs 20000 bytes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        engine::logMessage(engine::LogLevel::Warning, "%s: no picture to save (%dx%d)", path.c_str(), width, height);
        return false;
    }
    // The surface borrows rgba's memory without copying it, so freeing the surface leaves the
    // pixels to the caller.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        engine::logMessage(engine::LogLevel::Error, "%s: cannot wrap the picture: %s", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        engine::logMessage(engine::LogLevel::Error, "%s: cannot write the PNG: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform

/*
 * Wraps the caller's pixels in a temporary SDL surface and lets SDL_image write it as a PNG.
 */
#include "platform/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace platform {

bool Screenshot::savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // A 10x10 picture needs 400 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        std::fprintf(stderr, "%s: no picture to save (%dx%d)\n", path.c_str(), width, height);
        return false;
    }
    // The surface borrows the vector's memory without copying, hence the const_cast, and freeing
    // it later leaves the pixels alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "%s: cannot wrap the picture: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        std::fprintf(stderr, "%s: cannot write the PNG: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace platform

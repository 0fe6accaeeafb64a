// A picture the program wrote, read back through SDL_image, so the tests see
// the file as any viewer would.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

namespace platformtest {

struct PngPicture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;   // rows from the top; empty when the file cannot be read

    // The pixel at (x, y) as one RGBA word.
    uint32_t pixel(int x, int y) const {
        uint32_t v = 0;
        std::memcpy(&v, &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4], 4);
        return v;
    }
};

inline PngPicture loadPng(const std::filesystem::path& path) {
    PngPicture p;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return p;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return p;
    p.w = c->w;
    p.h = c->h;
    for (int y = 0; y < c->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
        p.rgba.insert(p.rgba.end(), row, row + c->w * 4);
    }
    SDL_FreeSurface(c);
    return p;
}

// The distinct colours among every step-th pixel of every step-th row from top to bottom.
inline size_t coloursIn(const PngPicture& p, int top, int bottom, int step) {
    std::set<uint32_t> seen;
    for (int y = top; y < bottom && y < p.h; y += step)
        for (int x = 0; x < p.w; x += step) seen.insert(p.pixel(x, y));
    return seen.size();
}

// The pixels that differ between two pictures of the same size.
inline size_t differingPixels(const PngPicture& a, const PngPicture& b) {
    size_t n = 0;
    for (size_t i = 0; i + 4 <= a.rgba.size() && i + 4 <= b.rgba.size(); i += 4)
        n += std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0;
    return n;
}

}  // namespace platformtest

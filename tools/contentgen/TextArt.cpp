/*
 * Draws text through SDL_ttf into canvases, either as a plain mask or filled and outlined. open
 * sets a shared font path, mask takes the font of the asked size from a cache that opens it on
 * first use, and close releases the fonts and the library. As the cache knows only sizes, close
 * must come before opening another font file.
 */
#include "TextArt.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace contentgen::art {

namespace {

std::string gFontPath;
std::map<int, TTF_Font*> gFonts;

TTF_Font* fontOfSize(int size) {
    if (gFontPath.empty()) return nullptr;
    auto it = gFonts.find(size);
    if (it != gFonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(gFontPath.c_str(), size);
    if (!f) std::fprintf(stderr, "contentgen: font %s: %s\n", gFontPath.c_str(), TTF_GetError());
    // A failed size is stored as null too, so it is neither retried nor reported again until
    // close.
    gFonts[size] = f;
    return f;
}

}  // namespace

bool TextArt::open(const std::string& fontPath) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        std::fprintf(stderr, "contentgen: the font library does not start: %s\n", TTF_GetError());
        return false;
    }
    gFontPath = fontPath;
    return fontOfSize(24) != nullptr;
}

void TextArt::close() {
    // Fonts have to be closed while the library still runs.
    for (auto& [size, f] : gFonts)
        if (f) TTF_CloseFont(f);
    gFonts.clear();
    gFontPath.clear();
    if (TTF_WasInit()) TTF_Quit();
}

Canvas TextArt::mask(const std::string& text, int size) {
    TTF_Font* f = fontOfSize(size);
    if (!f || text.empty()) return Canvas();
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return Canvas();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return Canvas();
    Canvas c(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are pitch bytes apart, which can be more than four a pixel; RGBA32 puts alpha in
        // the fourth byte.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        for (int x = 0; x < rgba->w; ++x) c.setPixel(x, y, Rgba{1, 1, 1, float(row[x * 4 + 3]) / 255.0f});
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return c;
}

Canvas TextArt::styled(const std::string& text, int size, const Paint& fill, float outline, Rgba outlineColour) {
    Canvas m = mask(text, size);
    if (m.empty()) return m;
    // For an outline of 2.5, pad is 5: the grown mask goes to 2 and the text to 5, which relies on
    // dilated adding 3 pixels a side.
    int pad = int(std::ceil(outline)) + 2;
    Canvas out(m.width() + 2 * pad, m.height() + 2 * pad);
    if (outline > 0) {
        Canvas grown = m.dilated(outline);
        out.fillMask(grown, float(pad) - std::ceil(outline), float(pad) - std::ceil(outline), solid(outlineColour));
    }
    out.fillMask(m, float(pad), float(pad), fill);
    return out;
}

}  // namespace contentgen::art

/*
 * Decodes and writes pictures with SDL_image and measures and draws text with SDL_ttf, handing
 * results to the engine as tightly packed RGBA bytes. Decoded pictures and rendered text both pass
 * through toRgba, which hides SDL's pixel formats and row padding. installMediaCodecs gives one
 * SdlMediaCodecs to the engine; it owns every opened font, so the faces openFont returns live only
 * as long as it does. The font library starts with the first openFont.
 */
#include "platform/SdlMediaCodecs.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "engine/MediaCodecs.h"

namespace platform {

namespace {

// Copies any SDL surface into RGBA rows; RGBA32 is R, G, B, A in memory order
// whatever the machine's endianness.
bool toRgba(SDL_Surface* surface, engine::RgbaPicture& out, std::string* error) {
    // This makes a new surface, freed below; the one passed in still belongs to the caller. If it
    // fails, out is left untouched.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        if (error) *error = std::string("cannot convert picture (") + SDL_GetError() + ")";
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    // SDL may pad its rows, so pitch can be larger than this. Copying row by row drops the
    // padding: a picture 3 pixels wide takes 12 bytes a row in out, whatever the pitch.
    const size_t row = size_t(rgba->w) * 4;
    out.pixels.resize(row * size_t(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + row * size_t(y),
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(rgba->pitch) * size_t(y), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Owns its TTF_Font and closes it, so copying is ruled out: two copies would close the same font
// twice.
class TtfFace : public engine::FontFace {
public:
    explicit TtfFace(TTF_Font* font) : font_(font) {}
    ~TtfFace() override { TTF_CloseFont(font_); }
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    int textWidth(const std::string& utf8) const override {
        int w = 0, h = 0;
        // Text that cannot be measured counts as 0 wide.
        return TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0 ? w : 0;
    }
    bool render(const std::string& utf8, const engine::Color4B& color, engine::RgbaPicture& out) const override {
        SDL_Surface* s = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{color.r, color.g, color.b, color.a});
        if (!s) return false;
        const bool ok = toRgba(s, out, nullptr);
        SDL_FreeSurface(s);
        return ok;
    }

private:
    TTF_Font* font_;
};

class SdlMediaCodecs : public engine::MediaCodecs {
public:
    SdlMediaCodecs() { IMG_Init(IMG_INIT_PNG); }
    ~SdlMediaCodecs() override {
        // Faces close before the font library stops.
        fonts_.clear();
        if (TTF_WasInit()) TTF_Quit();
    }

    bool decodePicture(const uint8_t* data, size_t size, engine::RgbaPicture& out, std::string* error) override {
        // SDL_RWFromConstMem takes its size as an int, and a larger value would wrap in the cast.
        if (size > size_t(INT_MAX)) return fail(error, "file too large");
        SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
        if (!rw) return fail(error, SDL_GetError());
        // The 1 has SDL_image close rw whether decoding succeeds or not, so no path here frees it.
        // rw reads data in place, which therefore has to stay valid until this returns.
        SDL_Surface* loaded = IMG_Load_RW(rw, 1);
        if (!loaded) return fail(error, std::string("cannot decode picture (") + IMG_GetError() + ")");
        const bool ok = toRgba(loaded, out, error);
        SDL_FreeSurface(loaded);
        return ok;
    }

    // rgba must hold width * height * 4 bytes without row padding: a 4 x 2 picture has rows of 16
    // bytes, 32 in all. The surface only borrows them, so freeing it leaves the vector alone.
    bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  std::string* error) override {
        // SDL only reads the pixels here, so the const_cast is safe.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!s) return fail(error, SDL_GetError());
        const int rc = IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return rc == 0 || fail(error, IMG_GetError());
    }

    // Open fonts are shared by every label for the program's lifetime.
    // Outlined glyphs come from a face of their own: changing a font's outline
    // would throw away its glyph cache every render.
    const engine::FontFace* openFont(const std::string& fullPath, int pointSize, int outline,
                                     std::string* error) override {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            fail(error, std::string("cannot start the font library (") + TTF_GetError() + ")");
            return nullptr;
        }
        auto key = std::make_tuple(fullPath, pointSize, outline);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
        // A failed open is not remembered, so the next call with the same key tries the file
        // again.
        TTF_Font* font = TTF_OpenFont(fullPath.c_str(), pointSize);
        if (!font) {
            fail(error, std::string("cannot open font (") + TTF_GetError() + ")");
            return nullptr;
        }
        TTF_SetFontOutline(font, outline);
        // The entry is made only once the font is open, so a lookup cannot find an empty one. The
        // face sits behind a unique_ptr, and its address holds as more fonts are added.
        auto& face = fonts_[key];
        face = std::make_unique<TtfFace>(font);
        return face.get();
    }

private:
    // Always returns false, so a caller can store the reason and return in one statement; error
    // may be null.
    static bool fail(std::string* error, const std::string& why) {
        if (error) *error = why;
        return false;
    }

    std::map<std::tuple<std::string, int, int>, std::unique_ptr<TtfFace>> fonts_;
};

}  // namespace

// Later calls do nothing, so the first codecs keep their place, and with them the faces they have
// handed out.
void installMediaCodecs() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::MediaCodecs::install(std::make_unique<SdlMediaCodecs>());
}

}  // namespace platform

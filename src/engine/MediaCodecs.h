#pragma once
// What the engine needs from the platform to turn files into pixels and back:
// decoding and writing PNG pictures, and rasterising TrueType text. The
// platform installs the real codecs at start-up (platform::installMediaCodecs);
// until then every call fails with one message saying so, so a program that
// forgot to install them is told, not crashed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

// RGBA, 8 bits a channel, rows from the top, straight alpha.
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// One font file at one point size and outline width, kept by the codecs.
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual int lineSkip() const = 0;
    // Width in pixels of one line of UTF-8 text; 0 when it cannot be measured.
    virtual int textWidth(const std::string& utf8) const = 0;
    // The line's glyphs in `color`; false when nothing could be drawn.
    virtual bool render(const std::string& utf8, const Color4B& color, RgbaPicture& out) const = 0;
};

class MediaCodecs {
public:
    virtual ~MediaCodecs() = default;

    // Decodes encoded picture bytes (PNG); on failure false and `error` says why.
    virtual bool decodePicture(const uint8_t* data, size_t size, RgbaPicture& out, std::string* error) = 0;
    // Writes RGBA rows as a PNG file; on failure false and `error` says why.
    virtual bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string* error) = 0;
    // Opens (once, then shares) a font; `outline` in pixels, 0 for none. The
    // face lives as long as the codecs; null and `error` on failure.
    virtual const FontFace* openFont(const std::string& fullPath, int pointSize, int outline, std::string* error) = 0;

    // The installed codecs, or stand-ins that fail with a message.
    static MediaCodecs& get();
    static void install(std::unique_ptr<MediaCodecs> codecs);
};

}  // namespace engine

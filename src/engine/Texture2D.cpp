/*
 * Keeps a picture's RGBA pixels, which can be dropped and read again through source_, and
 * describes rectangles of it as frames.
 */
#include "engine/Texture2D.h"

#include "engine/Log.h"
#include "engine/RenderDevice.h"

namespace engine {

RefPtr<Texture2D> Texture2D::createWithPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Widened to size_t before multiplying, so large sides do not overflow int; a 2x2 picture
    // needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        logMessage(LogLevel::Warning, "Texture2D: %dx%d picture with %zu bytes of pixels is not valid", width, height,
                   rgba.size());
        return nullptr;
    }
    RefPtr<Texture2D> t = makeRef<Texture2D>();
    t->width_ = width;
    t->height_ = height;
    t->pixels_ = std::move(rgba);
    return t;
}

const std::vector<uint8_t>& Texture2D::getPixels() const {
    // A failed read leaves pixels_ empty, so the caller gets an empty vector and the next call
    // tries again.
    if (pixels_.empty() && source_) {
        std::vector<uint8_t> again = source_();
        if (again.size() == size_t(width_) * size_t(height_) * 4) {
            pixels_ = std::move(again);
        } else {
            logMessage(LogLevel::Warning, "Texture2D: %s could not be read again as a %dx%d picture", path_.c_str(),
                       width_, height_);
        }
    }
    return pixels_;
}

void Texture2D::releasePixelsIfReloadable() {
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    if (source_) std::vector<uint8_t>().swap(pixels_);
}

Texture2D::~Texture2D() {
    if (device && deviceHandle) device->destroyTexture(deviceHandle);
}

RefPtr<SpriteFrame> SpriteFrame::create(Texture2D* texture, const RectF& rect, bool rotated, const Vec2f& offset,
                                        const SizeF& originalSize) {
    if (!texture) {
        logMessage(LogLevel::Warning, "SpriteFrame: a frame needs a texture");
        return nullptr;
    }
    RefPtr<SpriteFrame> f = makeRef<SpriteFrame>();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    SizeF upright = rotated ? SizeF(rect.size.height, rect.size.width) : rect.size;
    // Both sides must be above zero to count; otherwise a turned 30x40 rectangle gives 40x30.
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : upright;
    return f;
}

}  // namespace engine

// A picture in memory (RGBA, 8 bits a channel, first row at the top) and its
// handle on the render device, created when it is first drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    static RefPtr<Texture2D> createWithPixels(int width, int height, std::vector<uint8_t> rgba);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    SizeF getContentSize() const { return SizeF(float(width_), float(height_)); }
    // The picture's pixels; read again from their source if they were let go
    // (empty when that fails, with one message).
    const std::vector<uint8_t>& getPixels() const;
    // Where the pixels can be read again (a picture file). A texture that has
    // one lets its pixels go once the render device holds them: the device's
    // copy is what is drawn.
    using PixelSource = std::function<std::vector<uint8_t>()>;
    void setPixelSource(PixelSource source) { source_ = std::move(source); }
    // Called by the renderer after an upload.
    void releasePixelsIfReloadable();
    bool holdsPixels() const { return !pixels_.empty(); }
    // Where the picture came from, for messages.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

    // Render-device handle; 0 until the renderer uploads the picture.
    uintptr_t deviceHandle = 0;
    class RenderDevice* device = nullptr;

private:
    int width_ = 0, height_ = 0;
    mutable std::vector<uint8_t> pixels_;
    std::string path_;
    PixelSource source_;
};

// A rectangle of a texture as a sprite sheet describes it. rect is in texture
// pixels (origin top-left); a rotated frame is stored turned 90° clockwise in
// the texture, so rect.size is then (height, width) of the upright picture.
// offset moves the trimmed picture's centre from the centre of originalSize.
class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(Texture2D* texture, const RectF& rect, bool rotated = false,
                                      const Vec2f& offset = {}, const SizeF& originalSize = {});
    Texture2D* getTexture() const { return texture_.get(); }
    const RectF& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2f& getOffset() const { return offset_; }
    const SizeF& getOriginalSize() const { return originalSize_; }

private:
    RefPtr<Texture2D> texture_;
    RectF rect_;
    bool rotated_ = false;
    Vec2f offset_;
    SizeF originalSize_;
};

}  // namespace engine

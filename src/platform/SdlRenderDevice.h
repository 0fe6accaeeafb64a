// The render device on an SDL renderer: textured triangles through
// SDL_RenderGeometry with straight alpha blending. The window uses it as it is;
// the headless frame (OffscreenRenderDevice) runs the very same code on a
// software renderer, and draws what that renderer does slowly (turned
// pictures, translucent fills) into its frame itself, with PixelRasteriser.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <SDL_rect.h>

#include "engine/RenderDevice.h"
#include "platform/PixelRasteriser.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace platform {

class SdlRenderDevice : public engine::RenderDevice {
public:
    // Takes ownership of renderer; nullptr if it is null.
    static std::unique_ptr<SdlRenderDevice> create(SDL_Renderer* renderer);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int pixelWidth() const override;
    int pixelHeight() const override;
    uintptr_t createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(uintptr_t handle) override;
    void beginFrame(engine::Color4B clear) override;
    void drawTriangles(uintptr_t texture, const engine::DeviceVertex* vertices, int count) override;
    void endFrame() override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // A window frame is gone once presented: ask for a copy before endFrame.
    void setCaptureNextFrame(bool on) { captureNext_ = on; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    int liveTextureCount() const { return int(textures_.size()); }

protected:
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    // Frees every texture and the renderer; safe to call twice.
    void shutdown();
    // Reads the renderer's current target into rgba (rows from the top).
    bool readTarget(std::vector<uint8_t>& rgba, int& width, int& height);
    // The software renderer's target in memory: what SDL's software renderer
    // draws slowly (turned pictures, translucent fills) is drawn into it
    // directly. Textures made after this can be read, for their texels.
    void setDirectTarget(const PixelRows& target) { direct_ = target; }
    // The frame's clear, if it is still owed: only where the opaque pictures
    // drawn first do not cover the frame. Before anything else is drawn.
    void settleClear();
    // Draws from now on with next (a software renderer like the one in use),
    // every picture moved onto it; the old renderer is freed. The pictures
    // must be lockable (made after setDirectTarget). On failure nothing changes.
    bool moveToRenderer(SDL_Renderer* next);

private:
    struct TextureInfo {
        SDL_Texture* texture;
        bool opaque;   // every texel has alpha 255
        int blendMode;
        int width = 0, height = 0;
        // Regions of the sheet found wholly opaque or not, so that its opaque
        // pictures can be copied without blending. The few asked for (large
        // pictures: backdrops) are read from the texels once.
        std::vector<std::pair<SDL_Rect, bool>> regions;
    };
    bool regionOpaque(TextureInfo& info, const SDL_Rect& r);
    void setTextureBlend(TextureInfo& info, bool blend);
    void flush(SDL_Texture* texture, bool blend);
    // Everything SDL was given so far goes onto the target, before direct drawing.
    void flushForDirect(TextureInfo* info, bool blend);
    bool hasDirectTarget() const { return direct_.pixels != nullptr; }
    // An opaque rectangle about to be drawn while the clear is owed.
    void coverOpaque(const SDL_Rect& r);

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;   // a software renderer: upright rectangles get its fast paths
    // By handle: handles stay the same when the pictures move to another renderer.
    std::unordered_map<uintptr_t, TextureInfo> textures_;
    uintptr_t nextHandle_ = 1;
    std::vector<SDL_Vertex> vertices_;
    std::vector<uint8_t> captured_;
    int capturedW_ = 0, capturedH_ = 0;
    bool captureNext_ = false;
    PixelRows direct_;
    static constexpr size_t kMaxCovers = 8;
    bool clearPending_ = false;
    engine::Color4B clearColor_;
    std::vector<SDL_Rect> coveredFirst_;
};

}  // namespace platform

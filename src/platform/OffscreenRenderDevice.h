// The headless frame: an SDL software renderer drawing into an RGBA surface in
// memory. Same drawing code as the window; no display needed.
#pragma once

#include <memory>

#include "platform/SdlRenderDevice.h"

struct SDL_Surface;

namespace platform {

class OffscreenRenderDevice : public SdlRenderDevice {
public:
    // nullptr (and one line on stderr) when the frame cannot be made.
    static std::unique_ptr<OffscreenRenderDevice> create(int width, int height);
    ~OffscreenRenderDevice() override;

    void endFrame() override;
    // The frame in memory, available at any time after endFrame.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    // A new, empty frame of this size; the pictures stay. False (and one line
    // on stderr) when it cannot be made: the old frame stays.
    bool resize(int width, int height);

protected:
    // An RGBA frame and the software renderer drawing into it; false (and one
    // line on stderr) when either cannot be made.
    static bool makeFrame(int width, int height, SDL_Surface*& surface, SDL_Renderer*& renderer);
    OffscreenRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Surface* frame() const { return surface_; }

private:
    SDL_Surface* surface_;
};

}  // namespace platform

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

private:
    OffscreenRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface);
    SDL_Surface* surface_;
};

}  // namespace platform

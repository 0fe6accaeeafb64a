// How the window is drawn, chosen before anything is loaded for it: a GPU
// library costs tens of milliseconds and megabytes, so it is loaded only where
// it may be used.
#pragma once

#include <string>

namespace platform {

enum class WindowDrawing {
    Processor,   // the frame drawn as headless, into the window's own surface
    Gpu,         // SDL's accelerated renderer, unless its GL turns out to run on the processor
    Named,       // the renderer the player named in SDL_RENDER_DRIVER, as it is
};

// driverHint: SDL_RENDER_DRIVER ("" when unset); gpuPresent: gpuDevicePresent().
WindowDrawing chooseWindowDrawing(const std::string& driverHint, bool gpuPresent);

// Whether the system shows a graphics device a GPU driver could use. On Linux
// that is a node in /dev/dri: without one, GL could only run on the processor.
// Elsewhere the answer is yes, and GL itself is asked.
bool gpuDevicePresent(const std::string& driDir = "/dev/dri");

}  // namespace platform

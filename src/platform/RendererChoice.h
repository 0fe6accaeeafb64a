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

// Whether a GL renderer name is a driver that draws on the processor (llvmpipe and the like).
bool isProcessorGl(const std::string& glRenderer);

// Asks GL where it draws, in a child process, so that the parent never loads
// a GL library it will not use (a driver on the processor keeps tens of
// megabytes and dozens of threads resident). Start it before SDL's video
// starts; the answer comes while the window opens. Only Linux has a child
// asked; elsewhere GL is taken to be on a GPU.
class GlProbe {
public:
    enum class Answer { Gpu, Processor, None };
    GlProbe();
    ~GlProbe();
    GlProbe(const GlProbe&) = delete;
    GlProbe& operator=(const GlProbe&) = delete;
    // Waits for the child (a few seconds at most: then None).
    Answer answer();

private:
    int pid_ = -1, fd_ = -1;
    bool asked_ = false;
    Answer answer_ = Answer::Gpu;
};

}  // namespace platform

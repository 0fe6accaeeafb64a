// The runner: owns the render device (a window, or the offscreen frame when
// headless) and the renderer, launches the game through its delegate, then
// steps the director once per frame with a fixed step and draws. In a window
// frames are paced to the director's frame interval; headless they run as
// fast as they can, and only the frames a screenshot takes are drawn. Input reaches the game only between two steps, and a
// frame is one step: while the director is stopped (background) no frame
// passes, so frame numbers count game steps on any machine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ApplicationDelegate.h"
#include "platform/RendererChoice.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Renderer;
}

namespace platform {

class SdlInput;
class SdlRenderDevice;
struct InputRecord;

struct ApplicationConfig {
    bool headless = false;
    int width = 1136, height = 640;   // window or offscreen frame, pixels
    long frames = 0;                  // stop after this many frames; 0: no limit
    // (frame, path): save the picture of that frame (frame 1 is the first stepped frame).
    std::vector<std::pair<long, std::string>> screenshots;
    // Headless, only the frames a screenshot takes are drawn: nothing else
    // looks at the picture, and the step never depends on drawing. This draws
    // every frame all the same (to measure drawing, or to see it in a profile).
    bool drawEveryFrame = false;
    bool fullscreen = false;          // window: start in full screen (the desktop's size)
    std::string iconFile;             // window: a PNG for its icon; empty: none
    // window: pad mappings in SDL's gamecontrollerdb.txt format, added to
    // SDL's own and SDL_GAMECONTROLLERCONFIG's; a missing file is none.
    std::string controllerMappingsFile;
    // Asked at each focus loss: whether it sends the game to the background
    // (minimising and the system's suspend always do). Empty: it does.
    std::function<bool()> pauseOnFocusLoss;
    // The host calls runFrame at its own display's rate and keeps the time
    // (the browser): runFrame never waits.
    bool pacedByHost = false;
};

class Application {
public:
    explicit Application(ApplicationConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // start, frames until the limit, the window closing or the director
    // ending, then stop. Exit code: 0, or 1 if launch or a screenshot failed.
    int run(engine::ApplicationDelegate& delegate);

    // The pieces of run, for tests that drive the loop themselves.
    bool start(engine::ApplicationDelegate& delegate);
    // One frame: input, one director step, drawing, screenshots. False when the run is over.
    bool runFrame();
    void stop();

    // Window and application events (background/foreground, resize, quit) and input.
    void handleEvent(const SDL_Event& event);

    // Called with the frame number after the window's input and before the
    // step (scripted input goes in here), and after the step (the trace).
    using FrameHook = std::function<void(long frame)>;
    void setFrameHooks(FrameHook beforeStep, FrameHook afterStep);
    // Hears every key and touch of the window before the game gets it.
    void setInputObserver(std::function<void(const InputRecord&)> observer);

    // Whether a window has a display to open on: DISPLAY or WAYLAND_DISPLAY
    // is set, or SDL_VIDEODRIVER chooses the video driver. When not, says so
    // in one line. (A display that cannot be reached is found when the window
    // opens: SDL's invisible stand-ins are no display.)
    static bool findDisplay();

    // Ctrl+C and SIGTERM end the run as closing the window does: the frame
    // in progress finishes, then the normal shutdown.
    static void installStopSignals();
    static void requestStop();

    // Full screen at the desktop's size, or back to the window.
    void toggleFullscreen();
    bool isFullscreen() const;
    // The name of the renderer in use ("software", "opengl", ...; "offscreen" headless).
    std::string rendererName() const;

    long frame() const { return frame_; }
    bool isInBackground() const { return background_; }
    bool hadErrors() const { return failed_; }
    engine::Renderer* renderer() const { return renderer_.get(); }
    SdlRenderDevice* device() const { return device_.get(); }

private:
    bool openWindow();
    SDL_Window* createWindow();
    std::unique_ptr<SdlRenderDevice> createWindowDevice(WindowDrawing way);
    void setWindowIcon(SDL_Window* window);
    void updateGeometry();
    void updateBackground();
    void drawFrame(bool capture);
    void saveScreenshots();
    void pace();

    ApplicationConfig config_;
    engine::ApplicationDelegate* delegate_ = nullptr;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderDevice> device_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    bool sdlVideo_ = false;
    bool sdlControllers_ = false;
    bool started_ = false;
    bool quit_ = false;
    bool iconSet_ = false;   // the window's icon, set after its first frame
    bool failed_ = false;
    long frame_ = 0;
    // Background is any of: minimised, unfocused, suspended by the system.
    bool minimized_ = false, focused_ = true, suspended_ = false, background_ = false;
    uint64_t nextFrameAt_ = 0;   // performance-counter ticks
    FrameHook beforeStep_, afterStep_;
    std::function<void(const InputRecord&)> inputObserver_;
};

}  // namespace platform

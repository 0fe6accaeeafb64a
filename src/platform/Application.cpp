#include "platform/Application.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/WindowControl.h"
#include "platform/OffscreenRenderDevice.h"
#include "platform/RendererChoice.h"
#include "platform/Screenshot.h"
#include "platform/SdlInput.h"
#include "platform/SdlRenderDevice.h"
#include "platform/WindowSurfaceRenderDevice.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace platform {

using engine::Director;

namespace {

// Shared by the whole process, since a signal handler has no Application to talk to. The handler
// does nothing but this store; runFrame picks it up at the start of the next frame.
std::atomic<bool> stopRequested{false};

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

void sayNoDisplay(const char* why) {
    engine::logMessage(engine::LogLevel::Error,
                       "no display to open the window on (%s); run with --headless to play without one", why);
}

extern "C" void onStopSignal(int) { stopRequested.store(true); }

}  // namespace

// Call this before start: SDL looks at the hint when its event system comes up.
void Application::installStopSignals() {
    // SDL would turn these into a quit event only while its video runs; one
    // way for the window and headless runs alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

void Application::requestStop() { stopRequested.store(true); }

bool Application::findDisplay() {
#ifdef __EMSCRIPTEN__
    return true;   // the page's canvas
#endif
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("SDL_VIDEODRIVER")) return true;
    sayNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
}

Application::Application(ApplicationConfig config) : config_(std::move(config)) {}

// Does nothing more when stop has already run, because stop returns at once if nothing is open.
Application::~Application() { stop(); }

int Application::run(engine::ApplicationDelegate& delegate) {
    if (!start(delegate)) {
        // A failed start may leave the video system or a window open, so it needs the same
        // shutdown as a finished run.
        stop();
        return 1;
    }
    while (runFrame()) {
    }
    stop();
    return failed_ ? 1 : 0;
}

bool Application::start(engine::ApplicationDelegate& delegate) {
    if (started_) return true;
    delegate_ = &delegate;
    if (config_.headless) {
        device_ = OffscreenRenderDevice::create(config_.width, config_.height);
        if (!device_) {
            failed_ = true;
            return false;
        }
    } else if (!openWindow()) {
        failed_ = true;
        return false;
    }
    renderer_ = std::make_unique<engine::Renderer>(device_.get());
    input_ = std::make_unique<SdlInput>([] { return Director::getInstance()->getEventDispatcher(); },
                                        [](engine::Vec2f px) { return Director::getInstance()->convertPixelToWorld(px); });
    if (inputObserver_) input_->setObserver(inputObserver_);
    if (window_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        sdlControllers_ = true;
        if (!config_.controllerMappingsFile.empty()) SdlInput::loadControllerMappings(config_.controllerMappingsFile);
        input_->openControllers();
    }
    updateGeometry();
    started_ = true;
    if (!delegate_->didFinishLaunching()) {
        engine::logMessage(engine::LogLevel::Error, "the game did not finish launching");
        failed_ = true;
        return false;
    }
    nextFrameAt_ = SDL_GetPerformanceCounter();
    return true;
}

bool Application::openWindow() {
    if (!findDisplay()) return false;
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    WindowDrawing way = chooseWindowDrawing(hint ? hint : "", gpuDevicePresent());
    // Where GL may be on a GPU, a child asks it while the window opens.
    std::optional<GlProbe> probe;
    if (way == WindowDrawing::Gpu) probe.emplace();
    // The game reads no typed text, so X's input method need not parse the
    // locale's table of compose sequences (thousands of lines, about 8 ms of
    // the start) when SDL opens it: it gets an empty one while the video
    // starts, unless the player has chosen a table. Nothing started later
    // (the browser for a store page) inherits it.
    const bool emptyComposeTable = !isSet("XCOMPOSEFILE");
    if (emptyComposeTable) setenv("XCOMPOSEFILE", "/dev/null", 1);
    const int videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (emptyComposeTable) unsetenv("XCOMPOSEFILE");
    if (videoStarted != 0) {
        engine::logMessage(engine::LogLevel::Error, "cannot start the video system: %s", SDL_GetError());
        return false;
    }
    sdlVideo_ = true;
    // Without a display SDL falls back to drivers that draw nowhere, and the
    // game would run unseen for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !isSet("SDL_VIDEODRIVER") && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        sayNoDisplay("SDL reaches no X or Wayland display");
        return false;
    }
    engine::ContextAttributes a = delegate_->contextAttributes();
    // Only a GL-backed renderer reads these; the others ignore them.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    window_ = createWindow();
    if (!window_) return false;
    if (probe && probe->answer() != GlProbe::Answer::Gpu) way = WindowDrawing::Processor;
    device_ = createWindowDevice(way);
    if (!device_) {
        engine::logMessage(engine::LogLevel::Error, "cannot draw into the window: %s", SDL_GetError());
        return false;
    }
    engine::WindowControl::install({[this] { return isFullscreen(); },
                                    [this](bool on) {
                                        if (on != isFullscreen()) toggleFullscreen();
                                    }});
    return true;
}

SDL_Window* Application::createWindow() {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
    // The page draws with WebGL: a window made for GL from the start, which
    // SDL would otherwise hide and show again to remake it, a false trip
    // to the background before the first frame.
    flags |= SDL_WINDOW_OPENGL;
#endif
    SDL_Window* window = SDL_CreateWindow("Brolt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                                          config_.height, flags);
    if (!window) {
        engine::logMessage(engine::LogLevel::Error, "cannot open a %dx%d window: %s", config_.width, config_.height,
                           SDL_GetError());
        return nullptr;
    }
    iconSet_ = false;
    return window;
}

// The GPU where there is one; where there is none, or GL runs on the
// processor, the frame drawn as headless, into the window's own surface.
// SDL_RENDER_DRIVER in the environment still chooses for the player (way).
std::unique_ptr<SdlRenderDevice> Application::createWindowDevice(WindowDrawing way) {
#ifdef __EMSCRIPTEN__
    // The page always draws with WebGL, whatever runs it underneath.
    return SdlRenderDevice::create(SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED));
#endif
    if (way != WindowDrawing::Processor)
        if (SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
            return SdlRenderDevice::create(r);
    // Else SDL would ask GL whether to put it behind the window's surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return WindowSurfaceRenderDevice::create(window_);
}

void Application::setWindowIcon(SDL_Window* window) {
    if (config_.iconFile.empty()) return;
    SDL_Surface* icon = IMG_Load(config_.iconFile.c_str());
    if (!icon) {
        engine::logMessage(engine::LogLevel::Warning, "no window icon: %s", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void Application::toggleFullscreen() {
    if (!window_) return;
#ifdef __EMSCRIPTEN__
    // The page goes full screen and the canvas follows its size; the page
    // reports the change when it has happened.
    web::WebPage::setFullscreen(!isFullscreen());
    return;
#endif
    SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (device_) updateGeometry();
    engine::WindowControl::notifyChanged(isFullscreen());
}

bool Application::isFullscreen() const {
#ifdef __EMSCRIPTEN__
    return window_ && web::WebPage::isFullscreen();
#endif
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::string Application::rendererName() const {
    if (!window_) return "offscreen";
    SDL_RendererInfo info;
    SDL_Renderer* r = SDL_GetRenderer(window_);
    if (!r) return "software";   // the frame drawn on the processor, shown in the window's surface
    return SDL_GetRendererInfo(r, &info) == 0 ? info.name : "";
}

// Needs device_ and input_. Input gets both sizes because they can differ: a 1136x640 window on a
// double-density screen has 2272x1280 pixels. The director gets pixels only, and an empty size is
// not passed to it.
void Application::updateGeometry() {
    const int pw = device_->pixelWidth(), ph = device_->pixelHeight();
    int ww = pw, wh = ph;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    input_->setGeometry(ww, wh, pw, ph);
    if (pw > 0 && ph > 0) Director::getInstance()->setFrameSize(engine::SizeF(float(pw), float(ph)));
    if (started_ && delegate_) delegate_->didChangeFrameSize();
}

void Application::stop() {
    // sdlVideo_ is part of the test because video may be running with no window or device to show
    // for it.
    if (!device_ && !window_ && !sdlVideo_) return;
    // Held keys and touches are let go while the delegate and device still exist.
    if (input_) input_->cancelAll();
    input_.reset();   // closes the controllers
    if (sdlControllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sdlControllers_ = false;
    // The renderer hands its textures back to the device, so it goes first.
    renderer_.reset();
    device_.reset();
    if (window_) engine::WindowControl::install({});
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo_ = false;
    // frame_, quit_ and failed_ keep their values: run reads failed_ after stop to choose its exit
    // code.
    started_ = false;
    delegate_ = nullptr;
}

void Application::setFrameHooks(FrameHook beforeStep, FrameHook afterStep) {
    beforeStep_ = std::move(beforeStep);
    afterStep_ = std::move(afterStep);
}

void Application::setInputObserver(std::function<void(const InputRecord&)> observer) {
    inputObserver_ = std::move(observer);
    if (input_) input_->setObserver(inputObserver_);
}

void Application::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        return;
    case SDL_KEYDOWN:
        // The window's own keys never reach the game.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                              (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
            toggleFullscreen();
            return;
        }
        if (input_) input_->handleEvent(e);
        return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        suspended_ = true;
        updateBackground();
        return;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
        suspended_ = false;
        updateBackground();
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        // Shown and hidden say nothing of a minimise: a window that opens is
        // reported shown, hidden, shown.
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!config_.pauseOnFocusLoss || config_.pauseOnFocusLoss()) {
                focused_ = false;
            } else if (input_) {
                input_->cancelAll();   // the game plays on, but no key stays held
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (device_) updateGeometry();
            break;
        default: break;
        }
        updateBackground();
        return;
    default:
        if (input_) input_->handleEvent(e);
        return;
    }
}

void Application::updateBackground() {
    // One reason is enough to be in the background, and all must clear to leave it. If a window is
    // minimised and loses focus, the delegate is told once; restoring it changes nothing until the
    // focus returns too.
    const bool now = minimized_ || !focused_ || suspended_;
    if (now == background_) return;
    background_ = now;
    if (background_) {
        // Nothing stays held while the game cannot see it let go.
        if (input_) input_->cancelAll();
        if (delegate_) delegate_->didEnterBackground();
    } else if (delegate_) {
        delegate_->willEnterForeground();
    }
}

bool Application::runFrame() {
    if (stopRequested.load()) quit_ = true;
    if (!started_ || quit_) return false;
    if (window_) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        // Leaves before the step, so a closed window gets no further game frame.
        if (quit_) return false;
    }
    Director* director = Director::getInstance();
    if (director->isEnded()) return false;

    // In the background no time passes; headless there is no background to
    // wait out, so the frames go on.
    if (window_ && !director->isAnimating()) {
        // The scene is still drawn, so an unfocused but visible window keeps its picture. frame_
        // stands still and neither hook runs.
        if (!minimized_) drawFrame(false);
        pace();
        return true;
    }
    // Raised only after events are handled, so during them frame() is still the previous step; an
    // observer adds 1 to name the step its input comes before.
    ++frame_;
    if (beforeStep_) beforeStep_(frame_);
    director->mainLoopStep();
    if (afterStep_) afterStep_(frame_);
    if (director->isEnded()) return false;

    bool capture = false;
    for (auto& [f, path] : config_.screenshots) capture = capture || f == frame_;
    const bool shown = window_ || config_.drawEveryFrame || capture;
    if (shown && !minimized_) drawFrame(capture);
    // Undrawn frames too: what the game let go of leaves the device.
    else renderer_->releaseUnusedTextures();
    if (capture) saveScreenshots();

    // Checked after drawing and saving, so the last frame is complete: with a limit of 3, frames 1
    // and 2 return true and frame 3 returns false.
    if (config_.frames > 0 && frame_ >= config_.frames) return false;
    if (window_) pace();
    return true;
}

void Application::drawFrame(bool capture) {
    // A window frame is gone once shown: the device copies it on the way.
    if (capture) device_->setCaptureNextFrame(true);
    Director::getInstance()->drawScene(*renderer_);   // begins and ends the device frame
    renderer_->releaseUnusedTextures();
    // The icon waits for the first frame to be up: reading it would delay that frame.
    if (window_ && !iconSet_) {
        iconSet_ = true;
        setWindowIcon(window_);
    }
}

void Application::saveScreenshots() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    bool have = !minimized_ && device_->readPixels(rgba, w, h);
    // A screen shows no see-through pixels: blending leaves the frame's alpha
    // a little under opaque in places, which the window never shows.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    for (auto& [f, path] : config_.screenshots) {
        if (f != frame_) continue;
        if (!have) {
            engine::logMessage(engine::LogLevel::Warning, "%s: frame %ld was not drawn (window minimised?)",
                               path.c_str(), frame_);
            failed_ = true;
        } else if (!Screenshot::savePng(path, rgba, w, h)) {
            failed_ = true;
        }
    }
}

void Application::pace() {
    if (config_.pacedByHost) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    float interval = Director::getInstance()->getAnimationInterval();
    if (!(interval > 0.0f && interval < 1.0f)) interval = 1.0f / 60.0f;
    const uint64_t step = uint64_t(double(interval) * double(freq));
    nextFrameAt_ += step;
    uint64_t now = SDL_GetPerformanceCounter();
    // Far behind (a stall, a debugger): start afresh rather than rush frames.
    if (now > nextFrameAt_ + step * 4) nextFrameAt_ = now;
    if (now < nextFrameAt_) {
        uint64_t ms = (nextFrameAt_ - now) * 1000 / freq;
        if (ms > 0) SDL_Delay(uint32_t(ms));
    }
}

}  // namespace platform

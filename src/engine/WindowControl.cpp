#include "engine/WindowControl.h"

namespace engine {

namespace {
WindowControl::Hooks& hooks() {
    static WindowControl::Hooks h;
    return h;
}
}  // namespace

void WindowControl::install(Hooks h) { hooks() = std::move(h); }

bool WindowControl::hasWindow() { return bool(hooks().setFullscreen); }

bool WindowControl::isFullscreen() { return hooks().isFullscreen && hooks().isFullscreen(); }

void WindowControl::setFullscreen(bool on) {
    if (hooks().setFullscreen) hooks().setFullscreen(on);
}

}  // namespace engine

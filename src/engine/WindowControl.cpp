/*
 * Passes window requests to the installed hooks and change notices to one listener. Both live in
 * statics made on first use, so a request made before install finds empty hooks and does nothing
 * or answers false.
 */
#include "engine/WindowControl.h"

namespace engine {

namespace {
WindowControl::Hooks& hooks() {
    static WindowControl::Hooks h;
    return h;
}
std::function<void(bool)>& listener() {
    static std::function<void(bool)> l;
    return l;
}
}  // namespace

void WindowControl::setChangeListener(std::function<void(bool)> l) { listener() = std::move(l); }

void WindowControl::notifyChanged(bool fullscreen) {
    if (listener()) listener()(fullscreen);
}

void WindowControl::install(Hooks h) { hooks() = std::move(h); }

bool WindowControl::hasWindow() { return bool(hooks().setFullscreen); }

bool WindowControl::isFullscreen() { return hooks().isFullscreen && hooks().isFullscreen(); }

void WindowControl::setFullscreen(bool on) {
    if (hooks().setFullscreen) hooks().setFullscreen(on);
}

}  // namespace engine

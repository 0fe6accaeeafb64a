// What the game may ask of the window it runs in; the platform answers.
// Without a window (headless, tests) there is no full screen to offer.
#pragma once

#include <functional>

namespace engine {

class WindowControl {
public:
    struct Hooks {
        std::function<bool()> isFullscreen;
        std::function<void(bool on)> setFullscreen;
    };
    // The platform, when its window opens; empty hooks when it closes.
    static void install(Hooks hooks);
    static bool hasWindow();
    static bool isFullscreen();
    static void setFullscreen(bool on);
    // The game hears every change, whoever made it (F11 too), to keep it.
    static void setChangeListener(std::function<void(bool fullscreen)> listener);
    // The platform, after the window went to or from full screen.
    static void notifyChanged(bool fullscreen);
};

}  // namespace engine

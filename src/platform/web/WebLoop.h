// The browser's frame loop: the page calls back at its display's rate
// (requestAnimationFrame), and each call runs the game steps that fell due
// since the last at the director's fixed interval (StepClock).
#pragma once

#include <functional>

namespace platform {

class Application;

namespace web {

class WebLoop {
public:
    // Never returns: the page drives the frames from here on. onEnd runs
    // once, when a frame says the run is over.
    [[noreturn]] static void run(Application& app, std::function<void()> onEnd);
};

}  // namespace web
}  // namespace platform

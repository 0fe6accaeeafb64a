// The browser's frame loop: the page calls back at its display's rate
// (requestAnimationFrame), and each call runs the game steps that fell due
// since the last, at the director's fixed interval, as the desktop's pacing
// does: a slow page catches up in whole steps (never skipping or doubling
// one), and one far behind (a hidden tab, a stall) starts afresh.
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

    // How many steps are due at `now` (ms) when the next is due at `next`;
    // advances next by that many steps of `stepMs`. Behind by more than
    // kMaxCatchUp steps, next restarts from now.
    static int dueSteps(double now, double& next, double stepMs);
    static constexpr int kMaxCatchUp = 4;
};

}  // namespace web
}  // namespace platform

/*
 * Runs the game from the browser's animation callbacks. WebLoop::run stores the application and
 * the end callback in one static Loop and hands tick to the browser. On each callback tick asks
 * the clock how many steps are due, possibly none, and runs that many frames.
 */
#include "platform/web/WebLoop.h"

#include <emscripten/emscripten.h>

#include "engine/Director.h"
#include "platform/Application.h"
#include "platform/StepClock.h"
#include "platform/web/WebPage.h"

namespace platform::web {

namespace {

struct Loop {
    Application* app = nullptr;
    std::function<void()> onEnd;
    StepClock clock;
    bool shown = false;
};

Loop& loop() {
    static Loop l;
    return l;
}

void tick() {
    Loop& l = loop();
    const double now = emscripten_get_now();
    float interval = engine::Director::getInstance()->getAnimationInterval();
    // Written as a negated range so that NaN also falls back to 1/60 s, along with zero and
    // anything from one second up.
    if (!(interval > 0.0f && interval < 1.0f)) interval = 1.0f / 60.0f;
    const int steps = l.clock.dueSteps(now, double(interval) * 1000.0);
    for (int i = 0; i < steps; ++i) {
        if (!l.app->runFrame()) {
            emscripten_cancel_main_loop();
            // The return below skips the save at the end of tick.
            WebPage::saveChangedFiles();
            if (l.onEnd) l.onEnd();
            return;
        }
    }
    if (steps > 0 && !l.shown) {
        l.shown = true;
        WebPage::firstFrameShown();
    }
    WebPage::saveChangedFiles();
}

}  // namespace

void WebLoop::run(Application& app, std::function<void()> onEnd) {
    loop().app = &app;
    loop().onEnd = std::move(onEnd);
    // 0 frames a second: the page's animation frames; true: main's stack
    // (and what it owns) stays as it is while the loop runs.
    emscripten_set_main_loop(tick, 0, true);
    __builtin_unreachable();
}

}  // namespace platform::web

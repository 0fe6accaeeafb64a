#include "platform/web/WebLoop.h"

#include <emscripten/emscripten.h>

#include "engine/Director.h"
#include "platform/Application.h"
#include "platform/web/WebPage.h"

namespace platform::web {

namespace {

struct Loop {
    Application* app = nullptr;
    std::function<void()> onEnd;
    double next = -1;
};

Loop& loop() {
    static Loop l;
    return l;
}

void tick() {
    Loop& l = loop();
    const double now = emscripten_get_now();
    float interval = engine::Director::getInstance()->getAnimationInterval();
    if (!(interval > 0.0f && interval < 1.0f)) interval = 1.0f / 60.0f;
    if (l.next < 0) l.next = now;
    const int steps = WebLoop::dueSteps(now, l.next, double(interval) * 1000.0);
    for (int i = 0; i < steps; ++i) {
        if (!l.app->runFrame()) {
            emscripten_cancel_main_loop();
            WebPage::saveChangedFiles();
            if (l.onEnd) l.onEnd();
            return;
        }
    }
    WebPage::saveChangedFiles();
}

}  // namespace

int WebLoop::dueSteps(double now, double& next, double stepMs) {
    // Half a step of slack: a display at the game's rate, whose callbacks
    // come a little early or late, runs exactly one step per callback.
    if (now + stepMs * 0.5 < next) return 0;
    if (now > next + stepMs * kMaxCatchUp) next = now;
    int steps = 0;
    while (next <= now + stepMs * 0.5 && steps < kMaxCatchUp) {
        next += stepMs;
        ++steps;
    }
    return steps;
}

void WebLoop::run(Application& app, std::function<void()> onEnd) {
    loop().app = &app;
    loop().onEnd = std::move(onEnd);
    // 0 frames a second: the page's animation frames; true: main's stack
    // (and what it owns) stays as it is while the loop runs.
    emscripten_set_main_loop(tick, 0, true);
    __builtin_unreachable();
}

}  // namespace platform::web

// Recording and replaying in-process: window input goes through the runner's
// observer into a recording, the recording goes back in through the frame
// hook, and the game's listeners hear the very same events at the same steps,
// on a screen whose visible area does not start at the design origin. Also:
// the hooks run around each step, and no frame passes in the background.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "platform/Application.h"
#include "platform/SdlInput.h"
#include "kit/TestKit.h"

namespace fs = std::filesystem;
using engine::KeyCode;
using engine::Vec2f;

namespace {

// What one listener heard: the step it came before, and the event exactly.
struct Heard {
    // The director's step count when the event arrived; 0 means before the first step.
    uint64_t beforeStep;
    std::string what;
    // -1 for keys, which have no touch id.
    int id;
    float x, y;
    // Compares member by member and exactly, floats included, so even a tiny drift in position
    // makes two lists differ.
    bool operator==(const Heard&) const = default;
};

class Ear : public engine::Layer {
public:
    static engine::RefPtr<Ear> create() {
        auto l = engine::makeRef<Ear>();
        return l->init() ? l : nullptr;
    }
    void onEnter() override {
        Layer::onEnter();
        auto* d = engine::Director::getInstance()->getEventDispatcher();
        auto t = engine::EventListenerTouchOneByOne::create();
        t->onTouchBegan = [this](engine::Touch* touch, void*) {
            note("began", touch);
            return true;
        };
        t->onTouchMoved = [this](engine::Touch* touch, void*) { note("moved", touch); };
        t->onTouchEnded = [this](engine::Touch* touch, void*) { note("ended", touch); };
        t->onTouchCancelled = [this](engine::Touch* touch, void*) { note("cancelled", touch); };
        d->addEventListenerWithSceneGraphPriority(t.get(), this);
        auto k = engine::EventListenerKeyboard::create();
        k->onKeyPressed = [this](KeyCode c, void*) { noteKey("press " + engine::keyCodeName(c)); };
        k->onKeyReleased = [this](KeyCode c, void*) { noteKey("release " + engine::keyCodeName(c)); };
        d->addEventListenerWithSceneGraphPriority(k.get(), this);
    }
    // The step count is read at dispatch. A live event after step 3 is noted with 3, and on replay
    // the hook before step 4 runs while the count is still 3, so the two lists can be equal.
    void note(const char* what, engine::Touch* t) {
        heard.push_back({engine::Director::getInstance()->getTotalFrames(), what, t->getId(), t->getLocation().x,
                         t->getLocation().y});
    }
    void noteKey(const std::string& what) {
        heard.push_back({engine::Director::getInstance()->getTotalFrames(), what, -1, 0, 0});
    }
    std::vector<Heard> heard;
};

// Sets the view up as the game does on a 4:3 screen: 1136 x 720 design, 960 x 720 visible from x = 88.
class Listener : public engine::ApplicationDelegate {
public:
    bool didFinishLaunching() override {
        auto* d = engine::Director::getInstance();
        d->setDesignResolutionSize(1136, 720, engine::ResolutionPolicy::NoBorder);
        auto scene = engine::Scene::create();
        ear = Ear::create();
        scene->addChild(ear.get());
        d->runWithScene(scene.get());
        return true;
    }
    void didEnterBackground() override { engine::Director::getInstance()->stopAnimation(); }
    void willEnterForeground() override { engine::Director::getInstance()->startAnimation(); }
    engine::RefPtr<Ear> ear;
};

// The empty braces zero the rest of the event, so the key is not a repeat and, unless mod is
// given, no modifier is held.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode code, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

// SDL_Event is a union, so the coordinates go into the member that matches the type. The motion
// event's button mask stays zero, so the earlier button-down is what makes it a drag.
SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

class RecordReplayTest : public ::testing::Test {
protected:
    // The director is one object for the whole process. It is reset before and after each test, so
    // step counts begin at 0 and no scene is left for the next test.
    void SetUp() override {
        engine::Director::getInstance()->resetForTests();
        dir_ = testkit::testDir("brolt-record");
    }
    void TearDown() override {
        engine::Director::getInstance()->resetForTests();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(RecordReplayTest, AReplayGivesTheListenersTheSameEventsAtTheSameSteps) {
    const fs::path recording = dir_ / "input.txt";
    // Both runs share this config: the script's points are relative to the visible corner, so
    // another screen size would put them elsewhere in the world.
    platform::ApplicationConfig config;
    config.headless = true;
    config.width = 1024;
    config.height = 768;

    // Input arriving between the steps, as from a window.
    struct Between {
        long afterFrame;
        SDL_Event event;
    };
    // J is pressed with Shift and released without it, and the replay must give back whatever the
    // listeners heard for both.
    const std::vector<Between> input = {
        {0, keyEvent(SDL_KEYDOWN, SDLK_RIGHT, SDL_SCANCODE_RIGHT)},
        {3, mouseEvent(SDL_MOUSEBUTTONDOWN, 7, 700)},
        {5, mouseEvent(SDL_MOUSEMOTION, 333, 251)},
        {5, keyEvent(SDL_KEYDOWN, SDLK_j, SDL_SCANCODE_J, KMOD_LSHIFT)},
        {6, keyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN)},
        {8, mouseEvent(SDL_MOUSEBUTTONUP, 1017, 3)},
        {9, keyEvent(SDL_KEYUP, SDLK_j, SDL_SCANCODE_J)},
        {9, keyEvent(SDL_KEYUP, SDLK_RIGHT, SDL_SCANCODE_RIGHT)},
    };
    std::vector<Heard> live;
    {
        std::string error;
        // Declared before app and so destroyed after it, because the observer set on app refers to
        // the recorder. Both are gone before the recording is loaded.
        auto recorder = InputRecorder::open(recording.string(), config.width, config.height, &error);
        ASSERT_TRUE(recorder) << error;
        platform::Application app(config);
        app.setInputObserver([&](const platform::InputRecord& r) {
            using K = platform::InputRecord::Kind;
            if (r.kind == K::KeyPressed || r.kind == K::KeyReleased) {
                // app.frame() is the last step done, so + 1 names the step about to run: input
                // after step 3 is recorded for frame 4.
                recorder->recordKey(app.frame() + 1, r.key, r.kind == K::KeyPressed);
                return;
            }
            // The last branch takes whatever is left, so a new touch kind would be recorded as
            // cancelled until it gets a branch here.
            const InputEvent::Kind kind = r.kind == K::TouchBegan   ? InputEvent::Kind::TouchBegan
                                        : r.kind == K::TouchMoved   ? InputEvent::Kind::TouchMoved
                                        : r.kind == K::TouchEnded   ? InputEvent::Kind::TouchEnded
                                                                    : InputEvent::Kind::TouchCancelled;
            recorder->recordTouch(app.frame() + 1, kind, r.touchId, r.world);
        });
        Listener game;
        ASSERT_TRUE(app.start(game));
        // Input marked f goes in just before step f + 1. The last comes after step 9, so 12 steps
        // leave room for it all.
        for (long f = 0; f < 12; ++f) {
            for (const Between& b : input)
                if (b.afterFrame == f) app.handleEvent(b.event);
            ASSERT_TRUE(app.runFrame());
        }
        live = game.ear->heard;
        app.stop();
    }
    // One entry for each of the eight inputs; stopping here also keeps live[1] below within the
    // list.
    ASSERT_EQ(live.size(), 8u) << "Enter is heard live too";

    // Puts the step count back to 0; otherwise beforeStep would carry on from the first run and
    // the lists could not match.
    engine::Director::getInstance()->resetForTests();
    std::string error;
    auto script = InputScript::load(recording.string(), &error);
    ASSERT_TRUE(script) << error;
    std::vector<Heard> replayed;
    {
        platform::Application app(config);
        app.setFrameHooks(
            [&](long frame) {
                // Dispatch hands events to the listeners without handleEvent, so the replay needs
                // no SDL input. It happens before the step, as the live input did.
                for (const InputEvent& e : script->takeUpTo(frame))
                    InputScript::dispatch(e, *engine::Director::getInstance()->getEventDispatcher());
            },
            {});
        Listener game;
        ASSERT_TRUE(app.start(game));
        for (int f = 0; f < 12; ++f) ASSERT_TRUE(app.runFrame());
        replayed = game.ear->heard;
        app.stop();
    }
    // Everything comes back bit for bit, Enter (the menus' key) included.
    EXPECT_EQ(replayed, live);
    // live[0] is the Right key, so the mouse press is second. A pixel is 960/1024 = 0.9375 units,
    // which puts pixel 7 at 88 + 6.5625 = 94.5625.
    EXPECT_EQ(live[1].what, "began");
    EXPECT_FLOAT_EQ(live[1].x, 88 + 7 * 960.0f / 1024.0f) << "the visible area starts at x = 88";
}

TEST_F(RecordReplayTest, HooksRunAroundEachStepAndNoFramePassesInTheBackground) {
    std::vector<std::string> log;
    platform::ApplicationConfig config;
    config.headless = true;
    config.width = 64;
    config.height = 48;
    // With a frame limit run() comes back by itself after the third step.
    config.frames = 3;
    platform::Application app(config);
    auto* director = engine::Director::getInstance();
    // The logged step count shows on which side of the step a hook ran: for frame 2 it is 1 before
    // and 2 after.
    app.setFrameHooks(
        [&](long f) { log.push_back("before " + std::to_string(f) + " at " + std::to_string(director->getTotalFrames())); },
        [&](long f) { log.push_back("after " + std::to_string(f) + " at " + std::to_string(director->getTotalFrames())); });
    Listener game;
    EXPECT_EQ(app.run(game), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"before 1 at 0", "after 1 at 1", "before 2 at 1", "after 2 at 2",
                                             "before 3 at 2", "after 3 at 3"}));

    // In a window (SDL's dummy driver: no display needed) the background stops the count.
    director->resetForTests();
    // Has to come before win starts, since SDL picks its video driver when it is initialised.
    testkit::useDummyDrivers();
    platform::ApplicationConfig windowed;
    windowed.width = 64;
    windowed.height = 48;
    platform::Application win(windowed);
    long hooks = 0;
    win.setFrameHooks([&](long) { ++hooks; }, {});
    Listener other;
    if (!win.start(other)) GTEST_SKIP() << "no dummy video driver here";
    ASSERT_TRUE(win.runFrame());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    win.handleEvent(e);
    // True from runFrame means "carry on", not that a step passed: after these three calls the
    // frame, hook and step counts are all still 1.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(win.runFrame());
    EXPECT_EQ(win.frame(), 1);
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(director->getTotalFrames(), 1u);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    win.handleEvent(e);
    ASSERT_TRUE(win.runFrame());
    EXPECT_EQ(win.frame(), 2);
    EXPECT_EQ(hooks, 2);
    win.stop();
}

}  // namespace

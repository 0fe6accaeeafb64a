// The runner, headless and in-process: frame numbering of screenshots,
// background and foreground from window events, resizing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PngPicture.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "kit/TestKit.h"
#include "platform/Application.h"

namespace fs = std::filesystem;

namespace {

// A layer whose red channel counts the steps it has been given (ten a step).
class StepCounter : public engine::LayerColor {
public:
    // Gives null when the layer cannot be set up, so a caller never holds a half-made one.
    static engine::RefPtr<StepCounter> create() {
        auto l = engine::makeRef<StepCounter>();
        return l->initWithColor({0, 0, 0, 255}, -1, -1) ? l : nullptr;
    }
    void onEnter() override {
        LayerColor::onEnter();
        // Without this the layer would get no updates and its count would stay at zero; it is
        // asked for on entering, after the base class has done its own part.
        scheduleUpdate();
    }
    void update(float) override {
        ++steps;
        // The channel holds 8 bits, so the step can be read back from a picture only up to step
        // 25, which gives 250; step 26 would wrap round to 4.
        setColor({uint8_t(steps * 10), 0, 0});
    }
    int steps = 0;
};

// Counts the frames that drew it.
class DrawCounter : public engine::Node {
public:
    // Paints nothing, so it leaves the pictures alone and counts drawing separately from stepping.
    void draw(engine::Renderer&, const engine::DrawState&) override { ++draws; }
    int draws = 0;
};

// The game side of a run: it builds a scene with both counters at launch and logs the background
// and foreground calls in order. Holding the counters by RefPtr lets a test read them after the
// run, whatever became of the scene.
class Recorder : public engine::ApplicationDelegate {
public:
    bool didFinishLaunching() override {
        auto scene = engine::Scene::create();
        counter = StepCounter::create();
        scene->addChild(counter);
        drawCounter = engine::makeRef<DrawCounter>();
        scene->addChild(drawCounter);
        engine::Director::getInstance()->runWithScene(scene);
        // The answer comes after the scene has been handed over, so a refused launch still leaves
        // the director with a scene.
        return launchOk;
    }
    void didEnterBackground() override { log.push_back("background"); }
    void willEnterForeground() override { log.push_back("foreground"); }

    bool launchOk = true;
    engine::RefPtr<StepCounter> counter;
    engine::RefPtr<DrawCounter> drawCounter;
    std::vector<std::string> log;
};

using platformtest::loadPng;

// A headless run on a frame of w x h pixels.
platform::ApplicationConfig headless(int w = 16, int h = 16) {
    platform::ApplicationConfig cfg;
    cfg.headless = true;
    cfg.width = w;
    cfg.height = h;
    return cfg;
}

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is one shared instance, so it is reset before and after each test;
        // otherwise a scene or a request to end would carry over into the next one.
        engine::Director::getInstance()->resetForTests();
        dir = fs::path(BROLT_BINARY_DIR) / "test_output" / "platform_app";
        fs::create_directories(dir);
    }
    void TearDown() override { engine::Director::getInstance()->resetForTests(); }
    fs::path dir;
};

TEST_F(ApplicationTest, ScreenshotOfFrameFShowsFSteps) {
    platform::ApplicationConfig cfg = headless(40, 30);
    cfg.frames = 8;
    cfg.screenshots = {{1, (dir / "f1.png").string()}, {5, (dir / "f5.png").string()},
                       {8, (dir / "f8.png").string()}};
    // Pictures from an earlier run are deleted first, so that a run which writes nothing cannot
    // pass on old files.
    for (auto& [f, path] : cfg.screenshots) fs::remove(path);
    platform::Application app(cfg);
    Recorder game;
    EXPECT_EQ(app.run(game), 0);
    EXPECT_EQ(app.frame(), 8);
    EXPECT_EQ(game.counter->steps, 8);
    for (auto [frame, name] : {std::pair{1, "f1.png"}, {5, "f5.png"}, {8, "f8.png"}}) {
        const platformtest::PngPicture p = loadPng((dir / name).string());
        ASSERT_EQ(p.w, 40) << name;
        ASSERT_EQ(p.h, 30) << name;
        // The first byte is the red of the first pixel, so frame 5 must read 50: the step of a
        // frame is done before its picture is taken, and frames count from 1.
        EXPECT_EQ(p.rgba[0], frame * 10) << name;
    }
}

TEST_F(ApplicationTest, HeadlessDrawsOnlyTheScreenshotFramesUnlessAskedToDrawAll) {
    for (bool drawAll : {false, true}) {
        // The reset in SetUp covers only the first pass; the second needs its own before a new
        // application starts.
        engine::Director::getInstance()->resetForTests();
        platform::ApplicationConfig cfg = headless();
        cfg.frames = 10;
        cfg.drawEveryFrame = drawAll;
        cfg.screenshots = {{4, (dir / "only_f4.png").string()}};
        fs::remove(cfg.screenshots[0].second);
        platform::Application app(cfg);
        Recorder game;
        EXPECT_EQ(app.run(game), 0);
        EXPECT_EQ(game.counter->steps, 10);
        // Steps and draws are separate: all 10 steps run either way, but without drawEveryFrame
        // only frame 4 is drawn, because a screenshot needs it.
        EXPECT_EQ(game.drawCounter->draws, drawAll ? 10 : 1) << "drawAll " << drawAll;
        // The one drawn frame still shows the fourth step.
        EXPECT_EQ(loadPng(cfg.screenshots[0].second).rgba.at(0), 40) << "drawAll " << drawAll;
    }
}

TEST_F(ApplicationTest, FailedLaunchOrScreenshotGivesExitCodeOne) {
    {
        platform::ApplicationConfig cfg;
        cfg.headless = true;
        cfg.frames = 3;
        Recorder game;
        game.launchOk = false;
        platform::Application app(cfg);
        EXPECT_EQ(app.run(game), 1);
        // A refused launch ends the run before its first frame, even though three were asked for.
        EXPECT_EQ(app.frame(), 0);
    }
    engine::Director::getInstance()->resetForTests();
    {
        platform::ApplicationConfig cfg = headless();
        cfg.frames = 3;
        // SetUp creates only the parent folder, so the picture has no folder to go to and writing
        // it fails. The failure shows in the exit code alone.
        cfg.screenshots = {{2, (dir / "no_such_folder" / "x.png").string()}};
        Recorder game;
        platform::Application app(cfg);
        EXPECT_EQ(app.run(game), 1);
        EXPECT_EQ(app.frame(), 3);   // the run goes on
    }
}

TEST_F(ApplicationTest, WindowEventsMoveBetweenBackgroundAndForeground) {
    struct Row {
        const char* name;
        std::vector<Uint8> events;
        std::vector<std::string> expected;
        // The default lets most rows leave this out; only the last two turn it off.
        bool pauseOnFocusLoss = true;
    };
    // Background begins with the first reason for it and ends when none is left. In the third row,
    // losing focus logs "background", minimising adds nothing, restoring leaves the window still
    // unfocused, and only the focus gain logs "foreground". In the last row focus does not count,
    // so minimising starts it and restoring alone ends it.
    const Row rows[] = {
        {"minimise and restore", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {"background", "foreground"}},
        {"focus lost and back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {"background", "foreground"}},
        {"unfocused, then minimised: one background",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {"background", "foreground"}},
        {"restored but still unfocused stays behind",
         {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_RESTORED},
         {"background"}},
        {"repeated focus gains are one foreground",
         {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
          SDL_WINDOWEVENT_FOCUS_GAINED},
         {"background", "foreground"}},
        {"a window that opens is shown, hidden, shown: no minimise",
         {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED}, {}},
        {"focus loss with pausing on focus loss turned off",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {}, false},
        {"minimising still pauses with it off",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {"background", "foreground"}, false},
    };
    for (const Row& row : rows) {
        engine::Director::getInstance()->resetForTests();
        platform::ApplicationConfig cfg = headless();
        // The setting is handed over as a function, not a value. It refers to the row, which
        // outlives the application made in this pass.
        cfg.pauseOnFocusLoss = [&row] { return row.pauseOnFocusLoss; };
        Recorder game;
        platform::Application app(cfg);
        ASSERT_TRUE(app.start(game));
        for (Uint8 ev : row.events) {
            // The event is cleared to zero and given straight to the handler, without SDL's queue,
            // so the order is exactly that of the row.
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = ev;
            app.handleEvent(e);
        }
        EXPECT_EQ(game.log, row.expected) << row.name;
        app.stop();
    }
}

TEST_F(ApplicationTest, SystemSuspendIsBackgroundToo) {
    Recorder game;
    platform::Application app(headless());
    ASSERT_TRUE(app.start(game));
    // Entering and leaving each come as a pair of events, "will" and "did", and each pair may be
    // reported only once.
    for (Uint32 type : {SDL_APP_WILLENTERBACKGROUND, SDL_APP_DIDENTERBACKGROUND, SDL_APP_WILLENTERFOREGROUND,
                        SDL_APP_DIDENTERFOREGROUND}) {
        SDL_Event e{};
        e.type = type;
        app.handleEvent(e);
    }
    // The extra parentheses keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(game.log, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(ApplicationTest, AQuitEventOrTheDirectorsEndStopsTheLoop) {
    const struct {
        const char* name;
        std::function<void(platform::Application&)> stop;
    } rows[] = {
        {"quit event",
         [](platform::Application& app) {
             SDL_Event e{};
             e.type = SDL_QUIT;
             app.handleEvent(e);
         }},
        {"director's end", [](platform::Application&) { engine::Director::getInstance()->end(); }},
    };
    for (const auto& row : rows) {
        engine::Director::getInstance()->resetForTests();
        Recorder game;
        platform::Application app(headless());
        ASSERT_TRUE(app.start(game)) << row.name;
        EXPECT_TRUE(app.runFrame()) << row.name;
        row.stop(app);
        // The refused call must not count as a frame either, so the number stays at the 1 reached
        // before the stop.
        EXPECT_FALSE(app.runFrame()) << row.name;
        EXPECT_EQ(app.frame(), 1) << row.name;
    }
}

TEST_F(ApplicationTest, WindowOnTheDummyVideoDriverPacesAndCaptures) {
    // No display needed: SDL's dummy driver gives a window with a software frame.
    testkit::useDummyDrivers();
    platform::ApplicationConfig cfg;
    cfg.width = 64;
    cfg.height = 48;
    cfg.frames = 12;
    cfg.screenshots = {{6, (dir / "window_f6.png").string()}};
    fs::remove(cfg.screenshots[0].second);
    Recorder game;
    platform::Application app(cfg);
    // Real time is measured, since the point is that a windowed run waits between frames.
    const uint64_t t0 = SDL_GetPerformanceCounter();
    const int code = app.run(game);
    const double seconds = double(SDL_GetPerformanceCounter() - t0) / double(SDL_GetPerformanceFrequency());
    // Failing before the first frame is taken to mean that no window could be opened, and skips
    // the test. An error code after frames have run still fails it below.
    if (code != 0 && app.frame() == 0) GTEST_SKIP() << "no dummy video driver here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.frame(), 12);
    // Twelve frames at 60 Hz take about 0.2 s; headless they would take next to nothing.
    EXPECT_GT(seconds, 0.12);
    const platformtest::PngPicture p = loadPng(cfg.screenshots[0].second);
    ASSERT_EQ(p.w, 64);
    ASSERT_EQ(p.h, 48);
    EXPECT_EQ(p.rgba[0], 60);   // the picture of frame 6, taken before it was shown
}

// The video starts on an empty compose table, but what the program starts
// later (the browser) sees the player's environment as it was.
TEST_F(ApplicationTest, TheWindowLeavesTheComposeTableSettingAsItFoundIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The first pass runs with the variable unset and the second with it set, as both states have
    // to be found again.
    for (const char* players : {"", "/home/player/.XCompose"}) {
        if (*players) setenv("XCOMPOSEFILE", players, 1);
        else unsetenv("XCOMPOSEFILE");
        platform::ApplicationConfig cfg;
        cfg.width = 64;
        cfg.height = 48;
        cfg.frames = 1;
        Recorder game;
        platform::Application app(cfg);
        if (!app.start(game)) GTEST_SKIP() << "no dummy video driver here";
        // Read while the application is still running, so the setting must be back once start()
        // returns and not only after stop(). An unset variable gives null, which is turned into an
        // empty string for the comparison.
        const char* after = std::getenv("XCOMPOSEFILE");
        EXPECT_EQ(std::string(after ? after : ""), players);
        app.stop();
    }
    unsetenv("XCOMPOSEFILE");
}

TEST_F(ApplicationTest, FrameSizeFollowsTheOffscreenFrame) {
    Recorder game;
    platform::Application app(headless(960, 640));
    ASSERT_TRUE(app.start(game));
    // The size is already known when start() returns, before any frame has run.
    EXPECT_EQ(engine::Director::getInstance()->getFrameSize(), (engine::SizeF{960, 640}));
}

}  // namespace

// The program in a window on an X display (Xvfb) against the same run
// headless: the window drawn on the processor shows exactly the pixels of the
// headless screenshot, on the title, in a level and on its result. Where Xvfb
// is missing, SDL's dummy display stands in (the same drawing, no X server).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PngPicture.h"
#include "kit/TestKit.h"
#include "kit/VirtualDisplay.h"

namespace fs = std::filesystem;

namespace {

using testkit::quoted;

class WindowFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(binary) || !fs::exists(fs::path(testkit::contentDir()) / "levels"))
            GTEST_SKIP() << "brolt or its content is not built";
        dir = fs::path(BROLT_BINARY_DIR) / "test_output" / "platform_window_frame";
        fs::remove_all(dir);
        fs::create_directories(dir);
    }

    // Runs the program with args on a new store; its exit code, its stderr in *log.
    int run(const std::string& name, const std::string& environment, const std::string& args, std::string* log) {
        const fs::path err = dir / (name + ".log");
        const std::string cmd = environment + " " + quoted(binary.string()) + " --data-dir " +
                                quoted((dir / ("data_" + name)).string()) + " " + args + " >/dev/null 2>" +
                                quoted(err.string());
        const int code = testkit::exitCodeOf(cmd);
        *log = testkit::readFile(err);
        return code;
    }

    const fs::path binary = testkit::programPath();
    fs::path dir;
};

TEST_F(WindowFrameTest, TheWindowShowsTheHeadlessScreenshotOnTitleLevelAndResult) {
    testkit::VirtualDisplay x;
    const std::string display = x.name().empty() ? "SDL_VIDEODRIVER=dummy" : "SDL_VIDEODRIVER=x11 DISPLAY=" + x.name();
    if (x.name().empty()) std::printf("no Xvfb here: the window is on SDL's dummy display\n");
    const std::string replay = quoted(fs::path(BROLT_SOURCE_DIR) / "content" / "replays" / "50.txt");
    struct Run {
        std::string name, args;
        std::vector<std::pair<long, std::string>> shots;
    };
    // Level 50's recorded run wins at frame 1254; its result is up from then on.
    const Run runs[] = {
        {"title", "--start title --frames 75", {{75, "title"}}},
        {"level50", "--start play:50 --input " + replay + " --frames 1300", {{240, "level"}, {1300, "result"}}},
    };
    for (const Run& r : runs) {
        std::string shots[2];
        for (const auto& [frame, name] : r.shots) {
            shots[0] += " --screenshot " + std::to_string(frame) + ":" + quoted((dir / (name + "_window.png")).string());
            shots[1] += " --screenshot " + std::to_string(frame) + ":" + quoted((dir / (name + "_headless.png")).string());
        }
        std::string log;
        // A muted window opens no sound device: not a line from the sound system.
        ASSERT_EQ(run(r.name + "_window", display + " SDL_RENDER_DRIVER=software", "--mute " + r.args + shots[0], &log),
                  0)
            << log;
        EXPECT_EQ(log.find("ALSA"), std::string::npos) << log;
        EXPECT_EQ(log.find("audio"), std::string::npos) << log;
        ASSERT_EQ(run(r.name + "_headless", "SDL_VIDEODRIVER=dummy", "--headless " + r.args + shots[1], &log), 0) << log;
        for (const auto& [frame, name] : r.shots) {
            const platformtest::PngPicture window = platformtest::loadPng(dir / (name + "_window.png"));
            const platformtest::PngPicture headless = platformtest::loadPng(dir / (name + "_headless.png"));
            ASSERT_FALSE(window.rgba.empty()) << name;
            ASSERT_EQ(window.w, 1136) << name;
            ASSERT_EQ(window.h, 640) << name;
            ASSERT_EQ(headless.w, window.w) << name;
            ASSERT_EQ(headless.h, window.h) << name;
            EXPECT_EQ(platformtest::differingPixels(window, headless), 0u)
                << name << ": pixels that differ between the window and the headless screenshot";
        }
    }
}

}  // namespace

// The real program in a window, on an X server of the test's own (Xvfb): a
// recorded run replays in a window exactly as headless, and without a display
// the program says so and stops.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/TestKit.h"
#include "kit/VirtualDisplay.h"

namespace fs = std::filesystem;

namespace {

using testkit::quoted;

class WindowRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = testkit::programPath();
        res_ = fs::path(testkit::contentDir());
        if (!fs::exists(binary_)) GTEST_SKIP() << "the program is not built: " << binary_;
        dir_ = testkit::testDir("brolt-window");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // The program with `environment` (VAR=value ...) in front; its exit code.
    int run(const std::string& environment, const std::vector<std::string>& args) {
        std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " + environment +
                          " " + quoted(binary_.string()) + " --res-dir " + quoted(res_.string());
        for (const std::string& a : args) cmd += " " + quoted(a);
        cmd += " >/dev/null 2>" + quoted((dir_ / "stderr.txt").string());
        return testkit::exitCodeOf(cmd);
    }
    std::string err() const { return testkit::readFile(dir_ / "stderr.txt"); }

    fs::path binary_, res_, dir_;
};

// While a window opens, SDL reports it shown, hidden, shown: that is no
// minimise, so the level starts unpaused and the recorded run wins in the
// window with the very trace of a headless run.
TEST_F(WindowRunTest, ARecordedRunReplaysInAWindowAsHeadless) {
    const fs::path script = fs::path(BROLT_SOURCE_DIR) / "content" / "replays" / "3.txt";
    if (!fs::exists(res_ / "levels" / "3.pvr.ccz")) GTEST_SKIP() << "no level files in " << res_;
    testkit::VirtualDisplay display;
    if (display.name().empty()) GTEST_SKIP() << "no Xvfb here (deps.sh installs it)";
    const std::vector<std::string> replay = {"--start", "play:3", "--input", script.string(), "--frames", "1931"};
    auto withTrace = [&](std::vector<std::string> args, const std::string& name) {
        args.insert(args.end(), {"--data-dir", (dir_ / name).string(), "--trace", (dir_ / (name + ".jsonl")).string()});
        return args;
    };
    ASSERT_EQ(run("DISPLAY=" + display.name(), withTrace(replay, "window")), 0) << err();
    std::vector<std::string> headless = withTrace(replay, "headless");
    headless.push_back("--headless");
    ASSERT_EQ(run("", headless), 0) << err();

    const std::string window = testkit::readFile(dir_ / "window.jsonl");
    EXPECT_EQ(window.find("PauseLayer"), std::string::npos) << "the pause menu came up";
    EXPECT_NE(window.find("sound:Reach Gate"), std::string::npos) << "the level was not won";
    EXPECT_TRUE(window == testkit::readFile(dir_ / "headless.jsonl")) << "the window's trace differs from the headless one";
}

// No display: one line that says so and how to play without one, exit code 1
// (not an invisible game running for ever).
TEST_F(WindowRunTest, WithoutADisplayTheProgramSaysSoAndStops) {
    EXPECT_EQ(run("", {"--frames", "30", "--data-dir", (dir_ / "data").string()}), 1);
    EXPECT_EQ(err(), "brolt: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); run with "
                     "--headless to play without one\n");
    // A display that names no server: SDL's invisible stand-in is no display either.
    const std::string nowhere = "DISPLAY=:" + std::to_string(900 + getpid() % 90);
    EXPECT_EQ(run(nowhere, {"--frames", "30", "--data-dir", (dir_ / "data").string()}), 1);
    EXPECT_NE(err().find("brolt: no display to open the window on (SDL reaches no X or Wayland display)"),
              std::string::npos)
        << err();
    // Headless needs none.
    EXPECT_EQ(run("", {"--headless", "--frames", "3", "--data-dir", (dir_ / "data").string()}), 0) << err();
}

}  // namespace

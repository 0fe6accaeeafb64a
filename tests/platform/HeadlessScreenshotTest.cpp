// The demo scene headless: a picture of the requested size that really shows
// something, written in-process and by the binary with its command line.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PngPicture.h"
#include "app/EngineDemoApplication.h"
#include "engine/Director.h"
#include "kit/TestKit.h"
#include "platform/Application.h"

namespace fs = std::filesystem;

namespace {

// Renders the demo without a window and checks the size of the written picture and that it holds
// enough different colours. One test runs the application in this process; the others start the
// built program through a shell and look at its exit code, output and files. Both ways lead to the
// same small summary of a picture, made by loading the file back and counting sampled colours.
struct PngInfo {
    int w = 0, h = 0;
    size_t colours = 0;   // distinct colours, sampled
};

// A file that cannot be loaded gives zero for size and colours, so the caller's checks fail
// plainly. With a step of 4, a picture of 1136 x 640 is judged by 284 x 160 = 45440 samples.
PngInfo inspect(const std::string& path) {
    const platformtest::PngPicture p = platformtest::loadPng(path);
    return {p.w, p.h, platformtest::coloursIn(p, 0, p.h, 4)};
}

fs::path outputDir() {
    fs::path d = fs::path(BROLT_BINARY_DIR) / "test_output" / "platform_headless";
    fs::create_directories(d);
    return d;
}

TEST(HeadlessScreenshot, DemoInProcess) {
    // The director is shared by the whole process, so it is reset before the run and again at the
    // end for whichever test follows.
    engine::Director::getInstance()->resetForTests();
    const fs::path png = outputDir() / "demo_100.png";
    // An old picture must not pass for the result of this run.
    fs::remove(png);
    platform::ApplicationConfig cfg;
    cfg.headless = true;
    cfg.frames = 120;
    // Frame 100 has to lie within the 120 frames of the run for the picture to be taken.
    cfg.screenshots = {{100, png.string()}};
    platform::Application app(cfg);
    EngineDemoApplication game;
    EXPECT_EQ(app.run(game), 0);
    PngInfo info = inspect(png.string());
    EXPECT_EQ(info.w, 1136);
    EXPECT_EQ(info.h, 640);
    EXPECT_GT(info.colours, 50u) << "the picture is nearly uniform";
    engine::Director::getInstance()->resetForTests();
}

// The arguments are pasted into a shell command as they are, so a space separates them and a path
// containing one would be split. Standard output and errors go to the same log, which is read only
// after the program has ended.
int runBinary(const std::string& args, std::string* output = nullptr) {
    const fs::path exe = testkit::programPath();
    // One log and data folder per test: ctest runs the tests of this file side by side.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path log = outputDir() / ("brolt_output_" + test + ".txt");
    const fs::path data = outputDir() / ("data_" + test);
    std::string cmd = exe.string() + " --data-dir " + data.string() + " " + args + " >" + log.string() + " 2>&1";
    const int code = testkit::exitCodeOf(cmd);
    if (output) *output = testkit::readFile(log);
    return code;
}

class Binary : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests below need no check of
        // their own.
        if (!fs::exists(testkit::programPath())) GTEST_SKIP() << "brolt is not built";
    }
};

TEST_F(Binary, HeadlessScreenshotsAtTheRequestedSizes) {
    const fs::path a = outputDir() / "bin_100.png", b = outputDir() / "bin_small.png";
    fs::remove(a);
    fs::remove(b);
    EXPECT_EQ(runBinary("--headless --frames 120 --screenshot 100:" + a.string()), 0);
    PngInfo ia = inspect(a.string());
    EXPECT_EQ(ia.w, 1136);
    EXPECT_EQ(ia.h, 640);
    EXPECT_GT(ia.colours, 50u);

    // The picture is asked for at frame 30 of 30, so the last frame still counts as part of the
    // run.
    EXPECT_EQ(runBinary("--headless --frames 30 --screen 480x360 --screenshot 30:" + b.string()), 0);
    PngInfo ib = inspect(b.string());
    EXPECT_EQ(ib.w, 480);
    EXPECT_EQ(ib.h, 360);
    // The smaller picture gives only 120 x 90 = 10800 samples, and its limit is lower than the one
    // above.
    EXPECT_GT(ib.colours, 20u);
}

TEST_F(Binary, ExitCodesAndMessages) {
    struct Row {
        std::string args;
        int code;
        std::string says;
    };
    // Refused values, missing folders and an unreadable input file all end with code 2, while the
    // information options end with 0. The rows for missing paths also expect the path itself in
    // the output.
    const Row rows[] = {
        {"--help", 0, "--screenshot F:PATH"},
        {"--version", 0, "brolt "},
        {"--frames nope", 2, "'nope'"},
        {"--screen 12", 2, "'12'"},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--res-dir /nonexistent/brolt", 2, "/nonexistent/brolt"},
        {"--search-path /nonexistent/levels", 2, "/nonexistent/levels"},
        {"--print-store", 0, ""},
        {"--headless --frames 2 --input /nonexistent/in.rec", 2, "/nonexistent/in.rec: cannot be read"},
    };
    for (const Row& r : rows) {
        std::string out;
        // The captured output is added to a failure, since the exit code alone would not tell why
        // the program stopped.
        EXPECT_EQ(runBinary(r.args, &out), r.code) << r.args << "\n" << out;
        EXPECT_NE(out.find(r.says), std::string::npos) << r.args << " said: " << out;
    }
}

}  // namespace

// A long session in one process: every recorded run back to back, then 200
// restarts of one level. The memory the process holds after the restarts
// stays within 2 MB of what it held after the first one; a sanitizer build
// runs the same session and must report nothing.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/InputScript.h"
#include "app/StartChoice.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "kit/TestKit.h"
#include "platform/Application.h"

namespace fs = std::filesystem;

namespace {

// Resident memory of this process, in bytes, after the allocator gave back what it could.
long residentBytes() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

struct RecordedRun {
    int level;
    InputScript script;
    long frames;
};

// Every content/replays/N.txt and N-gems.txt, with its "# frames N" line.
std::vector<RecordedRun> recordedRuns() {
    std::vector<RecordedRun> runs;
    const std::regex name("([0-9]+)(-gems)?\\.txt"), framesLine("# frames ([0-9]{1,9})");
    for (const auto& entry : fs::directory_iterator(fs::path(BROLT_SOURCE_DIR) / "content" / "replays")) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        std::string error;
        auto script = InputScript::load(entry.path().string(), &error);
        if (!script) {
            ADD_FAILURE() << error;
            continue;
        }
        const std::string all = testkit::readFile(entry.path());
        std::smatch f;
        const long frames = std::regex_search(all, f, framesLine) ? std::stol(f[1]) : 170 * 60;
        runs.push_back({std::stoi(m[1]), *script, frames});
    }
    std::sort(runs.begin(), runs.end(), [](const RecordedRun& a, const RecordedRun& b) { return a.level < b.level; });
    return runs;
}

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(testkit::contentDir() + "/levels/1.pvr.ccz")) GTEST_SKIP() << "the content is not built";
        testkit::useDummyDrivers();
        dir_ = testkit::testDir("brolt-soak");
        engine::FileUtils::getInstance()->setWritablePath(dir_.string() + "/");
        engine::FileUtils::getInstance()->setSearchPaths({});
        ASSERT_TRUE(testkit::openStoreIn(dir_));
        engine::AudioEngine::setBackend(std::make_unique<engine::SilentAudioBackend>());
    }
    void TearDown() override {
        testkit::endGame();
        fs::remove_all(dir_);
    }

    // The play scene of a level, with a script's input, for so many frames.
    void play(platform::Application& app, int level, InputScript script, long frames) {
        engine::Director::getInstance()->replaceScene(StartChoice(StartChoice::Kind::Play, level).createScene().get());
        script.rewind();
        auto* events = engine::Director::getInstance()->getEventDispatcher();
        for (long frame = 1; frame <= frames; ++frame) {
            for (InputEvent e : script.takeUpTo(frame)) InputScript::dispatch(e, *events);
            ASSERT_TRUE(app.runFrame()) << "level " << level << " frame " << frame;
        }
    }

    fs::path dir_;
};

TEST_F(SoakTest, EveryRecordedRunThen200RestartsHoldNoMoreMemory) {
    platform::ApplicationConfig config;
    config.headless = true;
    platform::Application app(config);
    GameApplication game(testkit::contentDir(), [] { return StartChoice(StartChoice::Kind::Title, 0).createScene(); });
    ASSERT_TRUE(app.start(game));

    const std::vector<RecordedRun> runs = recordedRuns();
    ASSERT_FALSE(runs.empty());
    for (const RecordedRun& run : runs) play(app, run.level, run.script, run.frames);

    const RecordedRun& first = runs.front();
    const long restartFrames = 600;   // ten seconds of play each time
    play(app, first.level, first.script, restartFrames);
    const long afterFirst = residentBytes();
    for (int i = 1; i < 200; ++i) play(app, first.level, first.script, restartFrames);
    const long afterAll = residentBytes();
    RecordProperty("kib_after_first", std::to_string(afterFirst / 1024));
    RecordProperty("kib_after_200", std::to_string(afterAll / 1024));
    std::printf("soak: %zu recorded runs; resident after the first restart %ld KiB, after 200 %ld KiB\n", runs.size(),
                afterFirst / 1024, afterAll / 1024);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer holds freed memory in quarantine: there only its reports count.
#else
    EXPECT_LE(afterAll - afterFirst, 2L << 20);
#endif
    app.stop();
}

}  // namespace

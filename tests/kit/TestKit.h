// The set-up every test folder shares: dummy video and sound drivers, a
// temporary folder per test, a fresh director, data object and store, and
// one reset of every process-wide object a test may have changed.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

class DataStub;

namespace testkit {

// A whole file as bytes; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// One word for a shell command line, whatever characters it holds.
inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The content the build generates, beside the test programs.
inline std::string contentDir() { return std::string(BROLT_BINARY_DIR) + "/res"; }

// The program the build makes, beside the test programs.
inline std::filesystem::path programPath() { return std::filesystem::path(BROLT_BINARY_DIR) / "brolt"; }

// Runs a shell command line; answers its exit code, or -1 when it did not
// exit by itself (a signal ended it, or no shell could run it).
inline int exitCodeOf(const std::string& command) {
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// No window and no sound device, whatever the machine has.
inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A new, empty folder named after the running test and the process, so tests
// that ctest runs side by side never share one.
inline std::filesystem::path testDir(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "-" + info->test_suite_name() + "-" + info->name() + "-" + std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs n frames of the director (actions, scheduler, scene updates), 1/60 s each.
inline void runFrames(int n) {
    for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoopStep();
}

// A store of its own in dir, empty on the first use of the folder.
inline ::testing::AssertionResult openStoreIn(const std::filesystem::path& dir) {
    engine::UserDefault::getInstance()->close();
    if (engine::UserDefault::getInstance()->open((dir / "store.sqlite").string())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cannot open a store in " << dir;
}

// A new data object; it loads its sheets from the search paths set now.
DataStub* freshData();

// Every process-wide object back to its state at start-up: the spawners, the
// director with its scenes, listeners and actions, the sound, the data object,
// the caches of textures, frames and armatures, the store, the search paths
// and the services. A test's own references go first (a scene lets go of the
// data object's lists).
void resetSingletons();

// What a test of the game leaves behind goes.
inline void endGame() { resetSingletons(); }

}  // namespace testkit

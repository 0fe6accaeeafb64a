// The real program, killed with SIGKILL right after each store commit of a
// first launch and of a level's recorded run (a preloaded library counts the
// commits and pulls the trigger). After every kill the store opens without
// repair, passes SQLite's integrity check, holds every value committed before
// the kill, has each first-run marker together with its value, keeps every
// value in its range, and the game starts on it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/TestKit.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kBinary = testkit::programPath();
const fs::path kRes = fs::path(testkit::contentDir());

struct Range {
    const char* key;
    int lowest, highest;
};
// Every persisted value with a first-run marker, and the range the game keeps it in.
constexpr Range kRanges[] = {
    {"blood_num", 0, 3},        {"bullet_num", 0, 20},   {"coin_num", 0, 100},
    {"current_level_num", 0, 70}, {"reach_level_num", 1, 70}, {"play_sound", 0, 1},
    {"play_music", 0, 1},       {"tutorial_showed", 0, 1}, {"review_tip_showed", 0, 1},
};

using testkit::readFile;

// Runs the program with extra environment, its output in dir; answers the wait status.
int run(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& dir) {
    std::vector<std::string> all = {kBinary.string(), "--res-dir", kRes.string(), "--data-dir", (dir / "data").string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The preloaded library comes before a sanitizer's runtime; the other options stay.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> envText = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                        std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") +
                                            "verify_asan_link_order=0"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) envText.push_back(*e);
    envText.insert(envText.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// What the log of the preloaded library says was committed, commit by commit.
std::vector<std::vector<std::pair<std::string, long>>> commitsIn(const fs::path& log) {
    std::vector<std::vector<std::pair<std::string, long>>> commits;
    std::istringstream in(readFile(log));
    std::string word;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key;
        long value = 0;
        fields >> key >> value;
        if (key == "commit")
            commits.emplace_back();
        else if (!commits.empty())
            commits.back().emplace_back(key, value);
    }
    return commits;
}

// Opens the file as SQLite sees it: integrity, then every key and value.
std::map<std::string, long> storeContents(const fs::path& file, std::string* problem) {
    std::map<std::string, long> values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *problem = "cannot open the store";
        sqlite3_close(db);
        return values;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (sqlite3_step(stmt) != SQLITE_ROW || std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) != "ok")
        *problem = "integrity check failed";
    sqlite3_finalize(stmt);
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = long(sqlite3_column_int64(stmt, 1));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return values;
}

// Everything the test expects of a store left by a kill after commit `killedAt`.
std::string judge(const fs::path& dir, int killedAt) {
    const auto commits = commitsIn(dir / "writes.log");
    if (int(commits.size()) != killedAt) return "the log holds " + std::to_string(commits.size()) + " commits";
    std::map<std::string, long> acknowledged;
    for (const auto& commit : commits)
        for (const auto& [key, value] : commit) acknowledged[key] = value;

    std::string problem;
    const auto stored = storeContents(dir / "data" / "store.sqlite", &problem);
    if (!problem.empty()) return problem;
    for (const auto& [key, value] : acknowledged) {
        auto it = stored.find(key);
        if (it == stored.end()) return "lost " + key;
        if (it->second != value) return key + " is " + std::to_string(it->second) + ", was " + std::to_string(value);
    }
    for (const Range& r : kRanges) {
        const bool marked = stored.count(std::string(r.key) + "_has_key") > 0;
        auto it = stored.find(r.key);
        if (marked != (it != stored.end())) return std::string(r.key) + ": marker and value apart";
        if (it != stored.end() && (it->second < r.lowest || it->second > r.highest))
            return std::string(r.key) + " out of range: " + std::to_string(it->second);
    }

    // The game opens it as it is, starts on it, and keeps it in order.
    if (run({"--headless", "--frames", "3"}, {}, dir) != 0) return "the game did not start on it";
    if (readFile(dir / "err.txt").find("UserDefault") != std::string::npos) return "repaired: " + readFile(dir / "err.txt");
    const auto after = storeContents(dir / "data" / "store.sqlite", &problem);
    if (!problem.empty()) return problem + " after a launch";
    for (const Range& r : kRanges) {
        auto it = after.find(r.key);
        if (it == after.end() || it->second < r.lowest || it->second > r.highest) return std::string(r.key) + " after a launch";
    }
    for (const auto& [key, value] : acknowledged)
        if (key.rfind("gem_of_level_", 0) == 0 && after.at(key) != value) return "lost " + key + " after a launch";
    return {};
}

struct Scenario {
    const char* name;
    std::vector<std::string> args;
};

class DurabilityTest : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        root_ = testkit::testDir("brolt-durability");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_P(DurabilityTest, AKillAtEveryStoreCommitLosesAndLocksNothing) {
    const Scenario& s = GetParam();
    const std::string shim = "LD_PRELOAD=" + std::string(BROLT_KILL_SHIM);

    const fs::path whole = root_ / "whole";
    fs::create_directories(whole);
    ASSERT_EQ(run(s.args, {shim, "BROLT_WRITE_LOG=" + (whole / "writes.log").string()}, whole), 0)
        << readFile(whole / "err.txt");
    const int total = int(commitsIn(whole / "writes.log").size());
    // At least the first-run values: the library sees the commits.
    ASSERT_GE(total, 9);

    // Each kill is a process of its own: run a few side by side.
    std::atomic<int> next{1};
    std::mutex mutex;
    std::vector<std::string> failures;
    auto worker = [&] {
        for (int n; (n = next++) <= total;) {
            const fs::path dir = root_ / std::to_string(n);
            fs::create_directories(dir);
            const int status = run(s.args, {shim, "BROLT_WRITE_LOG=" + (dir / "writes.log").string(),
                                            "BROLT_KILL_AT_WRITE=" + std::to_string(n)}, dir);
            std::string verdict = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? judge(dir, n) : "not killed";
            if (!verdict.empty()) {
                std::lock_guard<std::mutex> lock(mutex);
                failures.push_back("kill after commit " + std::to_string(n) + ": " + verdict);
            }
            fs::remove_all(dir);
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i) workers.emplace_back(worker);
    for (auto& w : workers) w.join();
    std::sort(failures.begin(), failures.end());
    for (const std::string& f : failures) ADD_FAILURE() << f;
    RecordProperty("commits", total);
}

std::string replayOfLevel1() { return (fs::path(BROLT_SOURCE_DIR) / "content/replays/1.txt").string(); }

INSTANTIATE_TEST_SUITE_P(
    Runs, DurabilityTest,
    ::testing::Values(Scenario{"FirstLaunch", {"--headless", "--frames", "120"}},
                      Scenario{"LevelReplay",
                               {"--headless", "--start", "play:1", "--input", replayOfLevel1(), "--frames", "1806"}}),
    [](const ::testing::TestParamInfo<Scenario>& tp) { return std::string(tp.param.name); });

}  // namespace

// Every shipped level has a recorded input that completes it, and the real
// program, replaying it headless on a new store, wins the level without the
// hero ever dying: the goal is reached (its sound, or the reached level moves
// on) and the result comes up after it.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "kit/TestKit.h"

namespace fs = std::filesystem;

namespace {

// The last level: the program starts none past it, and the reached level
// goes no higher.
constexpr int kLastLevel = 70;
// A script that does not say how long it runs gets the whole level clock and the result.
constexpr long kDefaultFrames = 170 * 60 + 1200;

fs::path sourceDir() { return fs::path(BROLT_SOURCE_DIR); }
fs::path replayOf(int level) { return sourceDir() / "content" / "replays" / (std::to_string(level) + ".txt"); }

// The numbers N of content/levels/N.tmx, in order.
std::vector<int> shippedLevels() {
    std::vector<int> levels;
    std::error_code ec;
    const std::regex name("(0|[1-9][0-9]*)\\.tmx");
    for (const auto& entry : fs::directory_iterator(sourceDir() / "content" / "levels", ec)) {
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, name)) levels.push_back(std::stoi(file));
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

fs::path gemRunOf(int level) { return sourceDir() / "content" / "replays" / (std::to_string(level) + "-gems.txt"); }

std::vector<int> levelsWithGemRuns() {
    std::vector<int> out;
    for (int level : shippedLevels())
        if (fs::exists(gemRunOf(level))) out.push_back(level);
    return out;
}

std::vector<int> levelsWithReplays() {
    std::vector<int> out;
    for (int level : shippedLevels())
        if (fs::exists(replayOf(level))) out.push_back(level);
    return out;
}

using testkit::readFile;
using testkit::linesOf;
using testkit::quoted;

// The "# frames N" line of a replay's header.
long framesOf(const std::string& script) {
    const std::regex line("^# frames ([0-9]{1,9})\\s*$");
    for (const std::string& l : linesOf(script)) {
        std::smatch m;
        if (std::regex_match(l, m, line)) return std::stol(m[1]);
    }
    return kDefaultFrames;
}

// The program replaying a script headless on a new store in dataDir; extra
// options go before the redirections.
std::string replayCommand(const fs::path& binary, const fs::path& res, const fs::path& dataDir,
                          const std::string& searchPath, int playAs, const fs::path& script, const fs::path& trace,
                          long frames, const std::string& extra, const fs::path& err) {
    return "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(binary.string()) + " --headless --res-dir " +
           quoted(res.string()) + " --data-dir " + quoted(dataDir.string()) + searchPath + " --start play:" +
           std::to_string(playAs) + " --input " + quoted(script.string()) + " --trace " + quoted(trace.string()) +
           " --frames " + std::to_string(frames) + extra + " >/dev/null 2>" + quoted(err.string());
}

// What a replay's trace shows.
struct Verdict {
    long wonFrame = 0;      // "sound:Reach Gate", or the reached level moved on to the next
    long resultFrame = 0;   // the result overlay (or the ending) at or after the win
    long diedFrame = 0;     // the hero dying
    bool ending = false;    // what came up after the win was the ending
    int gems = 0;           // the most gems found at once
    long frames = 0;
    std::string badLine;
};

Verdict judge(const std::vector<std::string>& lines, int level) {
    Verdict v;
    const int counted = std::min(level, kLastLevel);
    const std::string reached = "store:reach_level_num=" + std::to_string(std::min(counted + 1, kLastLevel));
    for (const std::string& line : lines) {
        rapidjson::Document f;
        f.Parse(line.c_str());
        if (f.HasParseError() || !f.IsObject() || !f.HasMember("frame") || !f.HasMember("events")) {
            v.badLine = line;
            return v;
        }
        ++v.frames;
        const long frame = f["frame"].GetInt64();
        if (f.HasMember("hero") && f["hero"]["dying"].GetBool() && !v.diedFrame) v.diedFrame = frame;
        if (f.HasMember("gems") && f["gems"].IsArray()) {
            int found = 0;
            for (const auto& g : f["gems"].GetArray()) found += g.IsBool() && g.GetBool();
            v.gems = std::max(v.gems, found);
        }
        for (const auto& e : f["events"].GetArray()) {
            const std::string note = e.GetString();
            if (note == "sound:Player Dies" && !v.diedFrame) v.diedFrame = frame;
            // The demo level never moves the reached level, and the launch writes its first-run value.
            if (!v.wonFrame && (note == "sound:Reach Gate" || (counted > 0 && note == reached))) v.wonFrame = frame;
        }
        if (v.wonFrame && !v.resultFrame) {
            v.ending = std::string(f["scene"].GetString()) == "ConScene";
            bool shown = v.ending;
            for (const auto& o : f["overlays"].GetArray()) shown = shown || std::string(o.GetString()) == "StageScene";
            if (shown) v.resultFrame = frame;
        }
    }
    return v;
}

class LevelReplayTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        binary_ = testkit::programPath();
        res_ = fs::path(testkit::contentDir());
        if (!fs::exists(binary_)) GTEST_SKIP() << "the program is not built: " << binary_;
        dir_ = testkit::testDir("brolt-levels");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Plays a script of the level on a new store (level 1 with its tutorial)
    // and judges its trace: won, its result shown, no death.
    Verdict replay(const fs::path& script) {
        const int level = GetParam();
        EXPECT_TRUE(fs::exists(res_ / "levels" / (std::to_string(level) + ".pvr.ccz")))
            << "level " << level << " is not packed into " << res_;
        const fs::path trace = dir_ / "trace.jsonl", err = dir_ / "stderr.txt";
        const long frames = framesOf(readFile(script));
        // The program starts levels up to the last one; a test level past it is
        // played in the last one's place, from a folder in front of the content.
        const int playAs = std::min(level, kLastLevel);
        std::string searchPath;
        if (playAs != level) {
            const fs::path standIn = dir_ / "stand-in";
            fs::create_directories(standIn / "levels");
            fs::copy_file(res_ / "levels" / (std::to_string(level) + ".pvr.ccz"),
                          standIn / "levels" / (std::to_string(playAs) + ".pvr.ccz"),
                          fs::copy_options::overwrite_existing);
            searchPath = " --search-path " + quoted(standIn.string());
        }
        const std::string cmd =
            replayCommand(binary_, res_, dir_ / "data", searchPath, playAs, script, trace, frames, "", err);
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << readFile(err);
        const Verdict v = judge(linesOf(readFile(trace)), playAs);
        EXPECT_TRUE(v.badLine.empty()) << "not a trace line: " << v.badLine;
        EXPECT_EQ(v.frames, frames) << "the run stopped early";
        EXPECT_EQ(v.diedFrame, 0) << "the hero died at frame " << v.diedFrame << " of " << script;
        EXPECT_NE(v.wonFrame, 0) << script << " does not win level " << level << " in " << frames << " frames";
        EXPECT_NE(v.resultFrame, 0) << "won at frame " << v.wonFrame << " but no result came up by frame " << frames;
        return v;
    }

    fs::path binary_, res_, dir_;
};

TEST_P(LevelReplayTest, WinsTheLevelWithoutADeath) {
    const Verdict v = replay(replayOf(GetParam()));
    // The last level's win is the end of the game: the ending, not a result.
    if (GetParam() == kLastLevel) {
        EXPECT_TRUE(v.ending) << "winning level " << kLastLevel << " does not lead to the ending";
    }
}

// A level's second run, where there is one, takes all three gems on the way.
class GemRunTest : public LevelReplayTest {};

TEST_P(GemRunTest, WinsTheLevelWithAllThreeGems) {
    const Verdict v = replay(gemRunOf(GetParam()));
    EXPECT_EQ(v.gems, 3) << gemRunOf(GetParam()) << " takes " << v.gems << " gems";
}

INSTANTIATE_TEST_SUITE_P(Shipped, GemRunTest, ::testing::ValuesIn(levelsWithGemRuns()),
                         [](const ::testing::TestParamInfo<int>& tp) { return "Level" + std::to_string(tp.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GemRunTest);

// The title plays level 0 behind it with nobody at the controls: for a
// whole minute its hero stands there and nothing it holds kills him.
TEST(DemoLevel, RunsAMinuteUnderTheTitleWithoutTheHeroDying) {
    const fs::path binary = testkit::programPath(), res = fs::path(testkit::contentDir());
    if (!fs::exists(binary)) GTEST_SKIP() << "the program is not built: " << binary;
    const fs::path dir = testkit::testDir("brolt-demo");
    const long minute = 60 * 60;
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(binary.string()) +
                            " --headless --res-dir " + quoted(res.string()) + " --data-dir " +
                            quoted((dir / "data").string()) + " --start title --trace " +
                            quoted((dir / "trace.jsonl").string()) + " --frames " + std::to_string(minute) +
                            " >/dev/null 2>" + quoted((dir / "stderr.txt").string());
    const int status = std::system(cmd.c_str());
    const std::vector<std::string> lines = linesOf(readFile(dir / "trace.jsonl"));
    const std::string err = readFile(dir / "stderr.txt");
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << err;
    ASSERT_EQ(long(lines.size()), minute);
    long withHero = 0;
    for (const std::string& line : lines) {
        rapidjson::Document f;
        f.Parse(line.c_str());
        ASSERT_FALSE(f.HasParseError()) << line;
        ASSERT_EQ(std::string(f["scene"].GetString()), "BeginScene") << line.substr(0, 80);
        if (!f.HasMember("hero")) continue;
        ++withHero;
        EXPECT_EQ(f["level"].GetInt(), 0);
        ASSERT_FALSE(f["hero"]["dying"].GetBool()) << "the demo's hero dies at frame " << f["frame"].GetInt64();
    }
    EXPECT_EQ(withHero, minute) << "the demo level does not play behind the title all along";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelReplayTest, ::testing::ValuesIn(levelsWithReplays()),
                         [](const ::testing::TestParamInfo<int>& tp) { return "Level" + std::to_string(tp.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelReplayTest);

// Headless runs draw only the frames a screenshot takes. Drawing must change
// nothing in the run: the boss level (the most that moves on screen) replayed
// with every frame drawn gives the very same trace, and the same picture of a
// frame as the run that draws that frame alone.
TEST(LevelReplays, DrawingEveryFrameChangesNothing) {
    const fs::path binary = testkit::programPath(), res = fs::path(testkit::contentDir());
    if (!fs::exists(binary)) GTEST_SKIP() << "the program is not built: " << binary;
    constexpr int kLevel = 90;
    const fs::path script = replayOf(kLevel);
    ASSERT_TRUE(fs::exists(script)) << script;
    const fs::path dir = testkit::testDir("brolt-levels-drawn");
    const long frames = framesOf(readFile(script)), shotFrame = frames / 2;
    // Level 90 is past the last level: it plays in the last one's place.
    fs::create_directories(dir / "stand-in" / "levels");
    fs::copy_file(res / "levels" / (std::to_string(kLevel) + ".pvr.ccz"),
                  dir / "stand-in" / "levels" / (std::to_string(kLastLevel) + ".pvr.ccz"));
    const std::string searchPath = " --search-path " + quoted((dir / "stand-in").string());
    std::string traces[2], shots[2];
    for (int drawn = 0; drawn < 2; ++drawn) {
        const fs::path run = dir / (drawn ? "drawn" : "plain");
        const fs::path trace = run / "trace.jsonl", shot = run / "shot.png", err = run / "stderr.txt";
        fs::create_directories(run);
        const std::string extra = " --screenshot " + std::to_string(shotFrame) + ":" + quoted(shot.string()) +
                                  (drawn ? " --draw" : "");
        const std::string cmd =
            replayCommand(binary, res, run / "data", searchPath, kLastLevel, script, trace, frames, extra, err);
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << readFile(err);
        traces[drawn] = readFile(trace);
        shots[drawn] = readFile(shot);
    }
    EXPECT_EQ(linesOf(traces[0]).size(), size_t(frames));
    EXPECT_TRUE(traces[0] == traces[1]) << "the trace differs when every frame is drawn";
    EXPECT_FALSE(shots[0].empty());
    EXPECT_TRUE(shots[0] == shots[1]) << "frame " << shotFrame << " looks different when every frame is drawn";
    fs::remove_all(dir);
}

// A new level cannot ship without a run that completes it. The demo behind
// the title is the one exception: it takes no input.
TEST(LevelReplays, EveryShippedLevelButTheDemoHasOne) {
    const std::vector<int> levels = shippedLevels();
    ASSERT_FALSE(levels.empty()) << "no levels in " << sourceDir() / "content" / "levels";
    for (int level : levels) {
        if (level == 0) continue;
        EXPECT_TRUE(fs::exists(replayOf(level)))
            << "level " << level << " has no replay; make one with: levelbot --level " << level;
    }
}

// The judge itself, on small traces: a win needs its marker and a later result,
// and the launch's own first-run values are no win.
TEST(LevelReplays, TheJudgeTellsAWinFromWhatLooksLikeOne) {
    auto frame = [](int n, const std::string& overlays, const std::string& events, bool dying = false) {
        return "{\"frame\":" + std::to_string(n) + ",\"scene\":\"GameScene\",\"overlays\":[" + overlays +
               "],\"hero\":{\"dying\":" + (dying ? "true" : "false") + "},\"events\":[" + events + "]}";
    };
    const std::string launch = "\"store:reach_level_num=1\"";
    struct Case {
        const char* what;
        int level;
        std::vector<std::string> trace;
        bool won, shown, died;
    };
    const std::vector<Case> cases = {
        {"goal sound, then the result", 2,
         {frame(1, "", launch), frame(2, "", "\"sound:Reach Gate\",\"store:reach_level_num=3\""),
          frame(3, "\"StageScene\"", "")},
         true, true, false},
        {"reached level only (the goal's sound is missing)", 1,
         {frame(1, "", launch), frame(2, "", "\"store:reach_level_num=2\""), frame(3, "\"StageScene\"", "")},
         true, true, false},
        {"the launch's first-run value is no win", 0,
         {frame(1, "", launch), frame(2, "\"StageScene\"", "")}, false, false, false},
        {"another level's number is no win", 2,
         {frame(1, "", "\"store:reach_level_num=2\""), frame(2, "\"StageScene\"", "")}, false, false, false},
        {"a result before the win does not count", 2,
         {frame(1, "\"StageScene\"", ""), frame(2, "", "\"sound:Reach Gate\"")}, true, false, false},
        {"the last level: the reached level stays at the last, the ending comes", 70,
         {frame(1, "", launch), frame(2, "", "\"store:reach_level_num=70\""),
          "{\"frame\":3,\"scene\":\"ConScene\",\"overlays\":[],\"events\":[]}"},
         true, true, false},
        {"a death on the way", 2,
         {frame(1, "", "\"sound:Player Dies\"", true), frame(2, "", "\"sound:Reach Gate\""),
          frame(3, "\"StageScene\"", "")},
         true, true, true},
    };
    for (const Case& c : cases) {
        const Verdict v = judge(c.trace, c.level);
        EXPECT_TRUE(v.badLine.empty()) << c.what;
        EXPECT_EQ(v.wonFrame != 0, c.won) << c.what;
        EXPECT_EQ(v.resultFrame != 0, c.shown) << c.what;
        EXPECT_EQ(v.diedFrame != 0, c.died) << c.what;
    }
}

}  // namespace

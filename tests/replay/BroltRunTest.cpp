// The real program, run headless: a bad script stops it before it starts, a
// recorded run replays to the same trace, the trace's fields, the store after
// a first run, the start choices, and a player's level replacing a shipped one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/TraceWriter.h"
#include "kit/TestKit.h"
#include "platform/DataFolderLock.h"

namespace fs = std::filesystem;

namespace {

// What one run of the program left behind. code stays -1 until run() fills in a real exit code, so
// a run that did not exit cannot pass for 0 or 2.
struct Outcome {
    int code = -1;
    std::string out, err;
};

using testkit::quoted;
using testkit::readFile;
using testkit::linesOf;

class BroltRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        binary_ = testkit::programPath();
        res_ = fs::path(testkit::contentDir());
        if (!fs::exists(binary_)) GTEST_SKIP() << "the program is not built: " << binary_;
        dir_ = testkit::testDir("brolt-replay");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Tests that start in a level ask this first and skip when either file is absent, so a build
    // without level files does not count as a failure.
    bool haveLevels() const { return fs::exists(res_ / "levels" / "1.pvr.ccz") && fs::exists(res_ / "levels" / "2.pvr.ccz"); }

    // Runs the program in `cwd` (default: the test's folder) and collects what it says.
    Outcome run(const std::vector<std::string>& args, const fs::path& cwd = {}) {
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        std::string cmd = "cd " + quoted((cwd.empty() ? dir_ : cwd).string()) +
                          " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(binary_.string());
        for (const std::string& a : args) cmd += " " + quoted(a);
        cmd += " >" + quoted(out.string()) + " 2>" + quoted(err.string());
        Outcome r;
        r.code = testkit::exitCodeOf(cmd);
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

    // A headless run on its own fresh data folder.
    Outcome play(const std::string& name, std::vector<std::string> args) {
        // The data folder is named after the run: play("a", ...) uses data-a. Two calls with the
        // same name in one test would share a store, and the second would no longer be a first
        // run.
        std::vector<std::string> all = {"--headless", "--res-dir", res_.string(), "--data-dir",
                                        (dir_ / ("data-" + name)).string()};
        all.insert(all.end(), args.begin(), args.end());
        return run(all);
    }

    // The stream is a temporary that is closed at the end of its statement, so the whole text is
    // on disk before the path is handed to a program run.
    fs::path writeFile(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Parses a trace with one JSON object per line into one document per frame, in file order.
    // With flags at 0 numbers are read as numbers; a non-zero value keeps them as the text that
    // was written, for checks on the formatting itself.
    std::vector<rapidjson::Document> readTrace(const fs::path& p, unsigned flags = 0) {
        std::vector<rapidjson::Document> frames;
        for (const std::string& line : linesOf(readFile(p))) {
            // A rapidjson document cannot be copied, so it is built in place and parsed there.
            frames.emplace_back();
            // The parse flags are a template argument, so a run-time choice needs two separate
            // calls.
            if (flags)
                frames.back().Parse<rapidjson::kParseNumbersAsStringsFlag>(line.c_str());
            else
                frames.back().Parse(line.c_str());
            // This is EXPECT and not ASSERT because a fatal assertion returns without a value,
            // which a function with a result does not allow.
            EXPECT_FALSE(frames.back().HasParseError()) << line;
        }
        return frames;
    }

    fs::path binary_, res_, dir_;
    // A content folder of links to the real one, without the file `left` out.
    fs::path contentWithout(const fs::path& left) {
        const fs::path res = dir_ / "res";
        fs::remove_all(res);
        for (const auto& entry : fs::recursive_directory_iterator(res_)) {
            const fs::path relative = fs::relative(entry.path(), res_);
            if (entry.is_directory())
                fs::create_directories(res / relative);
            else if (relative != left)
                fs::create_symlink(entry.path(), res / relative);
        }
        return res;
    }

};

// Walk right, jump twice, fire, and touch the screen. Level 2 has no tutorial
// to hold the hero back on a fresh store.
const char* kWalk =
    "# walk right and jump\n"
    "0 key down right\n"
    "30 key down space\n"
    "42 key up space\n"
    "50 key down j\n"
    "52 key up j\n"
    "70 touch began 1 1000 100\n"
    "74 touch moved 1 1010.5 101.25\n"
    "78 touch ended 1 1010.5 101.25\n"
    "80 key down space\n"
    "95 key up space\n"
    "110 key up right\n";

// Checks that the script is read in full before anything else leaves a mark: the bad line is the
// third, after a good one, yet neither a trace nor a store may appear.
TEST_F(BroltRunTest, ABadScriptLineStopsTheRunBeforeItStarts) {
    const fs::path script = writeFile("bad.txt", "# ok so far\n1 key down right\n2 key down sideways\n3 key up right\n");
    const fs::path trace = dir_ / "t.jsonl";
    const fs::path data = dir_ / "data";
    Outcome r = run({"--headless", "--frames", "10", "--data-dir", data.string(), "--input", script.string(), "--trace",
                 trace.string()});
    EXPECT_EQ(r.code, 2) << r.err;
    // The message opens with path:line:. The comment line counts, so the bad line is number 3
    // although it is only the second event.
    EXPECT_NE(r.err.find(script.string() + ":3: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("'sideways'"), std::string::npos) << r.err;
    // A second line on stderr, such as a follow-up error, would fail this.
    EXPECT_EQ(linesOf(r.err).size(), 1u) << "one message: " << r.err;
    EXPECT_FALSE(fs::exists(trace)) << "nothing started";
    EXPECT_FALSE(fs::exists(data / "store.sqlite")) << "nothing started";

    // A script that cannot be opened ends with the same code 2. There is no line to point at, so
    // only the file name is looked for.
    Outcome missing = run({"--headless", "--frames", "10", "--input", (dir_ / "nope.txt").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("nope.txt"), std::string::npos) << missing.err;
}

// What stderr says reaches a player in a window too: one notice when the
// first screen comes up, when another game holds the data folder or when the
// store cannot be written. The game plays on either way.
TEST_F(BroltRunTest, APlayerIsToldOnScreenWhatOnlyStderrSaid) {
    platform::DataFolderLock otherGame;
    const struct {
        const char* name;
        std::function<void(const fs::path& data)> arrange;
        const char* notice;
        const char* says;
    } rows[] = {
        {"lock",
         [&](const fs::path& data) {
             ASSERT_EQ(otherGame.take(data.string()), platform::DataFolderLock::Outcome::Held);
         },
         "notice:Another game is running on this data folder.", "another game is running"},
        // The write-ahead log cannot be made: the store plays on from memory.
        {"store", [](const fs::path& data) { fs::create_directories(data / "store.sqlite-wal"); },
         "notice:Your progress cannot be saved: the save file cannot be written.", "will not be saved"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const fs::path data = dir_ / ("data-" + std::string(r.name)), trace = dir_ / (std::string(r.name) + ".jsonl");
        r.arrange(data);
        Outcome o = run({"--headless", "--res-dir", res_.string(), "--data-dir", data.string(), "--frames", "60",
                         "--trace", trace.string()});
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(linesOf(o.err).size(), 1u) << o.err;
        EXPECT_NE(o.err.find(r.says), std::string::npos) << o.err;
        std::vector<long> shownAt;
        const auto frames = readTrace(trace);
        for (const auto& f : frames)
            for (const auto& e : f["events"].GetArray())
                if (std::string(e.GetString()).rfind("notice:", 0) == 0) {
                    EXPECT_EQ(std::string(e.GetString()), r.notice);
                    shownAt.push_back(f["frame"].GetInt64());
                }
        EXPECT_EQ(shownAt, std::vector<long>{1});
    }
}

// Plays the script while recording it, then plays the recording and compares the traces as whole
// texts. Each run has its own data folder, so both start from a fresh store; with a shared one the
// second run would start from what the first had saved.
TEST_F(BroltRunTest, ARecordedRunReplaysToTheSameTrace) {
    if (!haveLevels()) GTEST_SKIP() << "no level files in " << res_;
    const fs::path script = writeFile("walk.txt", kWalk);
    const fs::path recording = dir_ / "recorded.txt", first = dir_ / "first.jsonl", again = dir_ / "again.jsonl";
    // The last event is at frame 110, so 150 frames also cover 40 frames after the keys are
    // released.
    Outcome a = play("a", {"--start", "play:2", "--frames", "150", "--input", script.string(), "--record",
                       recording.string(), "--trace", first.string()});
    ASSERT_EQ(a.code, 0) << a.err;
    Outcome b = play("b", {"--start", "play:2", "--frames", "150", "--input", recording.string(), "--trace", again.string()});
    ASSERT_EQ(b.code, 0) << b.err;

    const std::string t1 = readFile(first), t2 = readFile(again);
    // The line count comes first because two empty traces would also be equal.
    EXPECT_EQ(linesOf(t1).size(), 150u);
    EXPECT_EQ(t1, t2) << "the replay differs from the recorded run";

    // The recording holds the script's events, frame 0 taken as frame 1.
    std::string error;
    auto original = InputScript::load(script.string(), &error);
    auto recorded = InputScript::load(recording.string(), &error);
    ASSERT_TRUE(original && recorded) << error;
    std::vector<InputEvent> expected = original->events();
    // Only the first event needs this; the next one is at frame 30 and keeps its number.
    expected[0].frame = 1;
    EXPECT_EQ(recorded->events(), expected);

    // And the run did something: the hero walked right.
    auto frames = readTrace(first);
    ASSERT_EQ(frames.size(), 150u);
    ASSERT_TRUE(frames[0].HasMember("hero"));
    // Index 109 is frame 110, the frame in which the right key is released. Equal traces alone
    // would not show that input had any effect, so the hero must have moved more than 50 units by
    // then.
    EXPECT_GT(frames[109]["hero"]["x"].GetDouble(), frames[0]["hero"]["x"].GetDouble() + 50);
}

// Walks through every frame checking names and types, then the first-run values in frame 1, then
// how floats are written. Other code that reads traces can rely on these fields being there in a
// play run.
TEST_F(BroltRunTest, TheTraceOfAPlayRunHasEveryFieldAndExactFloats) {
    if (!haveLevels()) GTEST_SKIP() << "no level files in " << res_;
    const fs::path script = writeFile("walk.txt", kWalk);
    const fs::path trace = dir_ / "t.jsonl";
    Outcome r = play("t", {"--start", "play:2", "--frames", "120", "--input", script.string(), "--trace", trace.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    auto frames = readTrace(trace);
    ASSERT_EQ(frames.size(), 120u);
    for (size_t i = 0; i < frames.size(); ++i) {
        const rapidjson::Document& f = frames[i];
        ASSERT_TRUE(f.IsObject());
        // Frames count from 1, so index 0 holds frame 1 and index 119 holds frame 120.
        EXPECT_EQ(f["frame"].GetInt64(), long(i + 1));
        EXPECT_STREQ(f["scene"].GetString(), "GameScene");
        EXPECT_TRUE(f["overlays"].IsArray());
        EXPECT_EQ(f["level"].GetInt(), 2);
        EXPECT_TRUE(f["paused"].IsBool());
        // This must stop the test, because the next lines look inside hero and rapidjson asserts
        // on a member that is not there.
        ASSERT_TRUE(f.HasMember("hero")) << i;
        for (const char* k : {"x", "y", "vx", "vy"}) EXPECT_TRUE(f["hero"][k].IsNumber()) << k;
        for (const char* k : {"onGround", "onLift", "dying", "protected", "invincible"})
            EXPECT_TRUE(f["hero"][k].IsBool()) << k;
        EXPECT_TRUE(f["hero"]["direction"].IsInt());
        EXPECT_TRUE(f["camera"]["x"].IsNumber());
        EXPECT_TRUE(f["camera"]["y"].IsNumber());
        for (const char* k : {"coins", "bullets", "lives", "time"}) EXPECT_TRUE(f["counters"][k].IsInt()) << k;
        // The number of gems is fixed at three here, whether or not they have been collected.
        ASSERT_EQ(f["gems"].Size(), 3u);
        for (const auto& g : f["gems"].GetArray()) EXPECT_TRUE(g.IsBool());
        EXPECT_TRUE(f["actors"].IsUint());
        for (const auto& e : f["events"].GetArray()) EXPECT_TRUE(e.IsString());
    }
    // A fresh data folder: the launch wrote the first-run values, seen in frame 1.
    std::vector<std::string> events;
    // The notes are searched for one by one, so their order does not matter and frame 1 may hold
    // other events as well.
    for (const auto& e : frames[0]["events"].GetArray()) events.push_back(e.GetString());
    for (const char* note : {"store:blood_num_has_key=1", "store:blood_num=2", "store:bullet_num=3",
                             "store:current_level_num=1"})
        EXPECT_NE(std::find(events.begin(), events.end(), note), events.end()) << note;
    // The counters must agree with the notes above: 2 for blood_num and 3 for bullet_num.
    EXPECT_EQ(frames[0]["counters"]["lives"].GetInt(), 2);
    EXPECT_EQ(frames[0]["counters"]["bullets"].GetInt(), 3);

    // Every float is written in the shortest text that gives back its float.
    auto raw = readTrace(trace, rapidjson::kParseNumbersAsStringsFlag);
    // Counts the frames with sideways speed, so that the format check is known to have seen more
    // than a standing hero.
    int moving = 0;
    // Each text is read as a float and formatted again, and must come out unchanged. A trace
    // holding 0.10000000149011612 would fail: it reads as the float nearest to 0.1, whose shortest
    // text is shorter.
    for (const auto& f : raw) {
        for (const char* k : {"x", "y", "vx", "vy"}) {
            const std::string text = f["hero"][k].GetString();
            EXPECT_EQ(TraceWriter::formatFloat(std::strtof(text.c_str(), nullptr)), text);
        }
        const std::string cx = f["camera"]["x"].GetString();
        EXPECT_EQ(TraceWriter::formatFloat(std::strtof(cx.c_str(), nullptr)), cx);
        // The comparison is on text because this parse keeps numbers as strings; zero is expected
        // to be written as 0.0.
        if (std::string(f["hero"]["vx"].GetString()) != "0.0") ++moving;
    }
    EXPECT_GT(moving, 50) << "the hero never moved";
}

// Uses one data folder for three runs in order: print it while empty, let a short run fill it,
// print it again. No run here names a level, so the level files are not asked for.
TEST_F(BroltRunTest, PrintStoreAfterAFirstRunShowsTheFirstRunValues) {
    const fs::path data = dir_ / "data";
    // An empty store is not an error: the exit code is 0 and nothing is printed.
    Outcome fresh = run({"--data-dir", data.string(), "--print-store"});
    EXPECT_EQ(fresh.code, 0) << fresh.err;
    EXPECT_EQ(fresh.out, "") << "nothing is stored before a first run";

    Outcome first = run({"--headless", "--frames", "3", "--res-dir", res_.string(), "--data-dir", data.string()});
    ASSERT_EQ(first.code, 0) << first.err;
    Outcome r = run({"--data-dir", data.string(), "--print-store"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Whole lines are compared, so blood_num=2 cannot be satisfied by blood_num=20. Further lines
    // in the output are allowed.
    const std::vector<std::string> lines = linesOf(r.out);
    for (const char* expected :
         {"blood_num=2", "bullet_num=3", "coin_num=0", "current_level_num=1", "reach_level_num=1", "play_sound=1",
          "play_music=1", "tutorial_showed=0", "review_tip_showed=0", "blood_num_has_key=1", "bullet_num_has_key=1",
          "coin_num_has_key=1", "current_level_num_has_key=1", "reach_level_num_has_key=1", "play_sound_has_key=1",
          "play_music_has_key=1", "tutorial_showed_has_key=1", "review_tip_showed_has_key=1"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected << " in\n" << r.out;
    std::vector<std::string> keys;
    // The key is the text before the first =, so a value could hold another = without upsetting
    // the check.
    for (const std::string& l : lines) {
        ASSERT_NE(l.find('='), std::string::npos) << l;
        keys.push_back(l.substr(0, l.find('=')));
    }
    // Keys must come in byte order, where a key comes before a longer one that begins with it:
    // blood_num before blood_num_has_key.
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end())) << r.out;
}

// Tells levels apart by two things seen in frame 1, the number of actors and the hero's position.
// It first learns both for the shipped levels, then checks which pair shows up with different
// search folders.
TEST_F(BroltRunTest, ThePlayersLevelReplacesTheShippedOne) {
    if (!haveLevels()) GTEST_SKIP() << "no level files in " << res_;
    // The first frame of a play run: the level's actors and where the hero is.
    auto firstFrame = [&](const std::string& name, std::vector<std::string> args, const fs::path& cwd = {}) {
        // The name goes into both the trace and the data folder, so no call sees the store or the
        // trace of another.
        const fs::path trace = dir_ / (name + ".jsonl");
        std::vector<std::string> all = {"--headless", "--frames", "1", "--res-dir", res_.string(), "--data-dir",
                                        (dir_ / ("data-" + name)).string(), "--trace", trace.string()};
        all.insert(all.end(), args.begin(), args.end());
        Outcome r = run(all, cwd);
        EXPECT_EQ(r.code, 0) << r.err;
        auto frames = readTrace(trace);
        // The pair stays {0, ""} if the trace does not hold exactly one frame with a hero. The
        // position is kept as text such as "x,y", so whole pairs can be compared with ==.
        std::pair<unsigned, std::string> seen{0, ""};
        if (frames.size() == 1 && frames[0].HasMember("hero"))
            seen = {frames[0]["actors"].GetUint(),
                    TraceWriter::formatFloat(float(frames[0]["hero"]["x"].GetDouble())) + "," +
                        TraceWriter::formatFloat(float(frames[0]["hero"]["y"].GetDouble()))};
        return seen;
    };
    const auto shipped1 = firstFrame("one", {"--start", "play:1"});
    const auto shipped2 = firstFrame("two", {"--start", "play:2"});
    // Rules out the {0, ""} of a failed run before the pairs are used as a reference.
    ASSERT_GT(shipped1.first, 0u);
    ASSERT_NE(shipped1.first, shipped2.first) << "levels 1 and 2 must differ for this test to see anything";

    // The player's folder holds its own level 1: a copy of level 2.
    const fs::path mine = dir_ / "mine";
    fs::create_directories(mine / "levels");
    // Level 2 under the file name of level 1: if the player's folder wins, asking for level 1
    // shows level 2's actors.
    fs::copy_file(res_ / "levels" / "2.pvr.ccz", mine / "levels" / "1.pvr.ccz");
    const auto replaced = firstFrame("mine", {"--start", "play:1", "--search-path", mine.string()});
    EXPECT_EQ(replaced.first, shipped2.first);
    EXPECT_NE(replaced.second, shipped1.second);
    // A relative folder is taken from the working folder.
    EXPECT_EQ(firstFrame("relative", {"--start", "play:1", "--search-path", "mine"}, dir_), replaced);
    // A folder without the level leaves the shipped one in place.
    fs::create_directories(dir_ / "empty");
    // The whole pair must match the shipped level 1, so both the actors and the position are
    // unchanged.
    EXPECT_EQ(firstFrame("empty", {"--start", "play:1", "--search-path", (dir_ / "empty").string()}), shipped1);

    // A search folder that does not exist is refused with code 2 and named, unlike the existing
    // but empty folder above, which is accepted.
    Outcome bad = run({"--headless", "--frames", "1", "--search-path", (dir_ / "missing").string()});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("missing"), std::string::npos) << bad.err;
}

// Runs the program once for each row and compares the scene in the first and the last frame. The
// rows depend on which scene headers exist when the test is compiled.
TEST_F(BroltRunTest, TheStartChoiceGivesTheFirstScene) {
    if (!haveLevels()) GTEST_SKIP() << "no level files in " << res_;
    struct Row {
        const char* start;
        // Two frames are enough where the scene stays the same. The intro row needs more: its 3 s
        // would take 180 frames at 60 a second, and 200 leaves some room.
        long frames;
        const char* firstScene;
        const char* lastScene;
        int lastLevel;   // -1: not checked
    };
    // When the BeginScene header is absent, title is expected to open EngineDemoScene, so that
    // start choice is tested either way.
    const Row rows[] = {
        {"play:1", 2, "GameScene", "GameScene", 1},
        {"play:2", 2, "GameScene", "GameScene", 2},
#if __has_include("app/PreScene.h")
        // The intro waits 2 s, then fades for 1 s into the play scene.
        {"level:2", 200, "PreScene", "GameScene", 2},
#endif
#if __has_include("app/LevelSelectScene.h")
        {"select", 2, "LevelSelectScene", "LevelSelectScene", -1},
#endif
#if __has_include("app/BeginScene.h")
        {"title", 2, "BeginScene", "BeginScene", -1},
#else
        {"title", 2, "EngineDemoScene", "EngineDemoScene", -1},
#endif
    };
    // Numbers the data folders start-0, start-1 and so on, so each row begins on a fresh store.
    int n = 0;
    for (const Row& row : rows) {
        // All rows write to the same trace path, which works because each trace is read before the
        // next run starts.
        const fs::path trace = dir_ / "start.jsonl";
        Outcome r = play("start-" + std::to_string(n++),
                     {"--start", row.start, "--frames", std::to_string(row.frames), "--trace", trace.string()});
        ASSERT_EQ(r.code, 0) << row.start << ": " << r.err;
        auto frames = readTrace(trace);
        // Must hold before front() and back() are used, which need at least one frame.
        ASSERT_EQ(frames.size(), size_t(row.frames)) << row.start;
        EXPECT_STREQ(frames.front()["scene"].GetString(), row.firstScene) << row.start;
        EXPECT_STREQ(frames.back()["scene"].GetString(), row.lastScene) << row.start;
        // The level field is read only in rows that expect a level.
        if (row.lastLevel >= 0) {
            EXPECT_EQ(frames.back()["level"].GetInt(), row.lastLevel) << row.start;
        }
    }
}

// Without its content the game cannot go on: one line that names what is
// missing and a non-zero exit, before any window would open.
TEST_F(BroltRunTest, MissingContentStopsWithOneMessageNamingIt) {
    // The program copied alone to a folder of its own.
    const fs::path alone = dir_ / "alone";
    fs::create_directories(alone);
    fs::copy_file(binary_, alone / "brolt");
    const fs::path savedBinary = binary_;
    binary_ = alone / "brolt";
    Outcome r = run({"--headless", "--frames", "5", "--data-dir", (dir_ / "data").string()});
    binary_ = savedBinary;
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("--res-dir"), std::string::npos) << r.err;

    // A content folder with one file gone: a copy of links to the real one.
    for (const char* gone : {"res/fonts/Walibi0615.ttf", "images.plist", "res/pics.pvr.ccz", "node/BeginNode.csb",
                             "armatures/hero.xml"}) {
        SCOPED_TRACE(gone);
        const fs::path res = contentWithout(gone);
        r = run({"--headless", "--frames", "5", "--res-dir", res.string(), "--data-dir", (dir_ / "data").string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
        EXPECT_NE(r.err.find(gone), std::string::npos) << r.err;
    }
}

// A damaged sheet, picture, armature or layout stops the start the same way
// as a missing one, with the same exit code, before anything is shown: the
// loaders' lines say what is wrong inside the file, the last one what to do.
TEST_F(BroltRunTest, DamagedContentStopsLikeMissingContent) {
    const auto truncated = [this](const std::string& file) { return readFile(res_ / file).substr(0, 60); };
    const std::pair<const char*, std::string> damages[] = {
        {"images.plist", "<?xml version=\"1.0\"?><plist><dict><key>frames</key>"},
        {"images.pvr.ccz", truncated("images.pvr.ccz")},
        {"map_decorates/3.plist", "not a sheet"},
        {"armatures/hero.xml", "<skeleton name=\"hero\""},
        {"armatures/boss.pvr.ccz", truncated("armatures/boss.pvr.ccz")},
        {"node/BeginNode.csb", "{\"type\": "},
    };
    for (const auto& [file, bytes] : damages) {
        SCOPED_TRACE(file);
        const fs::path res = contentWithout(file);
        std::ofstream(res / file, std::ios::binary) << bytes;
        const fs::path trace = dir_ / "t.jsonl";
        Outcome r = run({"--headless", "--frames", "5", "--res-dir", res.string(), "--data-dir",
                         (dir_ / "data").string(), "--trace", trace.string()});
        EXPECT_EQ(r.code, 2) << r.err;
        const auto lines = linesOf(r.err);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 3u) << r.err;   // a picture's reader, its sheet's, what to do
        // The last line names the sheet, armature or layout the file belongs to.
        const std::string stem = std::string(file).substr(0, std::string(file).find('.'));
        EXPECT_NE(lines.back().find(stem), std::string::npos) << r.err;
        EXPECT_NE(lines.back().find("cannot be read"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(trace), "") << "no frame ran";
    }
}

}  // namespace

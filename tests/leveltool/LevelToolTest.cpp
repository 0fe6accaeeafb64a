// The level tool as the designers use it: drafts become map sources without
// ever overwriting one unasked, the checker names each broken rule on one
// line, and packing gives the stored form the game reads.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/LevelCode.h"
#include "engine/Base64.h"
#include "kit/TestKit.h"

namespace fs = std::filesystem;

namespace {

using testkit::readFile;
using testkit::quoted;

// Missing folders are made first, because opening the stream would not create them. An existing
// file is replaced, and the temporary stream closes at the end of its statement, so the text is on
// disk before the tool is run on it.
void writeFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A fair level 7 (desert) of 130 columns, 13 rows: start, goal, three gems,
// a walker, a lift over a pit, a heart under a brick.
struct Draft {
    // Both grids are indexed row first, then column, from the top left; '.' is an empty cell. The
    // two layers overlap: the same row and column in items and info mean the same cell of the
    // level.
    std::vector<std::string> items = std::vector<std::string>(13, std::string(130, '.'));
    std::vector<std::string> info = std::vector<std::string>(13, std::string(130, '.'));
    std::string idea = "a test run over the dunes";

    // The plain draft has to pass the whole check, since the cases below each change it in one
    // respect and expect exactly one problem. A change to a position here can break those that
    // name it, such as the gem at column 100 or the walker at column 30.
    Draft() {
        // The ground's surface is row 11, so whatever stands on it goes into row 10.
        for (int c = 0; c < 130; ++c) {
            items[11][size_t(c)] = 'K';   // desert top
            items[12][size_t(c)] = 'D';   // desert fill
        }
        // Columns 60 to 69 are opened in both ground rows, so nothing is left to stand on there.
        for (int c = 60; c < 70; ++c) items[11][size_t(c)] = items[12][size_t(c)] = '.';   // a pit
        items[10][3] = '@';
        items[10][125] = 'F';
        items[6][20] = items[6][40] = items[6][100] = 'e';
        items[10][30] = 'n';
        // A lift is four cells wide and is placed by its left end: this one covers columns 62 to
        // 65, inside the pit.
        items[9][62] = '-';
        // The brick goes into items and what it hides into info, at the same cell. Taking away
        // only the brick leaves the heart hidden under nothing, which is one of the cases below.
        items[7][50] = 'B';
        info[7][50] = '+';
        items[7][52] = 'B';
        info[7][52] = 'o';   // a coin inside a brick waits for the brick to break
    }
    // The idea and the "Items:" heading take the first two lines, so row r of items stands on line
    // r + 3, counted from 1. Rows are written at whatever length they have, which lets a case
    // shorten the level.
    std::string text() const {
        std::string t = "Idea: " + idea + "\nItems:\n";
        for (const auto& r : items) t += r + "\n";
        t += "Info:\n";
        for (const auto& r : info) t += r + "\n";
        return t;
    }
};

class LevelToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = fs::path(BROLT_BINARY_DIR) / "leveltool";
        if (!fs::exists(tool_)) GTEST_SKIP() << "the level tool is not built: " << tool_;
        root_ = testkit::testDir("brolt-leveltool");
        fs::create_directories(root_ / "content" / "levels" / "drafts");
        // The check wants a recorded run for the level. Without --play its presence is enough, so
        // a header with no input will do.
        writeFile(root_ / "content" / "replays" / "7.txt", "# frames 10\n");
    }
    void TearDown() override {
        // A skipped SetUp still leads here, with root_ empty because no folder was made yet.
        if (!root_.empty()) fs::remove_all(root_);
    }

    // Runs the tool with --root; answers its exit code, its output in `out`.
    int run(const std::string& args, std::string* out = nullptr) {
        // Each run overwrites the log, so `out` holds the output of this run alone, with standard
        // output and error together. args goes into the command unquoted so that it can hold
        // several words; a caller quotes any path in it.
        const fs::path log = root_ / "out.txt";
        const std::string cmd = quoted(tool_.string()) + " " + args + " --root " + quoted(root_.string()) + " >" +
                                quoted(log.string()) + " 2>&1";
        const int code = testkit::exitCodeOf(cmd);
        if (out) *out = readFile(log);
        return code;
    }
    fs::path draftPath() const { return root_ / "content" / "levels" / "drafts" / "7.txt"; }
    fs::path tmxPath() const { return root_ / "content" / "levels" / "7.tmx"; }

    fs::path tool_, root_;
};

TEST_F(LevelToolTest, ADraftBecomesAMapWithItsIdea) {
    Draft d;
    // Water and lava in the pit: their top cells are the surface.
    for (size_t c : {60u, 61u}) d.items[11][c] = d.items[12][c] = ':';
    for (size_t c : {67u, 68u}) d.items[11][c] = d.items[12][c] = 'l';
    writeFile(draftPath(), d.text());
    ASSERT_EQ(run("draft 7"), 0);
    const std::string tmx = readFile(tmxPath());
    // Both patterns read across columns 60 to 68: two water cells, five empty ones (62 to 66), two
    // lava cells. The first is the surface in row 11, the second the row beneath it, where the
    // same draft characters give other tile numbers.
    EXPECT_NE(tmx.find(",55,55,0,0,0,0,0,58,58,"), std::string::npos);
    EXPECT_NE(tmx.find(",57,57,0,0,0,0,0,64,64,"), std::string::npos);
    EXPECT_NE(tmx.find("<property name=\"idea\" value=\"a test run over the dunes\"/>"), std::string::npos);
    EXPECT_NE(tmx.find("width=\"130\" height=\"13\""), std::string::npos);
    EXPECT_NE(tmx.find("38,38,38"), std::string::npos);
    EXPECT_NE(tmx.find("14,14,14"), std::string::npos);
    std::string out;
    EXPECT_EQ(run("check 7", &out), 0) << out;
}

TEST_F(LevelToolTest, AnExistingMapIsOverwrittenOnlyWhenAsked) {
    writeFile(draftPath(), Draft().text());
    // The text is no map at all, so any rewriting by the refused run would show in the comparison
    // below.
    writeFile(tmxPath(), "edited in Tiled");
    std::string out;
    EXPECT_EQ(run("draft 7", &out), 1);
    EXPECT_NE(out.find("--force"), std::string::npos) << out;
    EXPECT_EQ(readFile(tmxPath()), "edited in Tiled");
    EXPECT_EQ(run("draft 7 --force"), 0);
    EXPECT_NE(readFile(tmxPath()).find("<map "), std::string::npos);
}

TEST_F(LevelToolTest, ABadDraftNamesItsLineAndColumnAndWritesNothing) {
    Draft d;
    d.items[4][17] = 'Y';
    writeFile(draftPath(), d.text());
    std::string out;
    EXPECT_EQ(run("draft 7", &out), 1);
    EXPECT_NE(out.find("7.txt:7:18: unknown character 'Y'"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(tmxPath()));
}

// Each broken rule gives one line that says what is wrong and where.
TEST_F(LevelToolTest, EachBrokenRuleIsOneClearLine) {
    struct Case {
        const char* what;
        std::function<void(Draft&)> change;
        const char* expected;
    };
    // Each change must break one rule and no other, so some of them also move a gem or the goal to
    // keep the rest of the level fair.
    const std::vector<Case> cases = {
        {"two starts", [](Draft& d) { d.items[10][8] = '@'; }, "has 2 hero starts; it needs exactly one"},
        {"no goal", [](Draft& d) { d.items[10][125] = '.'; }, "has 0 goals; it needs exactly one"},
        {"two gems", [](Draft& d) { d.items[6][100] = '.'; }, "has 2 gems; it needs exactly three"},
        {"a boss off a tenth level", [](Draft& d) { d.items[10][90] = 'Z'; }, "bosses belong on tenth levels"},
        {"a walker in the ground", [](Draft& d) { d.info[11][30] = 'n'; d.items[10][30] = '.'; },
         "x=30 y=11: the walker is inside a wall"},
        {"a walker over the pit", [](Draft& d) { d.items[10][30] = '.'; d.items[10][66] = 'n'; },
         "x=66 y=10: the walker has nothing to stand on"},
        {"a lift under a ledge", [](Draft& d) { d.items[7][63] = 'K'; },
         "x=62 y=9: the lift has no room to move: it runs into the solid tile at x=63 y=7"},
        {"a lift past the edge", [](Draft& d) { d.items[5][128] = '-'; }, "x=128 y=5: the lift is four cells wide"},
        {"a heart under no brick", [](Draft& d) { d.items[7][50] = '.'; }, "x=50 y=7: the heart is hidden under no brick"},
        {"a coin in the ground", [](Draft& d) { d.info[12][5] = 'o'; }, "x=5 y=12: the coin is inside a wall"},
        {"another theme's ground", [](Draft& d) { d.items[12][0] = '#'; },
         "uses the meadow tile 13 in 1 cells; level 7 is desert"},
        {"too short", [](Draft& d) { for (auto& r : d.items) r.resize(100); for (auto& r : d.info) r.resize(100);
                                     // Cutting to 100 columns leaves indexes 0 to 99 and drops the
                                     // goal at 125 and the gem at 100. Both are put back further
                                     // left, so that only the length is wrong.
                                     d.items[10][95] = 'F'; d.items[6][90] = 'e'; },
         "is 100 columns long; levels are 120 to 450"},
        {"no idea", [](Draft& d) { d.idea.clear(); }, "has no \"idea\" map property"},
        {"a gem past the goal", [](Draft& d) { d.items[6][100] = '.'; d.items[10][127] = 'e'; },
         "x=127 y=10: the gem lies past the goal (x=125)"},
        {"a gem sealed in rock", [](Draft& d) {
             // Eight solid tiles close in the gem at row 6, column 40, diagonals included; the
             // gem's own cell is left out.
             for (size_t r = 5; r <= 7; ++r)
                 for (size_t c = 39; c <= 41; ++c) if (r != 6 || c != 40) d.items[r][c] = 'K';
         }, "x=40 y=6: the gem cannot be reached"},
        {"a gem in a one-cell gap over a ledge", [](Draft& d) {
             // The gap in row 6 stays open at both ends, so here it is its height, not a closed
             // ring, that keeps the gem out of reach.
             for (size_t c = 38; c <= 42; ++c) d.items[5][c] = d.items[7][c] = 'K';
         }, "x=40 y=6: the gem cannot be reached"},
        {"a wall too high to jump, the goal behind it", [](Draft& d) {
             // The wall stands on the ground and fills rows 10 up to 3, eight cells high, with the
             // surface tile on top.
             for (size_t r = 3; r <= 10; ++r) d.items[r][80] = d.items[r][81] = r == 3 ? 'K' : 'D';
             // The gem at column 100 would be behind the wall too and give a second problem, so it
             // moves to column 70, in front of it.
             d.items[6][100] = '.', d.items[6][70] = 'e';
         }, "x=125 y=10: the goal cannot be reached from the start without counting on an enemy"},
        {"a gem on a ledge too high to jump to", [](Draft& d) {
             for (size_t c = 39; c <= 41; ++c) d.items[3][c] = 'K';
             // The middle gem moves up onto the ledge instead of a new one being added, which
             // keeps the count at three.
             d.items[2][40] = 'e', d.items[6][40] = '.';
         }, "x=40 y=2: the gem cannot be reached"},
    };
    for (const Case& c : cases) {
        Draft d;
        c.change(d);
        writeFile(draftPath(), d.text());
        // The map of the case before is still there, hence --force. Drafting succeeds even for a
        // broken level: it only translates the characters, and the rules are left to the check.
        ASSERT_EQ(run("draft 7 --force"), 0) << c.what;
        std::string out;
        EXPECT_EQ(run("check 7", &out), 1) << c.what;
        std::istringstream lines(out);
        std::vector<std::string> problems;
        // Only lines that name the map count as problems; anything else the tool prints is passed
        // over.
        for (std::string line; std::getline(lines, line);)
            if (line.find("7.tmx: ") != std::string::npos) problems.push_back(line);
        // One mistake must not set off further reports. The assertion also stops the test before
        // problems[0] is read from an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << out;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.what << ": " << problems[0];
    }
}

TEST_F(LevelToolTest, ALevelWithoutItsRecordedRunIsReported) {
    writeFile(draftPath(), Draft().text());
    // SetUp put this run there; drafting does not need it, only the check does.
    fs::remove(root_ / "content" / "replays" / "7.txt");
    ASSERT_EQ(run("draft 7"), 0);
    std::string out;
    EXPECT_EQ(run("check 7", &out), 1);
    EXPECT_NE(out.find("has no recorded run"), std::string::npos) << out;
    EXPECT_NE(out.find("levelbot --level 7"), std::string::npos) << out;
}

// With --play the recorded run is played on the source as it stands: one
// that does not reach the goal is named, with what to do about it.
TEST_F(LevelToolTest, PlayingARunThatDoesNotWinIsAProblem) {
    if (!fs::exists(testkit::programPath())) GTEST_SKIP() << "the program is not built";
    writeFile(draftPath(), Draft().text());
    ASSERT_EQ(run("draft 7"), 0);
    // The key goes down in frame 1 and the run ends after 30 frames, with the goal 122 columns
    // from the start (3 to 125). The expected message takes its frame count from this header.
    writeFile(root_ / "content" / "replays" / "7.txt", "# frames 30\n1 key down right\n");
    std::string out;
    EXPECT_EQ(run("check 7 --play", &out), 1);
    EXPECT_NE(out.find("7.txt: does not win the level in its 30 frames (re-record it: levelbot --level 7)"),
              std::string::npos) << out;
}

// The stored file reads back, by the game's own decoding, as the source with
// the editor's tileset element the game expects; the idea stays in it.
TEST_F(LevelToolTest, PackingGivesTheStoredFormTheGameReads) {
    writeFile(draftPath(), Draft().text());
    ASSERT_EQ(run("draft 7"), 0);
    ASSERT_EQ(run("pack " + quoted((root_ / "out").string())), 0);
    const std::string stored = readFile(root_ / "out" / "7.pvr.ccz");
    // Decoding undoes the stored form from the outside in: first the level code, then the base64
    // inside it. The result is tested before it is dereferenced.
    auto bytes = engine::base64Decode(LevelCode::revert(stored));
    ASSERT_TRUE(bytes);
    const std::string tmx(bytes->begin(), bytes->end());
    EXPECT_NE(tmx.find("<tileset firstgid=\"1\" name=\"map_1\" tilewidth=\"52\" tileheight=\"52\">"), std::string::npos);
    EXPECT_NE(tmx.find("source=\"../../../../../../../../../../../../../../../../brolt/0/tileset/map_1.png\""),
              std::string::npos);
    EXPECT_NE(tmx.find("name=\"idea\""), std::string::npos);

    // A map without layers beside the good one makes the whole packing fail, and the message names
    // the file at fault.
    writeFile(root_ / "content" / "levels" / "8.tmx", "<map></map>");
    std::string out;
    EXPECT_EQ(run("pack " + quoted((root_ / "out").string()), &out), 1);
    EXPECT_NE(out.find("8.tmx: has no \"Items\" layer"), std::string::npos) << out;
}

}  // namespace

namespace {

// The shipped levels themselves keep every rule of the check.
TEST(ShippedLevels, EveryOneKeepsTheRulesOfTheCheck) {
    const fs::path tool = fs::path(BROLT_BINARY_DIR) / "leveltool";
    if (!fs::exists(tool)) GTEST_SKIP() << "the level tool is not built: " << tool;
    // The tool runs on the real source tree here, so the log goes into a scratch folder of its
    // own. It is read before that folder is removed, and the folder goes before the verdict, so a
    // failure leaves nothing behind.
    const fs::path scratch = testkit::testDir("brolt-leveltool-check"), log = scratch / "out.txt";
    const std::string cmd = quoted(tool.string()) + " check --root " + quoted(BROLT_SOURCE_DIR) + " >" +
                            quoted(log.string()) + " 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string out = readFile(log);
    fs::remove_all(scratch);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
}

}  // namespace

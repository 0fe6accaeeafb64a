// The command line: every option as the design notes give it, and one clear
// message for each kind of bad value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/TestKit.h"
#include "platform/CommandLine.h"

using platform::CommandLine;
using platform::CommandLineOptions;

namespace {

// Feeds argument lists to the command-line parser and checks the options or the error message that
// come back. The helper passes the list on without a program name, copies the message out when the
// caller asks for it, and returns an empty optional for a refused list. Tests therefore assert the
// result before they read through it. The checks run from defaults and accepted values to refused
// ones, and end by holding the usage text against a list of options and against the README.
std::optional<CommandLineOptions> parse(std::vector<std::string> args, std::string* error = nullptr) {
    std::string e;
    auto o = CommandLine::parse(args, &e);
    if (error) *error = e;
    return o;
}

TEST(CommandLine, DefaultsWithoutArguments) {
    auto o = parse({});
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->headless);
    EXPECT_FALSE(o->draw);
    // The parser refuses a typed 0, as the bad-value rows below show, so 0 here can only mean that
    // no frame count was given.
    EXPECT_EQ(o->frames, 0);
    EXPECT_EQ(o->width, 1136);
    EXPECT_EQ(o->height, 640);
    EXPECT_EQ(o->start, CommandLineOptions::Start::Title);
    EXPECT_TRUE(o->screenshots.empty());
    EXPECT_TRUE(o->dataDir.empty());
    EXPECT_TRUE(o->resDir.empty());
}

TEST(CommandLine, ReadsEveryOption) {
    // Both spellings are mixed on purpose: "--data-dir /tmp/d" takes the next argument as its
    // value, "--res-dir=/tmp/r" carries its own.
    auto o = parse({"--data-dir", "/tmp/d", "--res-dir=/tmp/r", "--search-path", "a", "--search-path", "b",
                    "--start", "level:12", "--headless", "--draw", "--frames", "120", "--input", "in.txt", "--record",
                    "rec.txt", "--trace", "t.jsonl", "--screenshot", "100:/tmp/x.png", "--screenshot",
                    "5:/tmp/with:colon.png", "--screen", "960x640", "--print-store"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->resDir, "/tmp/r");
    // A repeated --search-path adds to the list instead of replacing it, and the order given is
    // kept.
    EXPECT_EQ(o->searchPaths, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o->start, CommandLineOptions::Start::Level);
    EXPECT_EQ(o->startLevel, 12);
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->draw);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->inputFile, "in.txt");
    EXPECT_EQ(o->recordFile, "rec.txt");
    EXPECT_EQ(o->traceFile, "t.jsonl");
    // An assertion, not an expectation, because the next lines index both entries.
    ASSERT_EQ(o->screenshots.size(), 2u);
    // The pictures stay in the order typed, 100 before 5, and are not sorted by frame. Frame 100
    // is accepted because it lies within the 120 frames asked for.
    EXPECT_EQ(o->screenshots[0], (std::pair<long, std::string>{100, "/tmp/x.png"}));
    // Only the first colon separates frame from path: "5:/tmp/with:colon.png" gives frame 5 and a
    // path that still holds its own colon.
    EXPECT_EQ(o->screenshots[1], (std::pair<long, std::string>{5, "/tmp/with:colon.png"}));
    EXPECT_EQ(o->width, 960);
    EXPECT_EQ(o->height, 640);
    EXPECT_TRUE(o->printStore);
}

TEST(CommandLine, StartValues) {
    struct Row {
        const char* value;
        CommandLineOptions::Start start;
        int level;
    };
    // The two numbered forms start at different values: level counts from 1, play from 0. Level 70
    // is the highest accepted, since level:71 is among the refused values below. The forms without
    // a number leave startLevel at 0.
    for (const Row& r : {Row{"title", CommandLineOptions::Start::Title, 0},
                         Row{"select", CommandLineOptions::Start::Select, 0},
                         Row{"level:1", CommandLineOptions::Start::Level, 1},
                         Row{"level:70", CommandLineOptions::Start::Level, 70},
                         Row{"play:0", CommandLineOptions::Start::Play, 0},
                         Row{"play:33", CommandLineOptions::Start::Play, 33},
                         Row{"demo", CommandLineOptions::Start::Demo, 0}}) {
        auto o = parse({"--start", r.value});
        ASSERT_TRUE(o) << r.value;
        EXPECT_EQ(o->start, r.start) << r.value;
        EXPECT_EQ(o->startLevel, r.level) << r.value;
    }
}

TEST(CommandLine, BadValuesNameTheOptionAndTheValue) {
    struct Row {
        std::vector<std::string> args;
        std::string mentions;   // a part the message must contain
    };
    // Each row is a complete argument list that must be refused. Most rows look for the offending
    // value in quotes, so the user sees which word was wrong. The row with --frames 50 and a
    // picture at frame 100 is different: both values are fine alone, and only comparing them shows
    // that the picture would never be taken.
    const Row rows[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "abc"}, "'abc'"},
        {{"--frames", "0"}, "'0'"},
        {{"--frames", "-5"}, "'-5'"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--screenshot", "100"}, "'100'"},
        {{"--screenshot", "x:/tmp/a.png"}, "'x:/tmp/a.png'"},
        {{"--screenshot", "0:/tmp/a.png"}, "'0:/tmp/a.png'"},
        {{"--screenshot", "10:"}, "no file path"},
        {{"--frames", "50", "--screenshot", "100:/tmp/a.png"}, "after the last frame"},
        {{"--screen", "1136"}, "'1136'"},
        {{"--screen", "0x640"}, "'0x640'"},
        {{"--screen", "100x-1"}, "'100x-1'"},
        {{"--screen", "99999x640"}, "'99999x640'"},
        {{"--start", "menu"}, "'menu'"},
        {{"--start", "level:0"}, "'level:0'"},
        {{"--start", "level:71"}, "'level:71'"},
        {{"--start", "play:x"}, "'play:x'"},
        {{"--data-dir", ""}, "--data-dir"},
        // An option where a value belongs is the value forgotten, not a folder named "--headless".
        {{"--data-dir", "--headless"}, "--data-dir needs a value, not the option '--headless'"},
        {{"--input", "--frames", "5"}, "--input needs a value, not the option '--frames'"},
        {{"--screenshot", "--screen", "10x10"}, "--screenshot needs a value F:PATH, not the option '--screen'"},
        {{"--start", "--headless"}, "--start needs a value, not the option"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--draw=1"}, "--draw takes no value"},
        {{"--full-screen"}, "unknown option '--full-screen'"},
        {{"level3"}, "unexpected argument 'level3'"},
    };
    // The message string is new for every row, so text from an earlier failure cannot satisfy a
    // later check.
    for (const Row& r : rows) {
        std::string error;
        EXPECT_FALSE(parse(r.args, &error)) << r.args[0];
        // Only a part of the message is compared, which leaves the wording around it free to
        // change.
        EXPECT_NE(error.find(r.mentions), std::string::npos) << "message: " << error;
    }
    // Said outright, such a value is meant.
    std::string error;
    // The equals sign ties "--odd" to its option, so the leading dashes are no longer taken for a
    // forgotten value. "./--odd.txt" needs no equals sign because it does not begin with dashes.
    auto o = parse({"--data-dir=--odd", "--input", "./--odd.txt"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->dataDir, "--odd");
    EXPECT_EQ(o->inputFile, "./--odd.txt");
}

TEST(CommandLine, HelpListsEveryOption) {
    const std::string usage = CommandLine::usage();
    // This list is kept by hand, so a new option has to be added here as well to be checked.
    for (const char* opt : {"--data-dir", "--res-dir", "--search-path", "--start", "--headless", "--draw", "--frames",
                            "--input", "--record", "--trace", "--screenshot", "--screen", "--print-store", "--help",
                            "--version", "--fullscreen", "--mute", "--no-music"})
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
    for (const char* pads : {"SDL_GAMECONTROLLERCONFIG", "gamecontrollerdb.txt"})
        EXPECT_NE(usage.find(pads), std::string::npos) << pads;
    // Asking for help is a successful parse that sets a flag; printing the text is left to the
    // caller.
    auto o = parse({"--help"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->help);
    // The real folders of the machine, where the program knows them.
    EXPECT_NE(CommandLine::usage("/home/p/.local/share/brolt/", "/opt/brolt/res").find("/home/p/.local/share/brolt/"),
              std::string::npos);
    o = parse({"--fullscreen", "--mute", "--no-music"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->fullscreen && o->mute && o->noMusic);
    // The switches follow the same rule as --headless and --draw above: a value attached to one
    // refuses the whole list.
    EXPECT_FALSE(parse({"--mute=1"}));
}

// The README shows the --help text as the program prints it, so an option
// added to the table is listed there too.
TEST(CommandLine, ReadmeShowsTheHelpText) {
    const std::string readme = testkit::readFile(std::string(BROLT_SOURCE_DIR) + "/README.md");
    ASSERT_FALSE(readme.empty()) << "no README.md in " << BROLT_SOURCE_DIR;
    // The whole block is matched character for character, fences included. The closing fence
    // follows the usage text directly, so that text must end with a newline.
    EXPECT_NE(readme.find("```\n" + CommandLine::usage() + "```\n"), std::string::npos)
        << "README.md's command-line block should be:\n" << CommandLine::usage();
}

}  // namespace

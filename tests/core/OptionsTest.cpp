// The option table: what it reads, what it refuses, and the list it prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Options.h"

namespace {

// A small command line built for these tests. The table writes its results into quiet and out of
// this very object, so a Tool must not be copied or moved: the copy's table would still fill the
// original.
struct Tool {
    bool quiet = false;
    std::string out;
    std::vector<std::string> words;
    engine::Options table;

    Tool() {
        table.flag("--quiet", "say less", quiet);
        table.text("--out", "FILE", "where to write\n(default: beside the input)", out);
    }
    // The callback accepts a word by returning an empty string. Other text stops the parse and
    // comes back unchanged as its error.
    std::string parse(const std::vector<std::string>& args) {
        return table.parse(args, [this](const std::string& w) -> std::string {
            if (w == "bad") return "'bad' is not a level";
            words.push_back(w);
            return "";
        });
    }
};

TEST(Options, ReadsSwitchesValuesAndWordsInOrder) {
    Tool t;
    // The later --out wins. Its = form also takes a value that starts with dashes, which the
    // two-word form refuses.
    EXPECT_EQ(t.parse({"a", "--out", "x.txt", "b", "--quiet", "--out=--y.txt"}), "");
    EXPECT_TRUE(t.quiet);
    EXPECT_EQ(t.out, "--y.txt");
    EXPECT_EQ(t.words, (std::vector<std::string>{"a", "b"}));
}

TEST(Options, RefusesWithOneMessage) {
    struct Row {
        std::vector<std::string> args;
        std::string error;
    };
    for (const Row& r : {Row{{"--out"}, "--out needs a value"},
                         Row{{"--out", "--quiet"}, "--out needs a value, not the option '--quiet'"},
                         Row{{"--out="}, "--out: the value is empty"},
                         Row{{"--quiet=1"}, "--quiet takes no value"},
                         Row{{"--loud"}, "unknown option '--loud'"},
                         Row{{"-q"}, "unknown option '-q'"},
                         Row{{"a", "bad", "c"}, "'bad' is not a level"}}) {
        Tool t;
        EXPECT_EQ(t.parse(r.args), r.error) << r.args[0];
    }
    // With no callback for words, a plain word is itself an error.
    engine::Options none;
    EXPECT_EQ(none.parse({"word"}), "unexpected argument 'word'");
}

TEST(Options, ListsEveryOptionWithItsHelpInOneColumn) {
    Tool t;
    // The longest entry, "  --out FILE", is 12 wide, so help starts after 14 characters, and so
    // does a line after a newline.
    EXPECT_EQ(t.table.list(),
              "  --quiet     say less\n"
              "  --out FILE  where to write\n"
              "              (default: beside the input)\n");
}

}  // namespace

// leveltool: drafts, checks, packs and pictures the level sources.
//
//   leveltool draft N... [--force]       content/levels/drafts/N.txt -> content/levels/N.tmx
//   leveltool draft --from FILE [--to FILE|-]
//   leveltool check [N...] [--play]      the rules every shipped level keeps; exit 1 on a problem
//                                        (--play: its recorded run, played on the source as it is now, wins)
//   leveltool pack OUT_DIR [TMX...]      TMX sources -> OUT_DIR/N.pvr.ccz (what the build runs)
//   leveltool picture N...               docs/levels/N.png: the map with the route of its recorded run
//   leveltool docs                       every picture, and docs/levels.md
//
// picture and docs play the recorded runs with the built program
// (--brolt PROGRAM, --res-dir DIR; --jobs N at a time; --cell PX per map cell).
// Paths are those of the source tree (--root DIR to use another).
// The guide for level designers is docs/levels-howto.md.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelDocs.h"
#include "LevelDraft.h"
#include "LevelPack.h"
#include "LevelRun.h"
#include "LevelSource.h"
#include "engine/Options.h"
#include "platform/SdlMediaCodecs.h"

namespace fs = std::filesystem;

namespace {

// One set of arguments serves all commands. Each command reads the fields it needs and ignores the
// others, so check accepts --force without any effect.
struct Args {
    std::string command;
    std::vector<std::string> words;   // what is not an option
    std::string root = BROLT_SOURCE_DIR;
    std::string from, to;
    // The root in here is only a starting value: --root changes Args::root, and pictures() copies
    // that over before it writes. The program and the resources stay those of the build folder
    // unless --brolt or --res-dir names others.
    LevelDocsConfig docs{BROLT_SOURCE_DIR, std::string(BROLT_BINARY_DIR) + "/brolt", std::string(BROLT_BINARY_DIR) + "/res"};
    bool force = false;
    bool play = false;
};

// Answers 2, the exit code for a wrong command line, so that callers can return it directly; 1
// stands for work that failed. An empty message prints the usage alone.
int usage(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "leveltool: %s\n", message.c_str());
    std::fprintf(stderr,
                 "usage: leveltool draft N... [--force]\n"
                 "       leveltool draft --from FILE [--to FILE|-]\n"
                 "       leveltool check [N...] [--play]\n"
                 "       leveltool pack OUT_DIR [TMX...]\n"
                 "       leveltool picture N... | docs   [--brolt PROGRAM] [--res-dir DIR] [--jobs N] [--cell PX]\n"
                 "options: --root DIR (the source tree; default %s)\n",
                 BROLT_SOURCE_DIR);
    return 2;
}

// Takes 0 to 9999 with no sign and no leading zeros, so a level has a single spelling and stoi
// cannot overflow. On false, `out` keeps its value.
bool levelNumber(const std::string& text, int* out) {
    static const std::regex number("0|[1-9][0-9]{0,3}");
    if (!std::regex_match(text, number)) return false;
    *out = std::stoi(text);
    return true;
}

// False only when the file cannot be opened; an empty file gives an empty text and true.
bool readText(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

fs::path levelsDir(const Args& a) { return fs::path(a.root) / "content" / "levels"; }

// Every N.tmx of the level folder, by number.
std::vector<int> allLevels(const Args& a) {
    std::vector<int> out;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception. Names
    // such as 07.tmx or notes.tmx are passed over.
    for (const auto& e : fs::directory_iterator(levelsDir(a), ec)) {
        int n = 0;
        if (e.path().extension() == ".tmx" && levelNumber(e.path().stem().string(), &n)) out.push_back(n);
    }
    // A directory is listed in no promised order.
    std::sort(out.begin(), out.end());
    return out;
}

// Stops at the first bad word, before the caller has worked on any level. No words at all means
// every level in the folder.
bool levelList(const Args& a, std::vector<int>* levels) {
    for (const std::string& w : a.words) {
        int n = 0;
        if (!levelNumber(w, &n)) {
            std::fprintf(stderr, "leveltool: '%s' is not a level number\n", w.c_str());
            return false;
        }
        levels->push_back(n);
    }
    if (levels->empty()) *levels = allLevels(a);
    return true;
}

// Converts before it looks at the target, so a mistake in the draft is reported even when the map
// already exists. Messages go to stderr, which leaves only the map on the standard output when
// `to` is "-".
int draftOne(const std::string& from, const std::string& to, bool force) {
    std::string text, tmx, error;
    if (!readText(from, &text)) {
        std::fprintf(stderr, "leveltool: %s: cannot be read\n", from.c_str());
        return 1;
    }
    if (!LevelDraft::toTmx(text, &tmx, &error)) {
        // An error that starts with a digit carries its place and joins the path directly, as in
        // 5.txt:12:40: unknown character. Any other gets a space first, as in 5.txt: no "Items:"
        // block.
        std::fprintf(stderr, "leveltool: %s:%s\n", from.c_str(), (error[0] >= '0' && error[0] <= '9' ? error : " " + error).c_str());
        return 1;
    }
    if (to == "-") {
        std::cout << tmx;
        return 0;
    }
    std::error_code ec;
    if (fs::exists(to, ec) && !force) {
        std::fprintf(stderr, "leveltool: %s exists; it may hold edits made in Tiled. Use --force to overwrite it\n",
                     to.c_str());
        return 1;
    }
    // A failure here is not reported by itself; the file then cannot be opened, and the test after
    // the write says so.
    fs::create_directories(fs::path(to).parent_path(), ec);
    std::ofstream out(to, std::ios::binary);
    out << tmx;
    if (!out) {
        std::fprintf(stderr, "leveltool: %s: cannot be written\n", to.c_str());
        return 1;
    }
    std::fprintf(stderr, "leveltool: wrote %s\n", to.c_str());
    return 0;
}

int draft(const Args& a) {
    // With --from the level words are ignored. Without --to the map goes to the standard output,
    // so leaving the option out overwrites nothing.
    if (!a.from.empty()) {
        return draftOne(a.from, a.to.empty() ? "-" : a.to, a.force);
    }
    // This has to come before levelList(), which would take an empty list as every level.
    if (a.words.empty()) return usage("draft: which level? (draft N, or draft --from FILE)");
    std::vector<int> levels;
    if (!levelList(a, &levels)) return 2;
    // A draft that fails does not stop the ones after it.
    int failures = 0;
    for (int n : levels) {
        const std::string name = std::to_string(n);
        failures += draftOne((levelsDir(a) / "drafts" / (name + ".txt")).string(),
                             (levelsDir(a) / (name + ".tmx")).string(), a.force);
    }
    return failures ? 1 : 0;
}

// The level's recorded run, played by the program on the source as it
// stands (packed afresh), wins without a death.
int playsThrough(const Args& a, const LevelSource& level) {
    const std::string n = std::to_string(level.level);
    const fs::path script = fs::path(a.root) / "content" / "replays" / (n + ".txt");
    std::string tmx, stored, error;
    if (!fs::exists(script) || !readText(level.path, &tmx)) return 0;   // said already
    if (!LevelPack::pack(tmx, &stored, &error)) {
        std::printf("%s: %s\n", level.path.c_str(), error.c_str());
        return 1;
    }
    // LevelRun::play() wants a folder of its own. The process id and the level keep several calls
    // apart: process 4242 with level 17 gets leveltool-play-4242-17.
    const std::string work = (fs::temp_directory_path() / ("leveltool-play-" + std::to_string(getpid()) + "-" + n)).string();
    const LevelRun run = LevelRun::play(a.docs.program, a.docs.resDir, level.level, script.string(), work, stored);
    std::string verdict;
    // The order counts: a run that never started has no frames to judge, and a death outranks a
    // win, so a run with both is reported as a loss.
    if (!run.ran) verdict = "cannot be played: " + run.error;
    else if (run.diedFrame) verdict = "loses the hero at frame " + std::to_string(run.diedFrame);
    else if (!run.wonFrame) verdict = "does not win the level in its " + std::to_string(run.frames) + " frames";
    if (verdict.empty()) return 0;
    std::printf("content/replays/%s.txt: %s (re-record it: levelbot --level %s)\n", n.c_str(), verdict.c_str(), n.c_str());
    return 1;
}

int check(const Args& a) {
    std::vector<int> levels;
    if (!levelList(a, &levels)) return 2;
    int problems = 0;
    for (int n : levels) {
        LevelSource level;
        std::string error;
        const std::string path = (levelsDir(a) / (std::to_string(n) + ".tmx")).string();
        // An unreadable map counts as one problem and skips the rules and the replay, which need
        // its cells.
        if (!level.read(path, &error)) {
            std::printf("%s: %s\n", path.c_str(), error.c_str());
            ++problems;
            continue;
        }
        for (const LevelProblem& p : LevelCheck::check(level, (fs::path(a.root) / "content" / "replays").string())) {
            std::printf("%s\n", LevelCheck::describe(level, p).c_str());
            ++problems;
        }
        // Level 0 is the demo, which has no recorded run.
        if (a.play && n > 0) problems += playsThrough(a, level);
    }
    // The summary goes to stderr and the problems to stdout, so the list can be piped on without
    // it.
    std::fprintf(stderr, "leveltool: %zu level%s checked, %d problem%s\n", levels.size(), levels.size() == 1 ? "" : "s",
                 problems, problems == 1 ? "" : "s");
    // The count itself would not do as an exit code: POSIX systems hand on only its low eight
    // bits, so 256 problems would look like 0.
    return problems ? 1 : 0;
}

int pack(const Args& a) {
    if (a.words.empty()) return usage("pack: where to? (pack OUT_DIR [TMX...])");
    // The first word is the output folder; the others are paths of TMX files, not level numbers as
    // in the other commands.
    std::vector<std::string> sources(a.words.begin() + 1, a.words.end());
    // Without paths the whole level folder is packed, the test maps past kLastLevel included.
    if (sources.empty())
        for (int n : allLevels(a)) sources.push_back((levelsDir(a) / (std::to_string(n) + ".tmx")).string());
    return LevelPack::packFiles(a.words[0], sources) ? 1 : 0;
}

// `book` tells docs from picture. Only picture insists on named levels, and it also draws test
// maps past the last level when asked for them.
int pictures(Args& a, bool book) {
    if (!book && a.words.empty()) return usage("picture: which levels? (picture N...; docs makes them all)");
    std::vector<int> levels;
    if (!levelList(a, &levels)) return 2;
    // The book is the game's levels; the bot's test maps past the last stay out.
    if (book) levels.erase(std::remove_if(levels.begin(), levels.end(), [](int n) { return n > LevelCheck::kLastLevel; }),
                           levels.end());
    a.docs.root = a.root;
    a.docs.writeBook = book;
    const int problems = LevelDocs::write(a.docs, levels);
    std::fprintf(stderr, "leveltool: %zu picture%s in docs/levels/%s, %d problem%s\n", levels.size(),
                 levels.size() == 1 ? "" : "s", book ? " and docs/levels.md" : "", problems, problems == 1 ? "" : "s");
    return problems ? 1 : 0;
}

// Both ends are allowed: for 1 to 64, the text 64 passes, while 0, 65, 08 and +4 are refused.
// `out` changes only on success.
bool count(const std::string& text, int lo, int hi, int* out) {
    int n = 0;
    if (!levelNumber(text, &n) || n < lo || n > hi) return false;
    *out = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    platform::installMediaCodecs();
    Args a;
    if (argc < 2) return usage("");
    a.command = argv[1];
    // Makes an option handler that answers an empty text for a good value and the refusal for a
    // bad one. The inner lambda copies its captures because it is called after whole() has
    // returned; the copied pointer leads into `a`, which outlives the parsing.
    auto whole = [](int hi, int* out, const std::string& refusal) {
        return [=](const std::string& v) { return count(v, 1, hi, out) ? std::string() : refusal; };
    };
    engine::Options table;
    table.flag("--force", "", a.force);
    table.flag("--play", "", a.play);
    table.value("--root", "DIR", "", engine::Options::into(a.root), "--root needs a folder");
    table.value("--from", "FILE", "", engine::Options::into(a.from), "--from needs a file");
    table.value("--to", "FILE", "", engine::Options::into(a.to), "--to needs a file (or - for the output)");
    table.value("--brolt", "PROGRAM", "", engine::Options::into(a.docs.program), "--brolt needs the program");
    table.value("--res-dir", "DIR", "", engine::Options::into(a.docs.resDir), "--res-dir needs a folder");
    table.value("--jobs", "N", "", whole(64, &a.docs.jobs, "--jobs needs 1 to 64"), "--jobs needs 1 to 64");
    table.value("--cell", "PX", "", whole(52, &a.docs.cell, "--cell needs 1 to 52 pixels"),
                "--cell needs 1 to 52 pixels");
    // Parsing starts after the command, so the command must come first: in "leveltool --force
    // draft 3" the command would be --force, which ends as an unknown one. The callback's empty
    // answer accepts the word.
    const std::string refused =
        table.parse(std::vector<std::string>(argv + 2, argv + argc), [&a](const std::string& w) {
            a.words.push_back(w);
            return std::string();
        });
    if (!refused.empty()) return usage(refused);
    if (a.command == "draft") return draft(a);
    if (a.command == "check") return check(a);
    if (a.command == "pack") return pack(a);
    if (a.command == "picture" || a.command == "pictures") return pictures(a, false);
    if (a.command == "docs") return pictures(a, true);
    // The comma drops the 2 that usage() answers, since asking for help is no error.
    if (a.command == "--help" || a.command == "help") return usage(""), 0;
    return usage("unknown command '" + a.command + "'");
}

// levelbot: finds a key-input script that completes a level and writes it as
// content/replays/N.txt, then plays it with the real program to check it.
//
//   levelbot --level N [--out FILE] [--res-dir DIR] [--brolt PROGRAM]
//            [--jobs N] [--time-limit SECONDS] [--max-expansions N] [--no-check] [--quiet] [--gems]
//
// With --gems the run must take all three gems before it wins; it goes to
// content/replays/N-gems.txt.
//
// With --explore RUNS it writes nothing: it plays RUNS random runs (right
// held, jumps of random length at random moments, now and then a pause) and
// says how often they end hurt or dead, per run and per 100 columns crossed:
// a measure of how harsh the level is to a careless player.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BotGame.h"
#include "GemGuide.h"
#include "Plan.h"
#include "PlanSearch.h"
#include "ReplayCheck.h"
#include "engine/Options.h"
#include "platform/SdlMediaCodecs.h"

namespace fs = std::filesystem;

namespace {

// The last level the program starts (and the game's last level number).
constexpr int kLastLevel = 70;

struct Options {
    int level = -1;
    std::string out;
    std::string resDir = std::string(BROLT_BINARY_DIR) + "/res";
    std::string program = std::string(BROLT_BINARY_DIR) + "/brolt";
    bool check = true;
    int explore = 0;
    SearchConfig search;
};

int usage(const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "levelbot: %s\n", message.c_str());
    std::fprintf(stderr,
                 "usage: levelbot --level N [--out FILE] [--res-dir DIR] [--brolt PROGRAM] [--jobs N]\n"
                 "                [--time-limit SECONDS] [--max-expansions N] [--no-check] [--quiet] [--gems]\n"
                 "       levelbot --level N --explore RUNS\n");
    return 2;
}

// Takes the whole text or nothing: an empty text and a tail such as the x in "12x" are refused.
// strtol clamps a number too big for a long, and the clamped value then falls outside the limits
// used here. `out` keeps its old value on failure.
bool number(const char* text, long lo, long hi, long* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool parse(int argc, char** argv, Options* o, std::string* error) {
    o->search.verbose = true;
    o->search.jobs = int(std::max(1u, std::min(8u, std::thread::hardware_concurrency() / 2)));
    auto bad = [error](const std::string& message) {
        *error = message;
        return false;
    };
    // A whole number from lo to hi handed to store, or the message naming the value.
    auto whole = [](const std::string& name, long lo, long hi, const std::string& range, auto store) {
        return [=](const std::string& v) -> std::string {
            long n = 0;
            if (!number(v.c_str(), lo, hi, &n)) return name + ": '" + v + "' is not " + range;
            store(n);
            return "";
        };
    };
    bool quiet = false;
    bool noCheck = false;
    engine::Options table;
    table.value("--level", "N", "", whole("--level", 0, 999, "a level number", [o](long n) { o->level = int(n); }));
    table.value("--out", "FILE", "", engine::Options::into(o->out));
    table.value("--res-dir", "DIR", "", engine::Options::into(o->resDir));
    table.value("--brolt", "PROGRAM", "", engine::Options::into(o->program));
    table.value("--jobs", "N", "", whole("--jobs", 1, 64, "1 to 64", [o](long n) { o->search.jobs = int(n); }));
    table.value("--explore", "RUNS", "",
                whole("--explore", 1, 100000, "1 to 100000 runs", [o](long n) { o->explore = int(n); }));
    table.value("--time-limit", "SECONDS", "", whole("--time-limit", 1, 86400, "1 to 86400 seconds", [o](long n) {
                    o->search.timeLimit = double(n);
                }));
    table.value("--max-expansions", "N", "", whole("--max-expansions", 1, 100000, "1 to 100000", [o](long n) {
                    o->search.maxExpansions = int(n);
                }));
    table.flag("--no-check", "", noCheck);
    table.flag("--quiet", "", quiet);
    table.flag("--gems", "", o->search.allGems);
    const std::string refused = table.parse(std::vector<std::string>(argv + 1, argv + argc), [](const std::string& w) {
        return "unknown option '" + w + "'";
    });
    if (!refused.empty()) return bad(refused);
    if (noCheck) o->check = false;
    if (quiet) o->search.verbose = false;
    if (o->level < 0) return bad("--level is required");
    if (o->out.empty())
        o->out = std::string(BROLT_SOURCE_DIR) + "/content/replays/" + std::to_string(o->level) +
                 (o->search.allGems ? "-gems.txt" : ".txt");
    std::error_code ec;
    if (!fs::is_directory(o->resDir, ec))
        return bad("--res-dir: '" + o->resDir + "' is not a folder (build the content first)");
    return true;
}

// The steady clock keeps the reported times right when the system's clock is set during a long
// search.
double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Random runs from the level's start; see the note at the top.
int explore(PlanSearch& search, const Plan& prelude, int level, int runs) {
    std::mt19937 random(uint32_t(level) * 7919u + 17u);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    constexpr float kTile = 52;
    int hurt = 0;
    double columns = 0;
    for (int i = 0; i < runs; ++i) {
        Plan p = prelude;
        long t = p.nextFree() + between(10, 60);
        while (t < 60 * 90) {   // a minute and a half of play is planned; most runs end sooner
            Action a;
            a.start = t;
            if (between(0, 9) == 0) {
                a.kind = Action::Kind::Wait;
                a.length = between(20, 90);
            } else {
                a.kind = Action::Kind::Jump;
                a.length = between(1, 20);
            }
            p = p.with(a);
            t = p.nextFree() + between(5, 80);
        }
        const Outcome out = search.evaluate(p);
        if (out.end == Outcome::End::Hurt || out.end == Outcome::End::Died) ++hurt;
        columns += double(out.maxX) / double(kTile);
    }
    std::printf("level %d: %d random runs, %d end hurt or dead (%.0f %%), %.2f per 100 columns crossed, "
                "%.0f columns on average\n",
                level, runs, hurt, 100.0 * hurt / runs, columns > 0 ? 100.0 * hurt / columns : 0.0, columns / runs);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    platform::installMediaCodecs();
    Options o;
    std::string error;
    if (!parse(argc, argv, &o, &error)) return usage(error);
    const auto began = std::chrono::steady_clock::now();

    char pattern[] = "/tmp/levelbot-XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "levelbot: cannot make a work folder in /tmp: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string work = pattern;
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{work};
    fs::create_directories(work + "/data");

    // The program starts levels up to the last one; a level past it (a test
    // level) is played in the last one's place, from a folder in front of
    // the content, as a player's own level would be.
    const std::string resDir = fs::absolute(o.resDir).string();
    const int playAs = std::min(o.level, kLastLevel);
    std::string searchPath;
    if (playAs != o.level) {
        searchPath = work + "/stand-in/";
        fs::create_directories(searchPath + "levels");
        const std::string from = resDir + "/levels/" + std::to_string(o.level) + ".pvr.ccz";
        std::error_code ec;
        fs::copy_file(from, searchPath + "levels/" + std::to_string(playAs) + ".pvr.ccz", ec);
        if (ec) {
            std::fprintf(stderr, "levelbot: %s: cannot be copied: %s\n", from.c_str(), ec.message().c_str());
            return 1;
        }
    }
    BotGame game;
    if (!game.launch(resDir, work + "/data/", searchPath, playAs, &error)) {
        std::fprintf(stderr, "levelbot: %s\n", error.c_str());
        return 1;
    }
    // A gem run is guided by the ways to the gems over the level's map.
    GemGuide guide;
    if (o.search.allGems) {
        const std::string map = std::string(BROLT_SOURCE_DIR) + "/content/levels/" + std::to_string(o.level) + ".tmx";
        if (guide.load(map, &error))
            o.search.gemGuide = &guide;
        else
            std::fprintf(stderr, "levelbot: %s; the gems are looked for without their ways\n", error.c_str());
    }
    PlanSearch search(game, o.search, work);
    Plan plan;
    if (!search.makePrelude(&plan, &error)) {
        std::fprintf(stderr, "levelbot: level %d: %s\n", o.level, error.c_str());
        return 1;
    }
    if (o.explore) return explore(search, plan, o.level, o.explore);
    std::string summary;
    std::optional<Plan> found = search.search(plan, &summary);
    std::fprintf(stderr, "levelbot: level %d: %s (%.1f s)\n", o.level, summary.c_str(), secondsSince(began));
    if (!found) return 1;

    std::vector<std::string> botTrace;
    const Outcome final = search.evaluate(*found, true, &botTrace);
    if (final.end != Outcome::End::Won || !final.resultFrame) {
        std::fprintf(stderr, "levelbot: level %d: the plan does not hold up when run again (%s at frame %ld)\n", o.level,
                     endName(final.end), final.endFrame);
        return 1;
    }
    // Enough frames for the result to come up, and a second to spare.
    const long frames = final.resultFrame + 60;
    fs::create_directories(fs::path(o.out).parent_path());
    {
        std::ofstream out(o.out);
        out << found->scriptText(o.level, playAs, frames,
                                 std::string(o.search.allGems ? "It takes all three gems. " : "") +
                                     "The hero wins at frame " + std::to_string(final.wonFrame) + "; " +
                                     std::to_string(found->actions.size()) + " timed actions.");
        if (!out) {
            std::fprintf(stderr, "levelbot: %s: cannot be written\n", o.out.c_str());
            return 1;
        }
    }
    std::fprintf(stderr, "levelbot: level %d: wrote %s (%ld frames)\n", o.level, o.out.c_str(), frames);
    if (!o.check) return 0;

    std::vector<std::string> programTrace;
    const ReplayVerdict verdict =
        ReplayCheck::run(o.program, resDir, searchPath, playAs, o.out, frames, work, &programTrace);
    size_t same = 0;
    while (same < botTrace.size() && same < programTrace.size() && botTrace[same] == programTrace[same]) ++same;
    // The bot stops when the result is up; the program runs a second longer.
    if (same < std::min(botTrace.size(), programTrace.size()))
        std::fprintf(stderr, "levelbot: level %d: the program's trace first differs from the bot's at frame %zu\n",
                     o.level, same + 1);
    std::fprintf(stderr, "levelbot: level %d: the program replays it: %s (%.1f s in all)\n", o.level,
                 verdict.describe().c_str(), secondsSince(began));
    return verdict.passed() ? 0 : 1;
}

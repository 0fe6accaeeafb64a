// The level set as the build and the tests meet it: packing every level
// source into the stored files (target: all 71 under 10 s), and replaying
// every recorded run headless with the program, one after the other, as the
// level-replay tests do (target: all 70 under 60 s). Both run the built
// programs (leveltool, brolt) on the source tree's content.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The source tree supplies the level sources and recorded runs; the build tree supplies the
// programs and the packed content.
const fs::path kSource = BROLT_SOURCE_DIR, kBinary = BROLT_BINARY_DIR;
// Recorded runs numbered outside 1 to this value are left out of the replay.
constexpr int kLastLevel = 70;

// Wraps s in single quotes for the shell. A quote inside closes the string, adds an escaped quote
// and opens it again, so a'b becomes 'a'\''b'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Returns the numbers of the files in dir named as a plain number plus extension, in ascending
// order. 7.tmx matches, while 07.tmx and 7.tmx.bak do not.
std::vector<int> levelsWith(const fs::path& dir, const std::string& extension) {
    std::vector<int> out;
    // The trailing backslash escapes the first character of extension, so extension has to start
    // with its dot.
    const std::regex name("(0|[1-9][0-9]*)\\" + extension);
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (std::regex_match(file, m, name)) out.push_back(std::stoi(m[1]));
    }
    // Directory order is unspecified, so the numbers are sorted here.
    std::sort(out.begin(), out.end());
    return out;
}

// Takes the frame count from the first header line of the form "# frames 5400". A script that is
// missing or has no such line gets 170 * 60 + 1200 = 11400.
long framesOf(const fs::path& script) {
    std::ifstream in(script);
    // At most nine digits are accepted, which keeps the value within the range of a long. Trailing
    // white space, such as a carriage return, is allowed.
    const std::regex line("^# frames ([0-9]{1,9})\\s*$");
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line)) return std::stol(m[1]);
    }
    return 170 * 60 + 1200;
}

// The process id keeps benchmarks running at the same time apart. Leftovers under the same name
// are removed first, so the folder starts empty.
fs::path workDir(const char* what) {
    const fs::path dir = fs::temp_directory_path() / ("brolt-bench-" + std::string(what) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void BM_PackAllLevelSources(benchmark::State& state) {
    const fs::path tool = kBinary / "leveltool";
    if (!fs::exists(tool)) {
        state.SkipWithError("leveltool is not built");
        return;
    }
    // The folder and the command are prepared before the loop, so only the runs of the tool are
    // timed.
    const fs::path out = workDir("pack");
    const std::string cmd = quoted(tool.string()) + " pack " + quoted(out.string()) + " --root " +
                            quoted(kSource.string()) + " >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("leveltool pack failed");
    state.counters["levels"] = double(levelsWith(kSource / "content" / "levels", ".tmx").size());
    fs::remove_all(out);
}
BENCHMARK(BM_PackAllLevelSources)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplayAllRecordedRuns(benchmark::State& state) {
    const fs::path program = kBinary / "brolt", res = kBinary / "res";
    if (!fs::exists(program)) {
        state.SkipWithError("brolt is not built");
        return;
    }
    const fs::path dir = workDir("replay");
    std::vector<int> levels;
    for (int n : levelsWith(kSource / "content" / "replays", ".txt"))
        if (n >= 1 && n <= kLastLevel) levels.push_back(n);
    long frames = 0;
    for (auto _ : state) {
        // Starts again on each pass, so the counter reports the frames of one pass over all
        // levels.
        frames = 0;
        for (int n : levels) {
            const fs::path script = kSource / "content" / "replays" / (std::to_string(n) + ".txt");
            const long f = framesOf(script);
            frames += f;
            // Each level starts without the data folder of the one before, so saved progress
            // cannot carry over into the next replay.
            fs::remove_all(dir / "data");
            // The two SDL settings come before the program in the command, so they apply to that
            // child process and leave this one's environment alone.
            const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(program.string()) +
                                    " --headless --res-dir " + quoted(res.string()) + " --data-dir " +
                                    quoted((dir / "data").string()) + " --start play:" + std::to_string(n) +
                                    " --input " + quoted(script.string()) + " --trace " +
                                    quoted((dir / "trace.jsonl").string()) + " --frames " + std::to_string(f) +
                                    " >/dev/null 2>&1";
            if (std::system(cmd.c_str()) != 0) state.SkipWithError(("replay of level " + std::to_string(n) + " failed").c_str());
        }
    }
    state.counters["levels"] = double(levels.size());
    state.counters["frames"] = double(frames);
    fs::remove_all(dir);
}
BENCHMARK(BM_ReplayAllRecordedRuns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

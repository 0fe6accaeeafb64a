/*
 * Runs the real program on a script through the shell and turns the JSON trace it writes, one
 * object a line, into a verdict. run() builds the command, hands the trace lines to its caller
 * and, after an exit code of 0, passes them to judge(), which reads them in order and starts no
 * process itself. The frame fields of the verdict hold 0 for "not seen", so they are tested as
 * flags.
 */
#include "ReplayCheck.h"

#include <rapidjson/document.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>


namespace fs = std::filesystem;

namespace {

constexpr int kLastLevel = 70;

// Inside single quotes the shell expands nothing, so just the quote itself needs care: it closes
// the string, adds an escaped quote and opens it again. The text it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

std::string ReplayVerdict::describe() const {
    // The order decides which reason is shown: a death is reported even when the level was also
    // won.
    if (!ran) return "the program did not run: " + error;
    if (diedFrame) return "the hero died at frame " + std::to_string(diedFrame);
    if (!wonFrame) return "the level was not won";
    if (!resultFrame) return "won at frame " + std::to_string(wonFrame) + " but no result came up";
    return "won at frame " + std::to_string(wonFrame) + ", result at frame " + std::to_string(resultFrame);
}

ReplayVerdict ReplayCheck::run(const std::string& program, const std::string& resDir, const std::string& searchPath,
                               int level, const std::string& scriptPath, long frames, const std::string& workDir,
                               std::vector<std::string>* traceLines) {
    const fs::path data = fs::path(workDir) / "check-data";
    const fs::path trace = fs::path(workDir) / "check-trace.jsonl";
    const fs::path err = fs::path(workDir) / "check-stderr.txt";
    std::error_code ec;
    // Progress saved by an earlier check in the same work folder must not reach this run.
    fs::remove_all(data, ec);
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(program) + " --headless --res-dir " +
                            quoted(resDir) + " --data-dir " + quoted(data.string()) +
                            (searchPath.empty() ? std::string() : " --search-path " + quoted(searchPath)) +
                            " --start play:" +
                            std::to_string(level) + " --input " + quoted(scriptPath) + " --trace " +
                            quoted(trace.string()) + " --frames " + std::to_string(frames) + " >/dev/null 2>" +
                            quoted(err.string());
    const int status = std::system(cmd.c_str());
    // The trace is collected before the status is looked at, so the caller gets the lines of a
    // failed run too.
    traceLines->clear();
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) traceLines->push_back(line);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ReplayVerdict v;
        std::ifstream e(err);
        std::getline(e, v.error);
        v.error = program + " failed (" + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "): " + v.error;
        return v;
    }
    fs::remove_all(data, ec);
    return judge(*traceLines, level);
}

ReplayVerdict ReplayCheck::judge(const std::vector<std::string>& traceLines, int level) {
    ReplayVerdict v;
    // Set before any line is read: an empty trace ends as "the level was not won", not as a failed
    // run.
    v.ran = true;
    // Winning a level moves the reached level on to the next, up to the last one.
    const int counted = level;
    // Level 12 waits for a stored 13; level 70 waits for 70, since min(71, 70) is 70.
    const std::string reached = "store:reach_level_num=" + std::to_string(std::min(counted + 1, kLastLevel));
    for (const std::string& line : traceLines) {
        rapidjson::Document f;
        f.Parse(line.c_str());
        if (f.HasParseError() || !f.IsObject() || !f.HasMember("frame")) {
            v.ran = false;
            v.error = "a trace line is not JSON: " + line.substr(0, 80);
            return v;
        }
        const long frame = f["frame"].GetInt64();
        if (f.HasMember("hero") && f["hero"]["dying"].GetBool() && !v.diedFrame) v.diedFrame = frame;
        for (const auto& e : f["events"].GetArray()) {
            const std::string note = e.GetString();
            // Level 0 never moves the reached level; its launch writes the first-run value.
            if (!v.wonFrame && (note == "sound:Reach Gate" || (counted > 0 && note == reached))) v.wonFrame = frame;
        }
        // This comes after the events of the same line, so a result shown in the very frame of the
        // win counts, and one shown earlier does not.
        if (v.wonFrame && !v.resultFrame) {
            bool shown = std::string(f["scene"].GetString()) == "ConScene";
            for (const auto& o : f["overlays"].GetArray()) shown = shown || std::string(o.GetString()) == "StageScene";
            if (shown) v.resultFrame = frame;
        }
    }
    return v;
}

/*
 * Runs one script through ReplayCheck::run and boils the JSON trace it hands back down to a route,
 * a gem count and the frames of winning and dying. Before that it settles how many frames to ask
 * for and, when the packed level of that number will not do, builds a folder with a replacement. A
 * missing script ends it early with ran still false and error set, so callers look at ran first.
 */
#include "LevelRun.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "../levelbot/ReplayCheck.h"

namespace fs = std::filesystem;

namespace {

constexpr int kLastLevel = 70;
constexpr long kDefaultFrames = 170 * 60 + 1200;   // the whole level clock and the result

// The first line of the form "# frames 5400" decides. Nine digits at most keep stol in range, and
// without such a line the default of 11400 frames applies.
long framesOf(const std::string& script) {
    std::ifstream in(script);
    static const std::regex line("^# frames ([0-9]{1,9})\\s*$");
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line)) return std::stol(m[1]);
    }
    return kDefaultFrames;
}

}  // namespace

LevelRun LevelRun::play(const std::string& program, const std::string& resDir, int level, const std::string& script,
                        const std::string& workDir, const std::string& storedLevel) {
    LevelRun run;
    std::error_code ec;
    fs::remove_all(workDir, ec);
    fs::create_directories(workDir, ec);
    if (!fs::exists(script, ec)) {
        run.error = script + " does not exist";
        return run;
    }
    run.frames = framesOf(script);
    // Level 75 is played as 70: its 75.pvr.ccz goes into the folder as 70.pvr.ccz, unless
    // storedLevel supplies the bytes.
    const int playAs = std::min(level, kLastLevel);
    std::string searchPath;
    // A folder in front of the content holds the level to play, under the
    // number it is played as.
    if (playAs != level || !storedLevel.empty()) {
        searchPath = (fs::path(workDir) / "stand-in").string();
        fs::create_directories(fs::path(searchPath) / "levels", ec);
        const fs::path file = fs::path(searchPath) / "levels" / (std::to_string(playAs) + ".pvr.ccz");
        if (storedLevel.empty())
            fs::copy_file(fs::path(resDir) / "levels" / (std::to_string(level) + ".pvr.ccz"), file, ec);
        else
            std::ofstream(file, std::ios::binary) << storedLevel;
    }
    std::vector<std::string> trace;
    const ReplayVerdict verdict = ReplayCheck::run(program, resDir, searchPath, playAs, script, run.frames, workDir, &trace);
    run.ran = verdict.ran;
    run.error = verdict.error;
    run.wonFrame = verdict.wonFrame;
    run.diedFrame = verdict.diedFrame;
    for (const std::string& line : trace) {
        rapidjson::Document f;
        f.Parse(line.c_str());
        if (f.HasParseError() || !f.IsObject()) continue;
        // A won run's route stops at the winning frame; with wonFrame 0 the frame test drops
        // nothing.
        if (f.HasMember("hero") && f["hero"].IsObject() && f["hero"]["x"].IsNumber() && f["hero"]["y"].IsNumber() &&
            (!run.wonFrame || f["frame"].GetInt64() <= run.wonFrame))
            run.route.push_back({f["hero"]["x"].GetFloat(), f["hero"]["y"].GetFloat()});
        if (f.HasMember("gems") && f["gems"].IsArray()) {
            // The highest count found in one trace line is kept, so a later line with fewer true
            // entries cannot lower it.
            int taken = 0;
            for (const auto& g : f["gems"].GetArray()) taken += g.IsBool() && g.GetBool();
            run.gemsTaken = std::max(run.gemsTaken, taken);
        }
    }
    fs::remove_all(workDir, ec);
    return run;
}

// A level's recorded run played by the real program, headless, on a new
// store: whether it won, when, the hero's route and the gems it took.
#pragma once

#include <string>
#include <vector>

struct RoutePoint {
    float x, y;   // the hero's feet, map units (y up)
};

struct LevelRun {
    bool ran = false;
    std::string error;
    long frames = 0;       // the frames the script asks for
    long wonFrame = 0;     // 0: not won
    long diedFrame = 0;
    int gemsTaken = 0;
    std::vector<RoutePoint> route;   // one point a frame of play

    // Plays `script` as level `level` (a level past the last one in the last
    // one's place). `workDir` is a folder of its own, removed afterwards.
    // `storedLevel`, when given, is the level file to play instead of the
    // packed one in `resDir` (a source packed just now).
    static LevelRun play(const std::string& program, const std::string& resDir, int level, const std::string& script,
                         const std::string& workDir, const std::string& storedLevel = "");
    double seconds() const { return double(wonFrame) / 60.0; }
};

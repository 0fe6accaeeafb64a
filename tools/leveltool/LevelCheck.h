// The rules a level source must keep before it ships: one hero start; a goal
// (or a boss on a tenth level); three gems; every kind placed where it can
// stand or fly; the theme's own ground; a fair length; an idea and a replay.
#pragma once

#include <string>
#include <vector>

#include "LevelSource.h"

struct LevelProblem {
    int column = -1, row = -1;   // the cell, as Tiled counts (from 0, rows from the top); -1 for the whole map
    std::string what;
};

class LevelCheck {
public:
    // The numbered levels of the game; others (the demo 0, test maps past 70)
    // keep only the rules of placement.
    static constexpr int kFirstLevel = 1, kLastLevel = 70;
    static constexpr int kShortest = 120, kLongest = 450;   // columns
    static constexpr int kShortestArena = 80;                // a tenth level may be mostly its boss's arena
    static constexpr int kLowest = 13;                       // rows: the screen's height and a little

    // `replayDir` holds N.txt for every level but the demo.
    static std::vector<LevelProblem> check(const LevelSource& level, const std::string& replayDir);
    static std::string describe(const LevelSource& level, const LevelProblem& problem);
};

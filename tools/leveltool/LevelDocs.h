// The level book: docs/levels.md, one row per level (its idea, theme,
// length, the kinds it holds and brings in, its gems and the time of its
// recorded run), and the picture of every level in docs/levels/N.png.
#pragma once

#include <string>
#include <vector>

struct LevelDocsConfig {
    std::string root;      // the source tree
    std::string program;   // the game, to play the recorded runs
    std::string resDir;
    int cell = 8;          // pixels per map cell in the pictures
    int jobs = 4;
    bool writeBook = true;   // docs/levels.md besides the pictures
};

class LevelDocs {
public:
    // Pictures (and the book) of the given levels; prints one line per
    // problem and answers how many there were.
    static int write(const LevelDocsConfig& config, const std::vector<int>& levels);
};

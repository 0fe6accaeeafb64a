// The way to each gem of a level, for a run that takes them all: the level
// tool's coarse reach search over the level's source map says, for every
// place the hero can stand on, how far the shortest way from it to a gem is
// (columns and rows crossed). A run that gets to a place nearer a gem has
// made progress even where it had to climb away from the goal to do it.
#pragma once

#include <string>
#include <vector>

class GemGuide {
public:
    // False with *error when the map cannot be read.
    bool load(const std::string& tmxFile, std::string* error);

    // The way left from the hero standing at (x, y), its feet's middle, to
    // the gem at (gemX, gemY), its foot: -1 where the place is not known to
    // lead there (in the air, on an enemy, or no gem of the map there).
    int wayLeft(float gemX, float gemY, float x, float y) const;

    bool loaded() const { return width_ > 0; }

private:
    struct Gem {
        int column = 0, drawnRow = 0;
        int row = 0;             // where it comes to rest
        std::vector<int> ways;   // to there, by feet row * width + column
    };
    int width_ = 0, height_ = 0;
    std::vector<Gem> gems_;
};

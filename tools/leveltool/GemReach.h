// Can the hero reach a cell? A coarse search over the places the hero's body
// (one cell wide, two high) fits, from the hero's start: it walks, falls, and
// jumps along a clear path (bricks break, so they bar none) as high and as
// far as the hero's jump goes; it stands on
// ground, bricks, hidden bricks, bridges and the reach of every lift. Enemies
// are never counted on. Used to prove that every gem can be taken.
#pragma once

#include <vector>

#include "LevelSource.h"

class GemReach {
public:
    static constexpr int kRise = 5;   // whole cells the feet rise in the highest jump (286 units)

    explicit GemReach(const LevelSource& level);

    // The body fits with the cell at its feet or its head, and that place is
    // one jump from a place the hero can stand on and reach from the start;
    // at the top of its highest jump the head touches a cell one higher.
    bool reachable(int column, int row) const;

    // For every standing place (feet row * width + column) reached from the
    // start, the length of the shortest way from it to taking the gem at the
    // cell: the columns and rows each move crosses, one at least; -1 where
    // the place leads to no such way. It guides the level bot to the gem.
    std::vector<int> waysTo(int column, int row) const;

    // The most columns between the standing cell and the landing cell of a
    // jump that ends `rise` cells higher (lower when negative), running at
    // full speed; 0 when it cannot go that high.
    static int across(int rise);

private:
    bool free(int c, int r) const;
    bool fits(int c, int feet) const { return free(c, feet) && free(c, feet - 1); }
    bool standsOn(int c, int feet) const;
    bool clearColumn(int c, int top, int bottom) const;      // rows top..bottom free
    bool clearBody(int c0, int c1, int feet) const;          // the body fits all along
    bool move(int fromC, int fromFeet, int toC, int toFeet) const;
    // One jump (or step) from the standing place takes the gem at the open cell.
    bool takesFrom(int c, int f, int column, int row) const;
    bool reachedAt(int c, int feet) const { return reached_[size_t(feet) * size_t(map_.width) + size_t(c)]; }

    const LevelSource& map_;
    std::vector<char> liftFeet_;   // cells where the hero's feet rest on some lift in its swing
    std::vector<char> reached_;    // standing places reached from the start
    // The cell asked after counts as open: a gem in a brick shows once the brick breaks.
    mutable int openC_ = -1, openR_ = -1;
};

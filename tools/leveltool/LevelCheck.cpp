/*
 * Tests one level against the rules of the game and lists what breaks them, each finding tied to a
 * cell or, with column -1, to the level as a whole. LevelCheck::check lends the level and an empty
 * list to a Checker, whose run walks both layers once: place judges each object by its
 * surroundings while the kinds and theme tiles are tallied. The level-wide rules then read those
 * tallies, so they have to come after the walk. Whether gems and goal can be got to is left to
 * GemReach, asked only for numbered levels with exactly one hero start. LevelCheck::describe turns
 * a finding into a line of text.
 */
#include "LevelCheck.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "GemReach.h"
#include "LevelKinds.h"
#include "data/DataStub.h"

namespace {

using LevelKinds::Footing;
constexpr float kTile = 52;
// GID 0 is an empty cell, so the valid tiles are 1 to 144. The message in run spells out that
// range and has to change with this number.
constexpr uint32_t kTilesetGids = 144;
constexpr float kLiftTravel = 131;   // how far a lift or side lift swings from home

// Rows count down from the top of the map while these units count up, so cellBox is the place
// where the two are converted.
struct Box {
    float left, bottom, right, top;   // map units, y up
    // Boxes must share more than one unit on both axes. Neighbouring cells that meet at 52 give 52
    // < 52 - 1, which is false, so an object may rest against a wall.
    bool overlaps(const Box& o) const {
        const float e = 1;   // touching is not overlapping
        return left < o.right - e && o.left < right - e && bottom < o.top - e && o.bottom < top - e;
    }
};

// Hidden bricks are left out, so a caller that accepts them as well has to name them, as the
// Hidden case in place does.
bool breakable(SpriteType kind) { return kind == kSpBrick || kind == kSpBrick2 || kind == kSpCoinBrick; }

class Checker {
public:
    Checker(const LevelSource& level, std::vector<LevelProblem>* out) : map_(level), out_(*out) {}

    // With c at -1 the text follows "level N " in describe, so it must start with a verb ("has 2
    // gems"). With a cell it must be a whole statement of its own.
    void problem(int c, int r, const std::string& what) { out_.push_back({c, r, what}); }

    // Row 0 is the top row: in a map 10 rows high it spans 468 to 520, and row 9 spans 0 to 52.
    Box cellBox(int c, int r) const {
        const float bottom = float(map_.height - 1 - r) * kTile;
        return {float(c) * kTile, bottom, float(c + 1) * kTile, bottom + kTile};
    }

    // The first solid cell whose box overlaps `box`, skipping cells in `cleared`.
    bool solidIn(const Box& box, int* hitC, int* hitR, int clearedRow = -1, int clearedFrom = 0, int clearedTo = -1) const {
        // One spare column on each side makes up for the rounding, and the clamp keeps the scan in
        // the map. A box from 104 to 312 scans columns 1 to 7, and the overlap test drops those it
        // does not touch. Space outside the map therefore never counts as solid.
        const int c0 = std::max(0, int(box.left / kTile) - 1), c1 = std::min(map_.width - 1, int(box.right / kTile) + 1);
        for (int c = c0; c <= c1; ++c)
            for (int r = 0; r < map_.height; ++r) {
                // The default cleared row of -1 matches no row, so nothing is skipped unless the
                // caller asks for it.
                if (r == clearedRow && c >= clearedFrom && c <= clearedTo) continue;
                // Columns run left to right and rows top down, so the hit reported is the
                // leftmost, then the highest. Without a hit the two outputs keep their old values.
                if (map_.solidAt(c, r) && cellBox(c, r).overlaps(box)) {
                    *hitC = c;
                    *hitR = r;
                    return true;
                }
            }
        return false;
    }

    // The search starts one row under the object, so anything in the bottom row has no ground and
    // is reported as falling.
    bool groundBelow(int c, int r) const {
        for (int below = r + 1; below < map_.height; ++below) {
            if (map_.standableAt(c, below)) return true;
            // A lift is stored in its left cell and covers four columns, so for column 10 it may
            // be stored in columns 7 to 10. Its home row is what counts here, not its swing.
            for (int from = c - 3; from <= c; ++from)
                for (auto layer : {LevelSource::kItems, LevelSource::kInfo})
                    if (LevelKinds::info(map_.kind(layer, from, below)).footing == Footing::Lift) return true;
        }
        return false;
    }

    // The kind's footing picks the test. Each object is judged on its own, so one bad tile can
    // give several findings.
    void place(LevelSource::Layer layer, int c, int r) {
        const SpriteType kind = map_.kind(layer, c, r);
        const LevelKinds::KindInfo& k = LevelKinds::info(kind);
        const std::string name = k.name;
        const Box cell = cellBox(c, r);
        const float midX = cell.left + kTile / 2;
        int hc = 0, hr = 0;
        // The layers share one grid, so a brick and what it hides sit in the same cell of
        // different layers.
        const auto other = layer == LevelSource::kItems ? LevelSource::kInfo : LevelSource::kItems;
        switch (k.footing) {
            case Footing::Stands:
            case Footing::Flies:
            case Footing::Leaps: {
                // The body stands on the middle of the cell's bottom edge; the
                // game's contacts shrink boxes by 2 on every side.
                const Box body{midX - k.width / 2 + 2, cell.bottom + 2, midX + k.width / 2 - 2,
                               cell.bottom + std::max(k.height, 4.0f) - 2};
                if (solidIn(body, &hc, &hr))
                    problem(c, r, "the " + name + " is inside a wall (solid tile at x=" + std::to_string(hc) +
                                      " y=" + std::to_string(hr) + ")");
                else if (k.footing == Footing::Stands && !groundBelow(c, r))
                    problem(c, r, "the " + name + " has nothing to stand on: it falls out of the map");
                break;
            }
            case Footing::Pickup:
                // Inside a brick it waits for the brick to be broken.
                if (map_.solidAt(c, r) && !breakable(map_.kind(other, c, r)))
                    problem(c, r, "the " + name + " is inside a wall: nobody can take it");
                break;
            case Footing::Hidden: {
                const SpriteType under = map_.kind(other, c, r);
                if (!breakable(under) && under != kSpHiddenBrick)
                    problem(c, r, "the " + name + " is hidden under no brick: put a brick in the same cell of the other layer");
                break;
            }
            case Footing::Lift:
                placeLift(kind, name, c, r);
                break;
            case Footing::None:
                if (kind == kSpSewer) placeSewer(c, r);
                break;
        }
    }

    // A lift takes its cell and the three to the right (the game clears
    // them) and swings 131 units from home: up and down, or left and right.
    void placeLift(SpriteType kind, const std::string& name, int c, int r) {
        // In a map 60 columns wide the last column that fits is 56. The return leaves out the
        // travel test, which would measure space beyond the edge.
        if (c + 3 >= map_.width) {
            problem(c, r, "the " + name + " is four cells wide and runs past the map's right edge");
            return;
        }
        const Box home = cellBox(c, r);
        const float top = home.top;
        // The moving body is taken as the upper 26 units of the four cells. A kind with no branch
        // below is tested in this home position alone.
        Box travel{home.left, top - 26, home.left + 4 * kTile, top};
        // Down, the swing ends 157 units under the top, one unit into the third row below, which
        // the overlap margin lets pass. Up, it ends 131 units above. So rows r - 3 to r + 2 must
        // be free.
        if (kind == kSpLift) {
            travel.bottom -= kLiftTravel;
            travel.top += kLiftTravel;
        } else if (kind == kSpSideLift) {
            // 131 units are just over two and a half cells, so the side lift needs columns c - 3
            // to c + 6 free. At column 2 its left end would be 104 - 131 = -27, out of the map.
            travel.left -= kLiftTravel;
            travel.right += kLiftTravel;
            if (travel.left < 0 || travel.right > float(map_.width) * kTile)
                problem(c, r, "the side lift swings out of the map (it travels 131 units each way)");
        }
        int hc = 0, hr = 0;
        // The lift's own four cells are skipped, since the game clears them; otherwise tiles there
        // would be reported as obstacles.
        if (solidIn(travel, &hc, &hr, r, c, c + 3))
            problem(c, r, "the " + name + " has no room to move: it runs into the solid tile at x=" + std::to_string(hc) +
                              " y=" + std::to_string(hr));
    }

    // A sewer's window is two cells wide and three high, from its cell up; it
    // rises out of the pipe (or ground) under it.
    void placeSewer(int c, int r) {
        const Box cell = cellBox(c, r);
        const Box window{cell.left + 2, cell.bottom + 2, cell.left + 104 - 2, cell.bottom + 156 - 2};
        int hc = 0, hr = 0;
        if (solidIn(window, &hc, &hr))
            problem(c, r, "the sewer's window (2 by 3 cells from its cell up) holds the solid tile at x=" +
                              std::to_string(hc) + " y=" + std::to_string(hr));
        if (!map_.solidAt(c, r + 1) || !map_.solidAt(c + 1, r + 1))
            problem(c, r, "the sewer needs a pipe mouth (or ground) under both of its cells");
    }

    void run(const std::string& replayDir) {
        const int n = map_.level;
        const bool numbered = n >= LevelCheck::kFirstLevel && n <= LevelCheck::kLastLevel;
        // Zero divides by ten as well, so the test for a positive number keeps level 0 from being
        // held to the boss rules.
        const bool tenth = n > 0 && n % 10 == 0;
        std::map<SpriteType, int> count;
        std::map<uint32_t, int> foreignTiles;
        int ownGround = 0;
        // A negative level number is given the theme of level 0.
        const int theme = DataStub::themeOfLevel(std::max(n, 0));
        for (int c = 0; c < map_.width; ++c)
            for (int r = 0; r < map_.height; ++r)
                for (auto layer : {LevelSource::kItems, LevelSource::kInfo}) {
                    const uint32_t gid = map_.gid(layer, c, r);
                    if (!gid) continue;
                    // Such a cell is skipped before the tallies, so the kind and theme lookups
                    // never get a GID outside the tileset.
                    if (gid > kTilesetGids) {
                        problem(c, r, "GID " + std::to_string(gid) + " is not in the tileset (1 to 144)");
                        continue;
                    }
                    // Both layers add to the same count, so a hero start in each layer makes two.
                    ++count[map_.kind(layer, c, r)];
                    const int t = LevelKinds::themeOfTile(gid);
                    if (t == theme) ++ownGround;
                    else if (t) ++foreignTiles[gid];
                    place(layer, c, r);
                }
        // A tenth level without its boss is held to the ordinary gem rules. With no hero start the
        // search would reach nothing and blame every gem, hence the exact count.
        if (numbered && count[kSpHero] == 1) checkGems(tenth && count[kSpBoss] > 0);
        if (count[kSpHero] != 1)
            problem(-1, -1, "has " + std::to_string(count[kSpHero]) + " hero starts; it needs exactly one");
        if (tenth) {
            if (count[kSpBoss] == 0) problem(-1, -1, "is a tenth level and has no boss");
            if (count[kSpEnd] > 1) problem(-1, -1, "has " + std::to_string(count[kSpEnd]) + " goals; at most one");
        } else {
            if (count[kSpEnd] != 1)
                problem(-1, -1, "has " + std::to_string(count[kSpEnd]) + " goals; it needs exactly one");
            if (count[kSpBoss] && n <= LevelCheck::kLastLevel) problem(-1, -1, "has a boss; bosses belong on tenth levels");
        }
        if (numbered) {
            if (count[kSpGem] != 3) problem(-1, -1, "has " + std::to_string(count[kSpGem]) + " gems; it needs exactly three");
            const int shortest = tenth ? LevelCheck::kShortestArena : LevelCheck::kShortest;
            if (map_.width < shortest || map_.width > LevelCheck::kLongest)
                problem(-1, -1, "is " + std::to_string(map_.width) + " columns long; " +
                                    (tenth ? "boss levels" : "levels") + " are " + std::to_string(shortest) + " to " +
                                    std::to_string(LevelCheck::kLongest));
            if (map_.idea.empty())
                problem(-1, -1, "has no \"idea\" map property (the draft's first line: \"Idea: ...\")");
        }
        if (map_.height < LevelCheck::kLowest)
            problem(-1, -1, "is " + std::to_string(map_.height) + " rows high; the screen needs " +
                                std::to_string(LevelCheck::kLowest));
        // Test maps past the last level are played in its place; their tiles are free.
        if (n > LevelCheck::kLastLevel) foreignTiles.clear(), ownGround = 1;
        // One finding for each foreign tile, not for each cell, keeps a wrongly themed level from
        // flooding the list.
        for (auto [gid, cells] : foreignTiles)
            problem(-1, -1, std::string("uses the ") + LevelKinds::themeName(LevelKinds::themeOfTile(gid)) + " tile " +
                                std::to_string(gid) + " in " + std::to_string(cells) + " cells; level " +
                                std::to_string(n) + " is " + LevelKinds::themeName(theme));
        if (ownGround == 0 && n >= 0)
            problem(-1, -1, std::string("uses none of the ") + LevelKinds::themeName(theme) + " ground tiles (top " +
                                std::to_string(LevelKinds::groundTop(theme)) + ", fill " +
                                std::to_string(LevelKinds::groundFill(theme)) + ")");
        // The error code form does not throw; a path that cannot be examined counts as a missing
        // run.
        if (n > 0) {
            const std::filesystem::path replay = std::filesystem::path(replayDir) / (std::to_string(n) + ".txt");
            std::error_code ec;
            if (!std::filesystem::exists(replay, ec))
                problem(-1, -1, "has no recorded run " + replay.string() + " (make one with: levelbot --level " +
                                    std::to_string(n) + ")");
        }
    }

    // Every gem can be taken: the hero's body has room to touch it, from a
    // place it can reach standing up; and it lies before the goal, where the
    // level has not ended yet (a boss level's gems may lie in the arena).
    void checkGems(bool bossLevel) {
        int goal = -1;
        // Columns are scanned in rising order, so with several goals the rightmost one is kept; -1
        // means there is none.
        for (int c = 0; c < map_.width; ++c)
            for (int r = 0; r < map_.height; ++r)
                for (auto layer : {LevelSource::kItems, LevelSource::kInfo})
                    if (map_.kind(layer, c, r) == kSpEnd) goal = c;
        // The constructor does the whole search from the start, so one object answers for the goal
        // and all the gems.
        const GemReach reach(map_);
        if (goal >= 0 && !bossLevel) {
            int goalRow = 0;
            for (int r = 0; r < map_.height; ++r)
                for (auto layer : {LevelSource::kItems, LevelSource::kInfo})
                    if (map_.kind(layer, goal, r) == kSpEnd) goalRow = r;
            if (!reach.reachable(goal, goalRow))
                problem(goal, goalRow, "the goal cannot be reached from the start without counting on an enemy");
        }
        for (int c = 0; c < map_.width; ++c)
            for (int r = 0; r < map_.height; ++r)
                for (auto layer : {LevelSource::kItems, LevelSource::kInfo}) {
                    if (map_.kind(layer, c, r) != kSpGem) continue;
                    // A gem in the goal's own column counts as past it: with the goal at 80, a gem
                    // at 79 goes on to the reach test and one at 80 is reported here.
                    if (goal >= 0 && c >= goal && !bossLevel)
                        problem(c, r, "the gem lies past the goal (x=" + std::to_string(goal) +
                                          "): the level ends before it is reached");
                    // A boss fight moves the hero in ways the search does not
                    // follow (the boss's own head is a step): its gem run proves them.
                    else if (!bossLevel && !reach.reachable(c, r))
                        problem(c, r, "the gem cannot be reached: no place for the hero's body (1 by 2 cells) "
                                      "beside it can be got to from the start");
                }
    }

private:
    // Both are borrowed, so the level and the list must outlive the Checker.
    const LevelSource& map_;
    std::vector<LevelProblem>& out_;
};

}  // namespace

// An empty list means that no rule was broken.
std::vector<LevelProblem> LevelCheck::check(const LevelSource& level, const std::string& replayDir) {
    std::vector<LevelProblem> problems;
    Checker(level, &problems).run(replayDir);
    return problems;
}

std::string LevelCheck::describe(const LevelSource& level, const LevelProblem& p) {
    // Paths below the current folder are shown from it, as compilers do.
    std::error_code ec;
    std::string path = std::filesystem::relative(level.path, ec).string();
    // A path that climbs out of the current folder, or cannot be made relative, is shown as it was
    // given.
    if (ec || path.empty() || path.rfind("..", 0) == 0) path = level.path;
    std::string where = path + ": ";
    if (p.column >= 0) where += "x=" + std::to_string(p.column) + " y=" + std::to_string(p.row) + ": ";
    return where + (p.column >= 0 ? p.what : "level " + std::to_string(level.level) + " " + p.what);
}

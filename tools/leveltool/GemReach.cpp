#include "GemReach.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <queue>

#include "LevelKinds.h"

namespace {
// Bricks break when the hero bumps them from below, so they bar no way;
// the hero still stands on them.
bool breakable(SpriteType kind) { return kind == kSpBrick || kind == kSpBrick2 || kind == kSpCoinBrick; }
bool blocksHero(SpriteType kind) {
    return (LevelKinds::isSolid(kind) && !breakable(kind)) || kind == kSpHiddenBrick;
}
}  // namespace

GemReach::GemReach(const LevelSource& level) : map_(level) {
    const size_t cells = size_t(map_.width) * size_t(map_.height);
    liftFeet_.assign(cells, 0);
    reached_.assign(cells, 0);
    auto markFeet = [&](int c, int r) {
        if (map_.inside(c, r)) liftFeet_[size_t(r) * size_t(map_.width) + size_t(c)] = 1;
    };
    int startC = -1, startR = -1;
    for (int r = 0; r < map_.height; ++r)
        for (int c = 0; c < map_.width; ++c)
            for (auto layer : {LevelSource::kItems, LevelSource::kInfo}) {
                const SpriteType k = map_.kind(layer, c, r);
                if (k == kSpHero) startC = c, startR = r;
                // A lift's top is its cell's top: the feet rest in the cell above.
                // Lifts swing 131 units (two and a half cells) each way.
                if (k == kSpLift)
                    for (int dr = -2; dr <= 3; ++dr)
                        for (int dc = 0; dc < 4; ++dc) markFeet(c + dc, r - 1 + dr);
                if (k == kSpSideLift)
                    for (int dc = -2; dc < 6; ++dc) markFeet(c + dc, r - 1);
                if (k == kSpDropLift)
                    for (int dc = 0; dc < 4; ++dc) markFeet(c + dc, r - 1);
            }
    if (startC < 0) return;
    // Breadth first over the standing places; the start counts as one.
    std::deque<std::pair<int, int>> todo{{startC, startR}};
    reached_[size_t(startR) * size_t(map_.width) + size_t(startC)] = 1;
    while (!todo.empty()) {
        const auto [c, feet] = todo.front();
        todo.pop_front();
        const int reach = across(-map_.height);
        for (int tc = std::max(0, c - reach); tc <= std::min(map_.width - 1, c + reach); ++tc)
            for (int tf = std::max(0, feet - kRise); tf < map_.height; ++tf) {
                if (reachedAt(tc, tf) || !standsOn(tc, tf) || !move(c, feet, tc, tf)) continue;
                reached_[size_t(tf) * size_t(map_.width) + size_t(tc)] = 1;
                todo.push_back({tc, tf});
            }
    }
}

bool GemReach::free(int c, int r) const {
    if (c < 0 || c >= map_.width || r >= map_.height) return false;
    if (r < 0) return true;   // the sky over the map
    if (c == openC_ && r == openR_) return true;
    return !blocksHero(map_.kind(LevelSource::kItems, c, r)) && !blocksHero(map_.kind(LevelSource::kInfo, c, r));
}

bool GemReach::standsOn(int c, int feet) const {
    if (!fits(c, feet)) return false;
    if (liftFeet_[size_t(feet) * size_t(map_.width) + size_t(c)]) return true;
    return feet + 1 < map_.height && (map_.standableAt(c, feet + 1));
}

bool GemReach::clearColumn(int c, int top, int bottom) const {
    for (int r = top; r <= bottom; ++r)
        if (!free(c, r)) return false;
    return true;
}

bool GemReach::clearBody(int c0, int c1, int feet) const {
    for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c)
        if (!fits(c, feet)) return false;
    return true;
}

int GemReach::across(int rise) {
    // The hero's jump, as the game plays it: 34 frames up to the top, 286
    // units high, then gravity (0.8 a frame) pulls it down at 12 a frame at
    // most. Running, it crosses 5 units a frame; its body, 45 wide, stands on
    // a cell with 20 units hanging over either edge.
    constexpr float kTop = 286, kRiseFrames = 34, kGravity = 0.8f, kFall = 12, kRun = 5, kOverhang = 20, kTile = 52;
    const float end = float(rise) * kTile;
    if (end > kTop) return 0;
    float y = kTop, vy = 0, frames = kRiseFrames;
    for (; y > end; ++frames) {
        vy = std::min(vy + kGravity, kFall);
        y -= vy;
    }
    return 1 + int((frames * kRun + 2 * kOverhang) / kTile);
}

// Across at the start's height, up (or down) in some column on the way, and
// across at the end's height: a jump's arc, drawn square.
bool GemReach::move(int fromC, int fromFeet, int toC, int toFeet) const {
    if (fromFeet - toFeet > kRise || std::abs(toC - fromC) > std::max(1, across(std::min(fromFeet - toFeet, kRise))))
        return false;
    const int top = std::min(fromFeet, toFeet) - 1, bottom = std::max(fromFeet, toFeet);
    const int step = toC >= fromC ? 1 : -1;
    for (int x = fromC;; x += step) {
        if (!fits(x, fromFeet)) return false;   // the run at the start's height is blocked from here on
        if (clearColumn(x, top, bottom) && clearBody(x, toC, toFeet)) return true;
        if (x == toC) return false;
    }
}

bool GemReach::takesFrom(int c, int f, int column, int row) const {
    for (int feet : {row, row + 1}) {
        if (!fits(column, feet)) continue;
        if (move(c, f, column, feet)) return true;
        // The head touches the gem at the top of the highest jump, the
        // feet half a cell lower: the body needs the cell under it too.
        if (feet == row + 1 && f - feet == kRise + 1 && clearColumn(c, feet - 1, f) && clearBody(c, column, feet) &&
            clearBody(c, column, feet + 1))
            return true;
    }
    return false;
}

bool GemReach::reachable(int column, int row) const {
    openC_ = column, openR_ = row;
    struct Close {
        const GemReach& g;
        ~Close() { g.openC_ = g.openR_ = -1; }
    } close{*this};
    const int reach = across(-map_.height);
    for (int c = std::max(0, column - reach); c <= std::min(map_.width - 1, column + reach); ++c)
        for (int f = 0; f < map_.height; ++f)
            if (reachedAt(c, f) && takesFrom(c, f, column, row)) return true;
    return false;
}

std::vector<int> GemReach::waysTo(int column, int row) const {
    openC_ = column, openR_ = row;
    struct Close {
        const GemReach& g;
        ~Close() { g.openC_ = g.openR_ = -1; }
    } close{*this};
    const int width = map_.width;
    std::vector<int> cost(reached_.size(), -1);
    // Shortest ways, searched backwards from the places the gem is taken from.
    using Entry = std::pair<int, int>;   // cost, place
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> todo;
    const int reach = across(-map_.height);
    for (int c = std::max(0, column - reach); c <= std::min(width - 1, column + reach); ++c)
        for (int f = 0; f < map_.height; ++f)
            if (reachedAt(c, f) && takesFrom(c, f, column, row)) {
                const int first = std::max(1, std::abs(column - c) + std::abs(row - f));
                const int place = f * width + c;
                if (cost[size_t(place)] < 0 || first < cost[size_t(place)]) {
                    cost[size_t(place)] = first;
                    todo.push({first, place});
                }
            }
    while (!todo.empty()) {
        const auto [d, place] = todo.top();
        todo.pop();
        if (d > cost[size_t(place)]) continue;
        const int tc = place % width, tf = place / width;
        // Every place one move before this one.
        for (int c = std::max(0, tc - reach); c <= std::min(width - 1, tc + reach); ++c)
            for (int f = 0; f < map_.height && f <= tf + kRise; ++f) {
                if (!reachedAt(c, f) || !move(c, f, tc, tf)) continue;
                const int next = d + std::max(1, std::abs(tc - c) + std::abs(tf - f));
                int& known = cost[size_t(f * width + c)];
                if (known < 0 || next < known) {
                    known = next;
                    todo.push({next, f * width + c});
                }
            }
    }
    return cost;
}

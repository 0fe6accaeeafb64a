// The search for a plan that completes the level. A plan is run from the
// launch; where it fails (hurt, dead, stuck at a wall, out of time) the bot
// tries new actions in the frames before the failure: jumps held for a few
// lengths, shots and standing still first, then pauses, steps back, walks and
// shots behind.
// Progress is how far right the hero got (in a run for the gems, the gems
// taken and how near the hero stood to the next one by the way to it, with
// a little for each hidden brick shown, less a little for each hurt: a gem
// run may be hurt while a life is left to spare); in a boss level, once the hero is near a boss, it is the hits on the bosses, the time the hero has lasted since
// the last hit (up to a limit, so that dodging alone leads nowhere) and how
// near it is to the boss. Each try runs in a forked
// copy of a process that has played the plan up to the try's first frame, so
// a try costs only the frames after it. Tries that get further go into a
// best-first list (furthest first, then fewest actions); the best is run to
// its own failure and tried on from there, and when nothing gets past a spot
// the next best of the list is taken up: a beam over jump timings with
// backtracking.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Plan.h"

class BotGame;
class GemGuide;

struct Outcome {
    enum class End : int { None, Won, Hurt, Died, Stuck, TimeUp, Capped, Skipped, ShortOfGems, MissedGem };
    End end = End::Skipped;
    long endFrame = 0;      // the last frame run
    float maxX = 0;         // the furthest the hero got
    int bossHits = 0;
    float score = 0;        // progress: the furthest x, and a bonus for each hit on a boss
    long frameAtBest = 0;   // when the score last grew
    long wonFrame = 0;
    long resultFrame = 0;   // final runs: the result overlay or the ending came up
    long gemApproachFrame = 0;   // gem runs: when the hero came near the gem it missed
    long lastFootingFrame = 0;   // the last frame the hero stood on something
    int gems = 0;                // gem runs: the gems taken
    int wayLeft = -1;            // guided gem runs: the shortest way left to the next gem
    long wayFrame = 0;           // when the hero stood there
};

const char* endName(Outcome::End end);

struct SearchConfig {
    int jobs = 4;
    long levelFrames = 170 * 60 + 60;   // the level clock, and a second more
    int stuckFrames = 150;    // no progress for this long: stuck
    float bossHitBonus = 1000;   // progress one hit on a boss is worth
    int bossDodgeFrames = 900;   // frames after a hit that still count as progress: a boss
                                 // walking to and fro comes back within them
    float bossNearRange = 1200;  // nearer than this to a boss counts, and the fight begins
    bool allGems = false;        // a run that takes all three gems before it wins
    float gemBonus = 40000;      // progress one gem is worth in such a run: more than any way to it
    const GemGuide* gemGuide = nullptr;   // the ways to the gems, when the map is known
    int window = 80;          // frames before a failure where new actions are tried
    int probeFrames = 300;    // how long a try runs past the failure
    int maxExpansions = 400;
    double timeLimit = 1800;  // seconds
    bool verbose = false;
};

class PlanSearch {
public:
    // `game` is launched and has not run a frame; it stays so (every run is
    // a forked copy). `workDir` holds the copies' answers.
    PlanSearch(BotGame& game, SearchConfig config, std::string workDir);

    // The fixed input before the run: one control key for each tutorial
    // step while the tutorial holds the level. False when it never ends.
    bool makePrelude(Plan* plan, std::string* error);

    // A plan that wins, or nullopt. `log` receives one line per expansion when verbose.
    std::optional<Plan> search(const Plan& start, std::string* summary);

    // Runs the plan from the launch to its end. With `final`, a won run goes
    // on until the result is shown, and `traceLines` (when given) gets the
    // program's trace of every frame.
    Outcome evaluate(const Plan& plan, bool final = false, std::vector<std::string>* traceLines = nullptr);

    long runsMade() const { return runs_; }

private:
    struct Try {
        std::vector<Action> actions;   // added to the base plan
        Outcome outcome;
    };
    // New actions from up to `window` frames before where the run went wrong.
    std::vector<Try> tryFrom(const Plan& base, const Outcome& failed, bool wide, int window);

    BotGame& game_;
    SearchConfig config_;
    std::string workDir_;
    long runs_ = 0;
};

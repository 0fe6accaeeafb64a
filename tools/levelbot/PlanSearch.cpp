#include "PlanSearch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <tuple>

#include "BotGame.h"
#include "GemGuide.h"

using engine::KeyCode;
using End = Outcome::End;

const char* endName(End end) {
    switch (end) {
        case End::None: return "running";
        case End::Won: return "won";
        case End::Hurt: return "hurt";
        case End::Died: return "died";
        case End::Stuck: return "stuck";
        case End::TimeUp: return "out of time";
        case End::Capped: return "went on";
        case End::Skipped: return "skipped";
        case End::ShortOfGems: return "won without all the gems";
        case End::MissedGem: return "passed a gem";
    }
    return "?";
}

namespace {

// Judges a run frame by frame.
struct Tracker {
    long runStart = 1;
    long levelFrames = 0;
    int stuckFrames = 0;
    float bossHitBonus = 0;
    int bossDodgeFrames = 0;
    float bossNearRange = 0;
    float maxX = -1e9f;
    int bossHits = 0;
    long lastHitFrame = 0;
    float best = -1e9f;
    long frameAtBest = 0;
    long wonFrame = 0;
    bool inArena = false;
    long lastFooting = 0;   // the last frame the hero could jump
    float gemBonus = 0;     // a gem run: progress per gem, and a win needs all three
    int gems = 0;
    float gemX = -1;        // the gem the run heads for
    long gemApproach = 0;   // when the hero came within reach of it
    const GemGuide* guide = nullptr;
    int bestWay = -1;       // the shortest way left to that gem from where the hero stood
    int shown = 0;          // hidden bricks shown: one may be the step up to a gem
    int hurts = 0;          // hurts taken in a gem run
    long wayFrame = 0;      // when the hero stood where the way left was shortest
    static constexpr float kHurtCost = 100;
    static constexpr float kGemApproach = 800;
    static constexpr float kWayCells = 600;    // ways longer than this count as far
    static constexpr float kPerCell = 52;      // progress a cell of the way is worth
    static constexpr float kShownBonus = 100;  // progress a shown hidden brick is worth

    // Above any x a map reaches: the fight beats the approach.
    static constexpr float kArenaScore = 100000;

    End update(long frame, const FrameView& v, const FrameNotes& n) {
        if (n.won && !wonFrame) {
            if (gemBonus > 0 && v.gems < 3) return End::ShortOfGems;
            wonFrame = frame;
        }
        if (wonFrame) return End::Won;
        // A gem run may take a hurt while the hero has a life to spare: the
        // gems can lie where the enemies are thick. It costs a little.
        if (n.hurt) {
            if (gemBonus <= 0) return End::Hurt;
            ++hurts;
        }
        if (n.died || v.dying) return End::Died;
        if (v.hasHero) {
            if (v.canJump) lastFooting = frame;
            maxX = std::max(maxX, v.x);
            // The way to a boss's arena is progress like any level's; once
            // the hero has come near a boss, the fight is. A gem run fights
            // once it holds the gems: some lie in reach of the boss.
            const bool near = std::fabs(v.bossX - v.x) < bossNearRange || v.bossHits > 0;
            const bool armed = gemBonus <= 0 || v.gems >= 3 || v.bossHits > 0;
            if (v.bosses && near && armed && !inArena) {
                inArena = true;
                lastHitFrame = 0;
            }
            if (v.bossHits > bossHits || !lastHitFrame) lastHitFrame = std::max(frame, runStart);
            bossHits = std::max(bossHits, v.bossHits);
            const long lasted = std::clamp(frame - lastHitFrame, 0L, long(bossDodgeFrames));
            // Near a boss is where it can be shot: getting nearer counts as well.
            const float nearness = std::max(0.0f, bossNearRange - std::fabs(v.bossX - v.x));
            float score = inArena ? kArenaScore + bossHitBonus * float(bossHits) + 0.5f * float(lasted) + 0.5f * nearness
                                  : maxX;
            // A gem run counts each gem as a long way forward, and getting
            // near the next one (up to a ledge, say) as some way: by the way
            // left from the nearest place the hero stood on, where the map
            // says, else by the distance.
            bool guided = false;
            if (gemBonus > 0) {
                if (n.shown) ++shown;
                score += gemBonus * float(v.gems) + kShownBonus * float(shown) - kHurtCost * float(hurts);
                if (v.nextGemX < 1e8f) {
                    if (v.nextGemX != gemX) {
                        gemX = v.nextGemX;
                        gemApproach = 0;
                        bestWay = -1;
                    }
                    if (!gemApproach && v.x > gemX - kGemApproach) gemApproach = frame;
                    const float distance = std::hypot(gemX - v.x, v.nextGemY - v.y);
                    if (guide && v.canJump) {
                        const int way = guide->wayLeft(gemX, v.nextGemY, v.x, v.y);
                        if (way >= 0 && (bestWay < 0 || way < bestWay)) {
                            bestWay = way;
                            wayFrame = frame;
                        }
                    }
                    if (bestWay >= 0) {
                        guided = true;
                        // The way counts, not the x: the gem may lie behind a climb.
                        if (!inArena) score -= maxX;
                        score += kPerCell * std::max(0.0f, kWayCells - float(bestWay)) +
                                 0.1f * std::max(0.0f, kGemApproach - distance);
                    } else {
                        score += std::max(0.0f, kGemApproach - distance);
                    }
                }
            }
            gems = std::max(gems, v.gems);
            if (score > best + 0.5f) {
                best = score;
                frameAtBest = frame;
            }
            // Gone two cells past a gem without it: the run went wrong on the
            // way to it. A guided run is stopped by a way that got no shorter.
            if (gemBonus > 0 && !guided && v.x > v.nextGemX + 104 && frame >= runStart) return End::MissedGem;
        }
        if (frame < runStart) return End::None;
        if (frame - std::max(frameAtBest, runStart) > stuckFrames) return End::Stuck;
        if (frame - runStart > levelFrames) return End::TimeUp;
        return End::None;
    }
};

// One run of the game: its events and how far it has got.
struct Runner {
    BotGame* game = nullptr;
    std::vector<InputEvent> events;
    size_t next = 0;
    long frame = 1;   // the frame to run next
    Tracker tracker;

    void setEvents(std::vector<InputEvent> all) {
        events = std::move(all);
        next = 0;
        while (next < events.size() && events[next].frame < frame) ++next;
    }

    End stepOnce(std::string* traceLine = nullptr) {
        std::vector<InputEvent> now;
        while (next < events.size() && events[next].frame <= frame) now.push_back(events[next++]);
        const FrameNotes notes = game->step(frame, now, traceLine);
        const End end = tracker.update(frame, game->look(), notes);
        ++frame;
        return end;
    }

    Outcome outcome(End end) const {
        Outcome o;
        o.end = end;
        o.endFrame = frame - 1;
        o.maxX = tracker.maxX;
        o.bossHits = tracker.bossHits;
        o.score = tracker.best;
        o.frameAtBest = tracker.frameAtBest;
        o.wonFrame = tracker.wonFrame;
        o.gemApproachFrame = tracker.gemApproach;
        o.lastFootingFrame = tracker.lastFooting;
        o.gems = tracker.gems;
        o.wayLeft = tracker.bestWay;
        o.wayFrame = tracker.wayFrame;
        return o;
    }
};

bool writeOutcome(const std::string& path, const Outcome& o) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&o), sizeof o);
    return bool(out);
}

Outcome readOutcome(const std::string& path) {
    Outcome o;
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(&o), sizeof o)) o = Outcome();
    std::remove(path.c_str());
    return o;
}

// Runs `body` in a forked copy of this process; the copy never returns.
template <class Body>
pid_t forkCopy(Body body) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(0);
    }
    return pid;
}

void waitFor(pid_t pid) {
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
}

// A try is better when it gets further, then with fewer actions, then sooner.
bool better(const Outcome& a, size_t aActions, const Outcome& b, size_t bActions) {
    if (a.end == End::Won || b.end == End::Won) {
        if ((a.end == End::Won) != (b.end == End::Won)) return a.end == End::Won;
        return a.wonFrame < b.wonFrame;
    }
    if (a.score != b.score) return a.score > b.score;
    if (aActions != bActions) return aActions < bActions;
    return a.frameAtBest < b.frameAtBest;
}

Tracker trackerFor(const Plan& plan, const SearchConfig& c) {
    Tracker t;
    t.runStart = plan.runStart;
    t.levelFrames = c.levelFrames;
    t.stuckFrames = c.stuckFrames;
    t.bossHitBonus = c.bossHitBonus;
    t.bossDodgeFrames = c.bossDodgeFrames;
    t.bossNearRange = c.bossNearRange;
    t.gemBonus = c.allGems ? c.gemBonus : 0;
    t.guide = c.allGems ? c.gemGuide : nullptr;
    return t;
}

}  // namespace

PlanSearch::PlanSearch(BotGame& game, SearchConfig config, std::string workDir)
    : game_(game), config_(config), workDir_(std::move(workDir)) {}

bool PlanSearch::makePrelude(Plan* plan, std::string* error) {
    const std::string answer = workDir_ + "/prelude.txt";
    const pid_t pid = forkCopy([&] {
        // The tutorial pauses the level; each control key moves it on once
        // its caption has settled. Keys in the order it asks for them.
        const KeyCode keys[] = {KeyCode::Right, KeyCode::Space, KeyCode::LowerK};
        std::vector<InputEvent> sent, pending;
        long lastPress = -1000;
        int presses = 0;
        long start = 0;
        for (long f = 1; f < 3000 && !start; ++f) {
            const FrameView v = game_.look();
            std::vector<InputEvent> now;
            for (auto it = pending.begin(); it != pending.end();)
                if (it->frame == f) {
                    now.push_back(*it);
                    it = pending.erase(it);
                } else {
                    ++it;
                }
            if (v.tutorial && v.paused && f >= 20 && f - lastPress >= 40) {
                const KeyCode k = keys[presses++ % 3];
                now.push_back(keyEvent(f, true, k));
                pending.push_back(keyEvent(f + 4, false, k));
                lastPress = f;
            } else if (!v.tutorial && !v.paused && pending.empty() && now.empty()) {
                start = f;
                break;
            }
            sent.insert(sent.end(), now.begin(), now.end());
            game_.step(f, now);
        }
        std::ofstream out(answer);
        out << start << "\n";
        for (const InputEvent& e : sent) out << InputScript::formatLine(e) << "\n";
    });
    waitFor(pid);
    std::ifstream in(answer);
    long start = 0;
    if (!(in >> start) || start <= 0) {
        *error = "the level never became playable (the tutorial did not end)";
        return false;
    }
    plan->prelude.clear();
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::string reason;
        if (auto e = InputScript::parseLine(line, &reason)) plan->prelude.push_back(*e);
    }
    plan->runStart = start;
    std::remove(answer.c_str());
    return true;
}

Outcome PlanSearch::evaluate(const Plan& plan, bool final, std::vector<std::string>* traceLines) {
    ++runs_;
    const std::string answer = workDir_ + "/run.bin";
    const std::string lines = workDir_ + "/trace.jsonl";
    const pid_t pid = forkCopy([&] {
        Runner r;
        r.game = &game_;
        r.tracker = trackerFor(plan, config_);
        r.setEvents(plan.events());
        std::ofstream trace;
        if (traceLines) trace.open(lines);
        std::string line;
        End end = End::None;
        Outcome o;
        while (end == End::None) {
            end = r.stepOnce(traceLines ? &line : nullptr);
            if (traceLines) trace << line << "\n";
        }
        o = r.outcome(end);
        // A won level still has to show its result; the run must not die on the way.
        while (final && end == End::Won && !o.resultFrame && r.frame < o.wonFrame + 1200) {
            const long f = r.frame;
            r.stepOnce(traceLines ? &line : nullptr);
            if (traceLines) trace << line << "\n";
            const FrameView v = game_.look();
            if (v.hasHero && v.dying) break;
            if (v.resultShown) o.resultFrame = f;
        }
        o.endFrame = r.frame - 1;
        writeOutcome(answer, o);
    });
    waitFor(pid);
    const Outcome o = readOutcome(answer);
    if (traceLines) {
        traceLines->clear();
        std::ifstream in(lines);
        for (std::string line; std::getline(in, line);) traceLines->push_back(line);
        std::remove(lines.c_str());
    }
    return o;
}

std::vector<PlanSearch::Try> PlanSearch::tryFrom(const Plan& base, const Outcome& failed, bool wide, int window) {
    // Where it went wrong: a hurt or a death is decided in the frames before
    // it; a wall or an idle spell stops progress long before "stuck" is said.
    // A missed gem was missed anywhere on the way from where it came in reach.
    const bool stalled = failed.end == End::Stuck || failed.end == End::TimeUp;
    long pivot = stalled ? std::min(failed.endFrame, failed.frameAtBest + 1) : failed.endFrame;
    // A long fall (into a deep pit) began where the hero last had footing:
    // the jump that was missed is there, not in the frames before the end.
    if (failed.end == End::Died && failed.lastFootingFrame && failed.endFrame - failed.lastFootingFrame > 20)
        pivot = failed.lastFootingFrame + 1;
    // A run guided to a gem went wrong where its way stopped getting shorter,
    // whatever ended it later (getting nearer in the air, as a fall past the
    // gem does, is no place to jump from): from the nearest place it stood
    // on, a jump a little after it got there may be the one.
    // A fall soon after is tried from its edge, which the window reaches back from.
    const bool fellSoonAfter = pivot == failed.lastFootingFrame + 1 && pivot - failed.wayFrame <= window;
    if (config_.allGems && config_.gemGuide && failed.wayLeft >= 0 && failed.endFrame - failed.wayFrame > 40 &&
        !fellSoonAfter)
        pivot = std::min(failed.endFrame, failed.wayFrame + 30);
    const long reach = failed.end == End::MissedGem && failed.gemApproachFrame ? failed.gemApproachFrame - 20
                                                                              : pivot - window;
    const long from = std::max(base.nextFree(), std::min(reach, pivot - window));
    std::vector<Try> tries;
    auto add = [&](std::vector<Action> a) { tries.push_back({std::move(a), {}}); };
    using K = Action::Kind;
    const bool running = base.runsAtEnd();
    // Near the failure every frame is tried, further back every other one;
    // the way to a missed gem may hinge on any frame (a jump off a ledge's end).
    const long everyFrame = failed.end == End::MissedGem ? pivot - from : 30;
    for (long t = pivot; t >= from; t -= (pivot - t < everyFrame ? 1 : 2)) {
        const bool third = (pivot - t) % 3 == 0;
        if (!wide) {
            for (int hold : {19, 12, 6}) add({{K::Jump, t, hold}});
            if (!third) continue;
            add({{K::Fire, t, 0}});
            for (int w : {6, 20}) add({{K::TurnFire, t, w}});
            if (running) add({{K::Stop, t, 0}});
            for (int w : {10, 30}) if (!running) add({{K::Walk, t, w}});
            continue;
        }
        if (!third) continue;
        for (int hold : {3, 9, 15}) add({{K::Jump, t, hold}});
        if (running) {
            for (int w : {20, 45, 90, 150}) {
                add({{K::Wait, t, w}});
                add({{K::Wait, t, w}, {K::Jump, t + w + 1, 19}});
            }
        } else {
            for (int w : {60, 100}) {
                add({{K::Walk, t, w}});
                add({{K::Walk, t, w}, {K::Jump, t + w + 1, 19}});
            }
            add({{K::Run, t, 0}});
            add({{K::Run, t, 0}, {K::Jump, t + 10, 19}});
        }
        for (int w : {15, 35, 60, 100}) {
            add({{K::Back, t, w}});
            add({{K::Back, t, w}, {K::Jump, t + w + 1, 19}});
        }
        for (int w : {40, 70, 100}) add({{K::TurnFire, t, w}});
        // A gem may lie up to the left: on a lift or a ledge behind the hero.
        if (config_.allGems)
            for (int w : {25, 50, 80}) add({{K::BackJump, t, w}});
    }
    std::stable_sort(tries.begin(), tries.end(),
                     [](const Try& a, const Try& b) { return a.actions[0].start < b.actions[0].start; });
    if (tries.empty()) return tries;

    // One copy plays the base plan and, at each try's first frame, forks the try.
    const long stop = pivot + config_.probeFrames;
    const pid_t pid = forkCopy([&] {
        Runner r;
        r.game = &game_;
        r.tracker = trackerFor(base, config_);
        r.setEvents(base.events());
        int children = 0;
        size_t i = 0;
        End end = End::None;
        while (i < tries.size() && end == End::None) {
            const FrameView v = game_.look();
            for (; i < tries.size() && tries[i].actions[0].start == r.frame; ++i) {
                if (tries[i].actions[0].needsFooting() && !v.canJump) continue;
                if (children >= config_.jobs) {
                    int status = 0;
                    if (wait(&status) > 0) --children;
                }
                const std::string answer = workDir_ + "/try" + std::to_string(i) + ".bin";
                const std::vector<Action>& actions = tries[i].actions;
                const pid_t child = forkCopy([&] {
                    Plan p = base;
                    for (const Action& a : actions) p = p.with(a);
                    Runner mine = r;
                    mine.setEvents(p.events());
                    End e = End::None;
                    while (e == End::None && mine.frame <= stop) e = mine.stepOnce();
                    writeOutcome(answer, mine.outcome(e == End::None ? End::Capped : e));
                });
                if (child > 0) ++children;
            }
            if (i < tries.size()) end = r.stepOnce();
        }
        int status = 0;
        while (children > 0 && wait(&status) > 0) --children;
    });
    waitFor(pid);
    for (size_t i = 0; i < tries.size(); ++i) {
        tries[i].outcome = readOutcome(workDir_ + "/try" + std::to_string(i) + ".bin");
        if (tries[i].outcome.end != End::Skipped) ++runs_;
    }
    return tries;
}

std::optional<Plan> PlanSearch::search(const Plan& start, std::string* summary) {
    struct Node {
        Plan plan;
        Outcome outcome;
        bool complete = false;   // the outcome is of a run to its end, not of a try
        bool wideTried = false;
        int repeat = 0;          // earlier complete runs that ended as this one did
    };
    std::vector<Node> nodes;
    auto worse = [&nodes](size_t a, size_t b) {
        return better(nodes[b].outcome, nodes[b].plan.actions.size(), nodes[a].outcome, nodes[a].plan.actions.size());
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(worse)> open(worse);
    const auto began = std::chrono::steady_clock::now();
    auto log = [&](const std::string& line) {
        if (config_.verbose) std::fprintf(stderr, "levelbot: %s\n", line.c_str());
    };

    std::set<std::tuple<int, long, long, long>> ended;   // how complete runs ended: end, frame, score, x
    // How often a gem run ended in the same way: the same gems, the same way
    // left, about as far. Each such run is tried from further back; after a
    // few the search moves on to another, and comes back to them only when
    // every other branch has led nowhere.
    std::map<std::tuple<int, int, int, int>, int> endedNear;
    constexpr int kRepeats = 3;
    std::vector<size_t> setAside;
    nodes.push_back({start, evaluate(start), true, false});
    open.push(0);
    int expansions = 0;
    float best = nodes[0].outcome.score;
    while (!open.empty() || !setAside.empty()) {
        if (open.empty()) {
            for (size_t n : setAside) open.push(n);
            setAside.clear();
        }
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (expansions >= config_.maxExpansions || elapsed > config_.timeLimit) break;
        const size_t at = open.top();
        open.pop();
        if (!nodes[at].complete) {
            nodes[at].outcome = evaluate(nodes[at].plan);
            nodes[at].complete = true;
            // Plans that differ only in what made no difference end alike:
            // the first of them stands for all, and the search moves on.
            const Outcome& o = nodes[at].outcome;
            if (!ended.insert({int(o.end), o.endFrame, std::lround(o.score), std::lround(o.maxX)}).second) continue;
            if (config_.allGems && o.wayLeft >= 0) {
                int& seen = endedNear[{int(o.end), o.gems, o.wayLeft, int(o.maxX / 52)}];
                nodes[at].repeat = std::min(seen++, kRepeats);
                if (nodes[at].repeat >= kRepeats) {
                    setAside.push_back(at);
                    continue;
                }
            }
            open.push(at);
            continue;
        }
        const Node node = nodes[at];
        if (node.outcome.end == End::Won) {
            if (summary)
                *summary = "won at frame " + std::to_string(node.outcome.wonFrame) + " after " +
                           std::to_string(expansions) + " expansions and " + std::to_string(runs_) + " runs: " +
                           node.plan.describe();
            return node.plan;
        }
        ++expansions;
        const bool wide = node.wideTried;
        std::ostringstream s;
        s << "expand " << node.plan.describe() << " (" << endName(node.outcome.end) << " at frame "
          << node.outcome.endFrame << ", x " << node.outcome.maxX << ", boss hits " << node.outcome.bossHits;
        if (config_.allGems) s << ", gems " << node.outcome.gems << ", way left " << node.outcome.wayLeft;
        s << ")"
          << (wide ? " with pauses, steps back, walks and shots behind" : "");
        std::vector<Try> tries = tryFrom(node.plan, node.outcome, wide, config_.window * (1 + node.repeat));
        int kept = 0;
        for (Try& t : tries) {
            if (t.outcome.end == End::Skipped) continue;
            const bool won = t.outcome.end == End::Won;
            if (!won && t.outcome.score <= node.outcome.score + 20) continue;
            Plan p = node.plan;
            for (const Action& a : t.actions) p = p.with(a);
            nodes.push_back({p, t.outcome, false, false});
            open.push(nodes.size() - 1);
            ++kept;
            best = std::max(best, t.outcome.score);
        }
        s << ": " << tries.size() << " tries, " << kept << " got further; best score " << best;
        log(s.str());
        // Jumps first; the stops and shots when what the jumps gave leads nowhere.
        if (!wide) {
            nodes[at].wideTried = true;
            open.push(at);
        }
    }
    if (summary)
        *summary = "no winning run after " + std::to_string(expansions) + " expansions and " + std::to_string(runs_) +
                   " runs; the best score was " + std::to_string(best);
    return std::nullopt;
}

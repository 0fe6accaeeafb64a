// Per-frame updates of nodes, keyed timers, and work posted from other threads.
// Everything runs on the main thread inside Director::mainLoopStep.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// True once `elapsed` seconds have reached `target`. Summed frame steps carry
// rounding, so 30 steps of 1/60 s must count as 0.5 s.
inline bool timeReached(double elapsed, double target) {
    return elapsed >= target - 1e-6 * std::max(1.0, std::abs(target));
}

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // target->update(dt) every step, lower priority first, ties in order of scheduling.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    // Calls fn after `delay`, then every `interval` (0 = every step), `repeat` more
    // times (kRepeatForever for ever). The same key on the same target replaces
    // the timer. A timer fires at most once a step; fn gets the time since
    // its last call.
    void schedule(std::function<void(float)> fn, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(std::function<void(float)> fn, const void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // The update and every timer of target; a pause stays.
    void unscheduleAllForTarget(const void* target);
    // All of the above and the pause too: the target is going away and its
    // address may be reused.
    void removeTarget(const void* target);
    void unscheduleAll();

    // A paused target stays paused for what it schedules later, until resumed.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: fn runs on the main thread at the start of the next step.
    void performFunctionInMainThread(std::function<void()> fn);
    void runFunctionsPostedToMainThread();
    void clearFunctionsPostedToMainThread();

    // One step: updates, then timers. Work scheduled during the step starts next step.
    void update(float dt);

private:
    struct TargetState {
        bool paused = false;
        uint64_t updateId = 0;   // id of the live update entry, 0 for none
        int updatePriority = 0;
        size_t timerCount = 0;
    };
    // Kept by value and sorted by (priority, id), so the per-frame walk reads
    // one array and pause or removal finds an entry by binary search.
    struct UpdateEntry {
        Node* target;
        int priority;
        uint64_t id;
        bool paused;
        bool dead;
    };
    struct Timer {
        std::function<void(float)> fn;
        std::shared_ptr<TargetState> state;
        std::string key;
        double interval = 0, delay = 0, elapsed = 0, sinceCall = 0;
        unsigned repeat = 0, calls = 0;
        bool delayed = false;
        bool dead = false;
    };

    std::shared_ptr<TargetState> stateFor(const void* target, bool create, bool paused);
    const TargetState* findState(const void* target) const;
    void releaseStateIfUnused(const void* target);
    UpdateEntry* findUpdate(const TargetState& state);
    void insertUpdate(const UpdateEntry& entry);
    void killTimer(Timer& timer);
    void compact();
    bool stepTimer(const std::shared_ptr<Timer>& timer, float dt);

    std::unordered_map<const void*, std::shared_ptr<TargetState>> states_;
    std::vector<UpdateEntry> updates_;
    std::vector<UpdateEntry> pendingUpdates_;   // scheduled during a step
    std::vector<std::shared_ptr<Timer>> timers_;
    uint64_t nextUpdateId_ = 1;
    bool updating_ = false;
    bool needsCompaction_ = false;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace engine

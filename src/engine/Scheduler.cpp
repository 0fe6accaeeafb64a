/*
 * Runs the nodes' per-frame updates in priority order and then the timers, all from one call to
 * update(). Updates and timers of one target share a TargetState, found by address in states_,
 * which holds the pause flag and tells when the target has nothing left scheduled. During a step,
 * removed entries are only marked dead and new updates wait in pendingUpdates_, so the running
 * loops keep their positions; compact() sweeps afterwards. Functions posted under the mutex form a
 * separate queue, run by its own call; the rest takes no lock and must stay on one thread.
 */
#include "engine/Scheduler.h"

#include "engine/Node.h"

namespace engine {

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// The paused argument counts only when the state is created; a target already known keeps its own
// flag.
std::shared_ptr<Scheduler::TargetState> Scheduler::stateFor(const void* target, bool create, bool paused) {
    auto it = states_.find(target);
    if (it != states_.end()) return it->second;
    if (!create) return nullptr;
    auto state = std::make_shared<TargetState>();
    state->paused = paused;
    states_.emplace(target, state);
    return state;
}

const Scheduler::TargetState* Scheduler::findState(const void* target) const {
    auto it = states_.find(target);
    return it == states_.end() ? nullptr : it->second.get();
}

// A paused state stays even with nothing scheduled, or the pause would be forgotten before the
// next schedule call.
void Scheduler::releaseStateIfUnused(const void* target) {
    auto it = states_.find(target);
    if (it == states_.end()) return;
    const TargetState& s = *it->second;
    if (!s.paused && s.updateId == 0 && s.timerCount == 0) states_.erase(it);
}

// --- per-frame updates ---------------------------------------------------

namespace {
bool updateBefore(int p1, uint64_t id1, int p2, uint64_t id2) { return p1 < p2 || (p1 == p2 && id1 < id2); }
}  // namespace

// Binary search on (priority, id), which works because dead entries keep their place until
// compact(). With (0, 3), (0, 7), (5, 2), looking for (0, 7) lands on the second. An update
// scheduled during the running step is still in the pending list. The pointer holds only until
// either list changes.
Scheduler::UpdateEntry* Scheduler::findUpdate(const TargetState& state) {
    if (state.updateId == 0) return nullptr;
    auto it = std::lower_bound(updates_.begin(), updates_.end(), state, [](const UpdateEntry& e, const TargetState& s) {
        return updateBefore(e.priority, e.id, s.updatePriority, s.updateId);
    });
    if (it != updates_.end() && it->id == state.updateId) return &*it;
    for (auto& e : pendingUpdates_)
        if (e.id == state.updateId) return &e;
    return nullptr;
}

void Scheduler::insertUpdate(const UpdateEntry& entry) {
    // Ids grow, so an entry goes after every one of its priority.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry.priority,
                               [](int p, const UpdateEntry& e) { return p < e.priority; });
    updates_.insert(at, entry);
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    if (!target) return;
    auto state = stateFor(target, true, paused);
    if (state->updateId != 0) return;   // already scheduled
    state->updateId = nextUpdateId_++;
    state->updatePriority = priority;
    // Copies the state's flag, not the argument, since the target may have been paused earlier.
    UpdateEntry entry{target, priority, state->updateId, state->paused, false};
    if (updating_)
        pendingUpdates_.push_back(entry);
    else
        insertUpdate(entry);
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = states_.find(target);
    if (it == states_.end() || it->second->updateId == 0) return;
    // Must come before updateId is cleared, because findUpdate searches by that id.
    if (UpdateEntry* e = findUpdate(*it->second)) e->dead = true;   // swept after the step
    it->second->updateId = 0;
    needsCompaction_ = true;
    releaseStateIfUnused(target);
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    const TargetState* s = findState(target);
    return s && s->updateId != 0;
}

// --- timers --------------------------------------------------------------

void Scheduler::killTimer(Timer& timer) {
    // Without this check a second kill would lower timerCount twice for one timer.
    if (timer.dead) return;
    timer.dead = true;
    --timer.state->timerCount;
    needsCompaction_ = true;
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!fn || !target) return;
    auto state = stateFor(target, true, paused);
    for (auto& t : timers_) {
        if (!t->dead && t->state == state && t->key == key) {
            // Same key again: new timing, same place in the order.
            t->fn = std::move(fn);
            // A negative interval becomes 0, which means a call on every step.
            t->interval = interval > 0 ? interval : 0;
            t->repeat = repeat;
            t->delay = delay > 0 ? delay : 0;
            t->delayed = t->delay > 0;
            t->elapsed = t->sinceCall = 0;
            t->calls = 0;
            return;
        }
    }
    auto t = std::make_shared<Timer>();
    t->fn = std::move(fn);
    t->state = state;
    t->key = key;
    t->interval = interval > 0 ? interval : 0;
    t->repeat = repeat;
    t->delay = delay > 0 ? delay : 0;
    t->delayed = t->delay > 0;
    ++state->timerCount;
    timers_.push_back(std::move(t));
}

void Scheduler::schedule(std::function<void(float)> fn, const void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(std::move(fn), target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = states_.find(target);
    if (it == states_.end()) return;
    for (auto& t : timers_)
        if (!t->dead && t->state == it->second && t->key == key) killTimer(*t);
    releaseStateIfUnused(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    const TargetState* s = findState(target);
    if (!s || s->timerCount == 0) return false;
    for (auto& t : timers_)
        if (!t->dead && t->state.get() == s && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = states_.find(target);
    if (it == states_.end()) return;
    std::shared_ptr<TargetState> state = it->second;
    if (state->updateId != 0) {
        if (UpdateEntry* e = findUpdate(*state)) e->dead = true;
        state->updateId = 0;
        needsCompaction_ = true;
    }
    if (state->timerCount > 0)
        for (auto& t : timers_)
            if (!t->dead && t->state == state) killTimer(*t);
    releaseStateIfUnused(target);
}

// Also drops the pause flag, which unscheduleAllForTarget keeps; otherwise a later object at the
// same address would start out paused.
void Scheduler::removeTarget(const void* target) {
    unscheduleAllForTarget(target);
    states_.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& e : updates_) e.dead = true;
    for (auto& t : timers_) killTimer(*t);
    states_.clear();
    pendingUpdates_.clear();
    needsCompaction_ = true;
    // Inside a step, compacting would shift the entries under the loops in update(), so it is left
    // to the end of that step.
    if (!updating_) compact();
}

// --- pause ---------------------------------------------------------------

void Scheduler::pauseTarget(const void* target) {
    if (!target) return;
    // Creates a state even for a target with nothing scheduled, so what it schedules later starts
    // paused.
    auto state = stateFor(target, true, true);
    state->paused = true;
    if (UpdateEntry* e = findUpdate(*state)) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = states_.find(target);
    if (it == states_.end()) return;
    it->second->paused = false;
    // Only the update entry holds a copy of the flag; timers read it from the shared state.
    if (UpdateEntry* e = findUpdate(*it->second)) e->paused = false;
    releaseStateIfUnused(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    const TargetState* s = findState(target);
    return s && s->paused;
}

// --- main-thread queue ---------------------------------------------------

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Scheduler::runFunctionsPostedToMainThread() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // Swapping the queue out lets the functions run without the lock, so one of them can post
        // another without deadlock. That one waits for the next call.
        work.swap(posted_);
    }
    for (auto& fn : work) fn();
}

void Scheduler::clearFunctionsPostedToMainThread() {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.clear();
}

// --- the step ------------------------------------------------------------

bool Scheduler::stepTimer(const std::shared_ptr<Timer>& timer, float dt) {
    Timer& t = *timer;
    // elapsed carries the remainder between calls, while sinceCall is the real time handed to the
    // callback. With interval 0.5 and steps of 0.3, the second step fires with 0.6 and leaves 0.1
    // in elapsed. A timer fires at most once per step, however long dt is.
    t.elapsed += double(dt);
    t.sinceCall += double(dt);
    // The end of the delay is itself the first call; the interval counts from there.
    if (t.delayed) {
        if (!timeReached(t.elapsed, t.delay)) return true;
        t.delayed = false;
        t.elapsed -= t.delay;
    } else if (t.interval > 0) {
        if (!timeReached(t.elapsed, t.interval)) return true;
        t.elapsed -= t.interval;
    } else {
        t.elapsed = 0;
    }
    if (t.elapsed < 0) t.elapsed = 0;   // fired a hair early: do not carry the debt
    float since = float(t.sinceCall);
    t.sinceCall = 0;
    // calls holds the calls already made, so repeat 2 gives three calls in all.
    bool last = t.repeat != kRepeatForever && t.calls >= t.repeat;
    ++t.calls;
    // Killed before the callback runs, so that scheduling the same key from inside it makes a
    // fresh timer instead of reviving this one.
    if (last) killTimer(t);
    t.fn(since);   // may unschedule or reschedule anything, this timer included
    return !t.dead;
}

void Scheduler::update(float dt) {
    updating_ = true;
    const size_t timerCount = timers_.size();   // timers added during the step start on the next

    for (size_t i = 0; i < updates_.size(); ++i) {
        const UpdateEntry& e = updates_[i];   // the array does not change during the step
        // Flags are read at each entry's turn, so a node unscheduled or paused by an earlier one
        // is skipped in this same step.
        if (e.dead || e.paused) continue;
        RefPtr<Node> keep(e.target);   // a node may drop its last owner in its own update
        keep->update(dt);
    }

    for (size_t i = 0; i < timerCount; ++i) {
        // Indexing and a copied pointer are needed because a callback may add timers and make the
        // vector reallocate.
        std::shared_ptr<Timer> t = timers_[i];   // keeps the callback alive while it runs
        if (t->dead || t->state->paused) continue;
        stepTimer(t, dt);
    }

    updating_ = false;
    // Pending entries go in with rising ids, which keeps updates_ sorted for findUpdate.
    for (auto& e : pendingUpdates_)
        if (!e.dead) insertUpdate(e);
    pendingUpdates_.clear();
    if (needsCompaction_) compact();
}

void Scheduler::compact() {
    needsCompaction_ = false;
    // remove_if keeps the order of the survivors, on which the binary search and the timers'
    // calling order depend.
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](const UpdateEntry& e) { return e.dead; }),
                   updates_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }),
                  timers_.end());
}

}  // namespace engine

/*
 * Builds actions out of other actions: in order, side by side, a set number of times, or without
 * end. The finite groups share one path: step() adds the frame time to elapsed_, update() turns a
 * 0 to 1 progress into seconds, and both hand a time to updateTime(), which updates and stops the
 * parts. A part may stop the whole group from inside a call, so target_ is tested after such
 * calls. RepeatForever has no end and steps its inner action directly.
 */
#include "engine/ActionGroup.h"

#include <algorithm>

#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {

FiniteTimeActions withoutNulls(const FiniteTimeActions& in) {
    FiniteTimeActions out;
    for (auto& a : in)
        if (a) out.push_back(a);
    return out;
}

float progress(double time, double begin, double duration) {
    // A zero-length part counts as complete, which also avoids dividing by zero.
    if (duration <= 0) return 1.0f;
    return float(std::clamp((time - begin) / duration, 0.0, 1.0));
}

// The time a composite should be at after a step: its duration once the end is reached.
double stepTime(double elapsed, double duration) { return timeReached(elapsed, duration) ? duration : elapsed; }

}  // namespace

// --- Sequence --------------------------------------------------------------

RefPtr<Sequence> Sequence::create(const FiniteTimeActions& actions) {
    FiniteTimeActions list = withoutNulls(actions);
    if (list.empty()) {
        logMessage(LogLevel::Warning, "Sequence: no actions");
        return nullptr;
    }
    RefPtr<Sequence> s = makeRef<Sequence>();
    // Each part starts where the ones before it end: durations 0.5, 0 and 1 give starts 0, 0.5 and
    // 0.5 and a total of 1.5.
    double t = 0;
    for (auto& a : list) {
        s->starts_.push_back(t);
        t += double(a->getDuration());
    }
    s->initWithDuration(float(t));
    s->actions_ = std::move(list);
    return s;
}

RefPtr<Action> Sequence::cloneAction() const {
    FiniteTimeActions copies;
    for (auto& a : actions_) copies.push_back(a->clone());
    return Sequence::create(copies);
}

RefPtr<Action> Sequence::reverseAction() const {
    FiniteTimeActions reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        RefPtr<FiniteTimeAction> r = (*it)->reverse();
        if (!r) return nullptr;   // one part cannot run backwards
        reversed.push_back(r);
    }
    return Sequence::create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No part is started here; updateTime() starts each one when its time comes, so it begins from
    // the state the earlier parts left.
    finished_ = started_ = 0;
}

void Sequence::step(float dt) {
    elapsed_ += double(dt);
    updateTime(stepTime(elapsed_, duration_));
}

// Lets another action drive this one: progress 0.5 of a 3 second sequence is time 1.5.
void Sequence::update(float t) { updateTime(double(t) * double(duration_)); }

void Sequence::updateTime(double time) {
    // Finishes every action whose end the time has reached, in order, then
    // sets the one in progress. A callback may stop us (the node was removed):
    // target_ is then null and nothing more happens.
    for (size_t i = finished_; i < actions_.size(); ++i) {
        FiniteTimeAction* a = actions_[i].get();
        if (i >= started_) {
            if (!timeReached(time, starts_[i])) return;
            // Counted as started before the call, so a stop() from inside it finds this part in
            // progress and stops it.
            started_ = i + 1;
            a->startWithTarget(target_);
            if (!target_) return;
        }
        // One step can finish several parts. With starts 0, 0.5, 0.5 and durations 0.5, 0, 1, time
        // 0.75 completes the first two and puts the third at 0.25.
        double end = starts_[i] + double(a->getDuration());
        if (!timeReached(time, end)) {
            a->update(progress(time, starts_[i], a->getDuration()));
            return;
        }
        finished_ = i + 1;
        a->update(1.0f);
        if (!target_) return;
        a->stop();
    }
}

void Sequence::stop() {
    // At most one part is started but unfinished. Moving both counters to the end makes later
    // updateTime() calls do nothing until a new start.
    if (finished_ < started_ && finished_ < actions_.size()) actions_[finished_]->stop();
    finished_ = started_ = actions_.size();
    ActionInterval::stop();
}

// --- Spawn -----------------------------------------------------------------

RefPtr<Spawn> Spawn::create(const FiniteTimeActions& actions) {
    FiniteTimeActions list = withoutNulls(actions);
    if (list.empty()) {
        logMessage(LogLevel::Warning, "Spawn: no actions");
        return nullptr;
    }
    RefPtr<Spawn> s = makeRef<Spawn>();
    float longest = 0;
    for (auto& a : list) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    s->actions_ = std::move(list);
    return s;
}

RefPtr<Action> Spawn::cloneAction() const {
    FiniteTimeActions copies;
    for (auto& a : actions_) copies.push_back(a->clone());
    return Spawn::create(copies);
}

RefPtr<Action> Spawn::reverseAction() const {
    // Each part runs backwards, the shorter ones delayed so that all end together.
    FiniteTimeActions reversed;
    for (auto& a : actions_) {
        RefPtr<FiniteTimeAction> r = a->reverse();
        if (!r) return nullptr;
        // In a 3 second group, a 1 second part waits 2 seconds and then runs backwards.
        float pad = duration_ - a->getDuration();
        if (pad > 0) r = Sequence::create(DelayTime::create(pad), r);
        reversed.push_back(r);
    }
    return Spawn::create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The flags are set up before any part starts, because a stop() made during a part's start
    // reads them.
    done_.assign(actions_.size(), false);
    for (auto& a : actions_) {
        a->startWithTarget(target);
        if (!target_) return;
    }
}

void Spawn::step(float dt) {
    elapsed_ += double(dt);
    updateTime(stepTime(elapsed_, duration_));
}

void Spawn::update(float t) { updateTime(double(t) * double(duration_)); }

void Spawn::updateTime(double time) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // A finished part keeps its final state, even if an easing later moves the time back.
        if (done_[i]) continue;
        FiniteTimeAction* a = actions_[i].get();
        if (timeReached(time, a->getDuration())) {
            done_[i] = true;
            a->update(1.0f);
            if (!target_) return;
            a->stop();
        } else {
            a->update(progress(time, 0, a->getDuration()));
            if (!target_) return;
        }
    }
}

void Spawn::stop() {
    // done_ is empty until the first start, so stopping a group that never ran touches no part.
    for (size_t i = 0; i < actions_.size() && i < done_.size(); ++i)
        if (!done_[i]) {
            done_[i] = true;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

// --- Repeat ----------------------------------------------------------------

RefPtr<Repeat> Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logMessage(LogLevel::Warning, "Repeat: no action");
        return nullptr;
    }
    RefPtr<Repeat> r = makeRef<Repeat>();
    // Zero times gives a zero duration, and startWithTarget() then leaves the inner action
    // unstarted.
    r->initWithDuration(action->getDuration() * float(times));
    r->inner_ = action;
    r->times_ = times;
    return r;
}

RefPtr<Action> Repeat::cloneAction() const { return Repeat::create(inner_->clone().get(), times_); }

RefPtr<Action> Repeat::reverseAction() const {
    RefPtr<FiniteTimeAction> r = inner_->reverse();
    return r ? Repeat::create(r.get(), times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    loops_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::step(float dt) {
    elapsed_ += double(dt);
    updateTime(stepTime(elapsed_, duration_));
}

void Repeat::update(float t) { updateTime(double(t) * double(duration_)); }

void Repeat::updateTime(double time) {
    const double d = inner_->getDuration();
    // A long step may complete several runs: with runs of 0.5 and 3 times, time 1.2 finishes two
    // and leaves the third at 0.4. A zero-length action does all its runs in one pass, bounded by
    // times_.
    while (loops_ < times_ && timeReached(time, d * double(loops_ + 1))) {
        inner_->update(1.0f);
        if (!target_) return;
        inner_->stop();
        // Raised only after the inner stop(), so a stop() made during the last update still sees
        // this run as open and ends it.
        ++loops_;
        if (loops_ < times_) {
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
    }
    if (loops_ < times_ && d > 0) inner_->update(progress(time, d * double(loops_), d));
}

void Repeat::stop() {
    if (loops_ < times_) inner_->stop();
    loops_ = times_;
    ActionInterval::stop();
}

// --- RepeatForever -----------------------------------------------------------

RefPtr<RepeatForever> RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logMessage(LogLevel::Warning, "RepeatForever: no action");
        return nullptr;
    }
    RefPtr<RepeatForever> r = makeRef<RepeatForever>();
    r->inner_ = action;
    return r;
}

RefPtr<Action> RepeatForever::cloneAction() const {
    return RepeatForever::create(refStaticCast<ActionInterval>(inner_->clone()).get());
}

RefPtr<Action> RepeatForever::reverseAction() const {
    // Reversing can fail, or give an action that is not an interval; the cast yields null for
    // both.
    RefPtr<FiniteTimeAction> r = inner_->reverse();
    auto* interval = dynamic_cast<ActionInterval*>(r.get());
    return interval ? RepeatForever::create(interval) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // Carry the time past the end into the next run, so runs do not drift.
    double over = inner_->getElapsed() - double(inner_->getDuration());
    // Runs of 0.5 stepped by 0.2 end at 0.6, so the next starts 0.1 in. There is at most one
    // restart per step.
    inner_->stop();
    inner_->startWithTarget(target_);
    if (target_ && over > 0 && inner_->getDuration() > 0) inner_->step(float(over));
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine

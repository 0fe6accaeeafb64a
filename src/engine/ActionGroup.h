// Actions made of actions: one after another, all at once, repeated.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/Action.h"

namespace engine {

using FiniteTimeActions = std::vector<RefPtr<FiniteTimeAction>>;

// Runs its actions one after another. Instant actions fire when the time
// reaches them, so Sequence(DelayTime 0.5, CallFunc) calls on the 30th 60-Hz step.
// Time only moves forward through the parts: an easing that turns back (a
// bounce) moves within the current part but never re-runs a finished one.
class Sequence : public ActionInterval {
public:
    // Null entries are skipped; nullptr for an empty list.
    static RefPtr<Sequence> create(const FiniteTimeActions& actions);
    template <class... A>
    static RefPtr<Sequence> create(const A&... actions) {
        return create(FiniteTimeActions{RefPtr<FiniteTimeAction>(actions)...});
    }
    RefPtr<Sequence> clone() const { return refStaticCast<Sequence>(cloneAction()); }
    RefPtr<Sequence> reverse() const { return refStaticCast<Sequence>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;
    const FiniteTimeActions& getActions() const { return actions_; }

protected:
    void updateTime(double time);
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    FiniteTimeActions actions_;
    std::vector<double> starts_;   // start time of each action
    size_t finished_ = 0;          // actions before this index are done
    size_t started_ = 0;           // actions before this index have been started
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(const FiniteTimeActions& actions);
    template <class... A>
    static RefPtr<Spawn> create(const A&... actions) {
        return create(FiniteTimeActions{RefPtr<FiniteTimeAction>(actions)...});
    }
    RefPtr<Spawn> clone() const { return refStaticCast<Spawn>(cloneAction()); }
    RefPtr<Spawn> reverse() const { return refStaticCast<Spawn>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;

protected:
    void updateTime(double time);
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    FiniteTimeActions actions_;
    std::vector<bool> done_;
};

// Runs an action `times` times.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned times);
    RefPtr<Repeat> clone() const { return refStaticCast<Repeat>(cloneAction()); }
    RefPtr<Repeat> reverse() const { return refStaticCast<Repeat>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;

protected:
    void updateTime(double time);
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1, loops_ = 0;
};

// Runs an action again and again until stopped; time left over at the end of
// one run goes into the next.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(ActionInterval* action);
    RefPtr<RepeatForever> clone() const { return refStaticCast<RepeatForever>(cloneAction()); }
    RefPtr<RepeatForever> reverse() const { return refStaticCast<RepeatForever>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine

// Timed changes of a node. An action is started on one target, stepped once a
// frame by the action manager, and stopped when done or removed.
//
// clone() and reverse() are typed in each class; reverse() is nullptr for an
// action that has no reverse (MoveTo, ScaleTo, FadeTo).
#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

template <class T, class U>
RefPtr<T> refStaticCast(const RefPtr<U>& p) {
    return RefPtr<T>(static_cast<T*>(p.get()));
}

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Sets the state for progress t in [0, 1].
    virtual void update(float t) { (void)t; }
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    RefPtr<Action> clone() const { return cloneAction(); }
    RefPtr<Action> reverse() const { return reverseAction(); }

protected:
    virtual RefPtr<Action> cloneAction() const = 0;
    virtual RefPtr<Action> reverseAction() const { return nullptr; }

    // Not retained: the action manager keeps the target alive while it steps.
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known duration; what sequences, spawns and repeats combine.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    RefPtr<FiniteTimeAction> clone() const { return refStaticCast<FiniteTimeAction>(cloneAction()); }
    RefPtr<FiniteTimeAction> reverse() const { return refStaticCast<FiniteTimeAction>(reverseAction()); }

protected:
    float duration_ = 0.0f;
};

// Runs over its duration: step() adds the time and calls update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    void initWithDuration(float duration) { duration_ = duration > 0.0f ? duration : 0.0f; }

    double elapsed_ = 0.0;
};

// Happens at once, on the first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace engine

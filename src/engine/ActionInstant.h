// Actions that happen at once.
#pragma once

#include <functional>

#include "engine/Action.h"

namespace engine {

// Calls a function that takes no arguments. Whatever it needs has to be captured, and those
// captures must stay valid for as long as the action or a clone may run.
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    RefPtr<CallFunc> clone() const { return refStaticCast<CallFunc>(cloneAction()); }
    // A callback has no backward form, so its reverse is the same call. This lets a sequence that
    // contains callbacks be reversed.
    RefPtr<CallFunc> reverse() const { return clone(); }
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override { return cloneAction(); }
    std::function<void()> fn_;
};

// Calls fn with the target.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    RefPtr<CallFuncN> clone() const { return refStaticCast<CallFuncN>(cloneAction()); }
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    // Returns a copy here as well, so Sequence::reverseAction() does not give up on this part.
    RefPtr<Action> reverseAction() const override { return cloneAction(); }
    std::function<void(Node*)> fn_;
};

// Makes the target visible. The earlier visibility is not stored, so reversing gives a Hide even
// if the node was visible before.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    RefPtr<Show> clone() const { return refStaticCast<Show>(cloneAction()); }
    // Typed as the common base because the result is a Hide, which is not a Show.
    RefPtr<FiniteTimeAction> reverse() const { return refStaticCast<FiniteTimeAction>(reverseAction()); }
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
};

// Makes the target invisible, with Show as its reverse.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    RefPtr<Hide> clone() const { return refStaticCast<Hide>(cloneAction()); }
    RefPtr<FiniteTimeAction> reverse() const { return refStaticCast<FiniteTimeAction>(reverseAction()); }
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
};

// Removes the target from its parent, with cleanup unless told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    RefPtr<RemoveSelf> clone() const { return refStaticCast<RemoveSelf>(cloneAction()); }
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    // Handed on by cloneAction(), so a clone removes in the same way.
    bool cleanup_ = true;
};

}  // namespace engine

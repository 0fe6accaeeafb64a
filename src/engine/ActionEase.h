// Easing: runs an inner action with its progress reshaped.
#pragma once

#include "engine/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    bool initWithAction(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
};

// Arrives, then bounces three times, smaller each time, before settling.
class EaseBounceOut : public ActionEase {
public:
    static RefPtr<EaseBounceOut> create(ActionInterval* action);
    static float ease(float t);
    RefPtr<EaseBounceOut> clone() const { return refStaticCast<EaseBounceOut>(cloneAction()); }
    RefPtr<ActionEase> reverse() const { return refStaticCast<ActionEase>(reverseAction()); }
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
};

// The bounce at the start: the reverse of EaseBounceOut.
class EaseBounceIn : public ActionEase {
public:
    static RefPtr<EaseBounceIn> create(ActionInterval* action);
    static float ease(float t);
    RefPtr<EaseBounceIn> clone() const { return refStaticCast<EaseBounceIn>(cloneAction()); }
    RefPtr<ActionEase> reverse() const { return refStaticCast<ActionEase>(reverseAction()); }
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
};

}  // namespace engine

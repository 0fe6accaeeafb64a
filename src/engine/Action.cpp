#include "engine/Action.h"

#include "engine/Scheduler.h"

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(float dt) {
    elapsed_ += double(dt);
    // Time is summed in double and the end is compared with a tolerance, so an
    // action of n frames ends exactly on its n-th step and lands on t = 1.
    float t = timeReached(elapsed_, duration_) ? 1.0f : float(elapsed_ / double(duration_));
    update(t);
}

bool ActionInterval::isDone() const { return timeReached(elapsed_, duration_); }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    done_ = true;
    update(1.0f);
}

}  // namespace engine

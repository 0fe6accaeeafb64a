/*
 * Reshapes the progress of an inner action: the wrapper keeps the time, and its update() passes
 * the eased t to the inner update(). The inner action is started and stopped with the wrapper but
 * never stepped by it.
 */
#include "engine/ActionEase.h"

#include "engine/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        logMessage(LogLevel::Warning, "ActionEase: no action");
        return false;
    }
    inner_ = action;
    // Taking over the inner duration makes both end together.
    initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

float EaseBounceOut::ease(float t) {
    if (t >= 1.0f) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    // Four parabolas of falling height: the arrival, then three bounces.
    constexpr float k = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        // Shifting t centres the parabola on its low point: t = 0.5 becomes about -0.045, giving
        // 0.0156 + 0.75 = 0.7656.
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

RefPtr<EaseBounceOut> EaseBounceOut::create(ActionInterval* action) {
    RefPtr<EaseBounceOut> e = makeRef<EaseBounceOut>();
    return e->initWithAction(action) ? e : nullptr;
}
RefPtr<Action> EaseBounceOut::cloneAction() const {
    // Cloning the inner action gives the copy its own target and elapsed time.
    return EaseBounceOut::create(refStaticCast<ActionInterval>(inner_->clone()).get());
}
RefPtr<Action> EaseBounceOut::reverseAction() const {
    // An inner action without a reverse makes the whole ease irreversible, hence nullptr.
    auto r = refStaticCast<ActionInterval>(inner_->reverse());
    return r ? EaseBounceIn::create(r.get()) : nullptr;
}
void EaseBounceOut::update(float t) { inner_->update(ease(t)); }

// Mirrors the curve in time and value: ease(0.5) is 1 - 0.7656 = 0.2344.
float EaseBounceIn::ease(float t) { return 1.0f - EaseBounceOut::ease(1.0f - t); }

RefPtr<EaseBounceIn> EaseBounceIn::create(ActionInterval* action) {
    RefPtr<EaseBounceIn> e = makeRef<EaseBounceIn>();
    return e->initWithAction(action) ? e : nullptr;
}
RefPtr<Action> EaseBounceIn::cloneAction() const {
    return EaseBounceIn::create(refStaticCast<ActionInterval>(inner_->clone()).get());
}
RefPtr<Action> EaseBounceIn::reverseAction() const {
    auto r = refStaticCast<ActionInterval>(inner_->reverse());
    // Swapping the curve as well as the inner action makes the motion retrace itself.
    return r ? EaseBounceOut::create(r.get()) : nullptr;
}
void EaseBounceIn::update(float t) { inner_->update(ease(t)); }

}  // namespace engine

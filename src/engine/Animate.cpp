/*
 * Shows the frames of an Animation on a sprite as time passes. step() works from elapsed seconds
 * and update() from a 0 to 1 progress; both turn that into a count of frame delays for showUnit(),
 * which picks the frame. startWithTarget() remembers the sprite's own frame so that stop() can put
 * it back.
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

namespace engine {

RefPtr<Animate> Animate::create(Animation* animation) {
    if (!animation || animation->getFrames().empty()) {
        logMessage(LogLevel::Warning, "Animate: an animation with no frames");
        return nullptr;
    }
    RefPtr<Animate> a = makeRef<Animate>();
    a->animation_ = animation;
    // A loop count of zero plays once.
    a->initWithDuration(animation->getDuration() * float(std::max(1u, animation->getLoops())));
    return a;
}

RefPtr<Action> Animate::cloneAction() const { return Animate::create(animation_->clone().get()); }

RefPtr<Action> Animate::reverseAction() const {
    std::vector<RefPtr<SpriteFrame>> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    RefPtr<Animation> back = Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    back->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return Animate::create(back.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* sprite = dynamic_cast<Sprite*>(target);
    // Must be read before update(0) shows the first frame.
    original_ = sprite ? sprite->getSpriteFrame() : nullptr;
    shown_ = -1;
    update(0.0f);
}

void Animate::step(float dt) {
    elapsed_ += double(dt);
    // A zero delay makes the duration zero too, so this branch also keeps such an animation away
    // from the division below.
    if (timeReached(elapsed_, duration_))
        update(1.0f);
    else
        showUnit(elapsed_ / double(animation_->getDelayPerUnit()));
}

void Animate::update(float t) {
    if (t >= 1.0f) {
        // The full count would wrap round to frame 0, so the end is passed as a negative value.
        showUnit(-1);
        return;
    }
    const double units = double(animation_->getFrames().size()) * std::max(1u, animation_->getLoops());
    showUnit(double(t) * units);
}

void Animate::showUnit(double units) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    const int n = int(frames.size());
    int index = n - 1;   // the end shows the last frame
    if (units >= 0) {
        // Frame i is on screen from i to i + 1 delays; a boundary that falls on
        // a step (within rounding) already shows the new frame.
        double whole = std::floor(units + 1e-6);
        // With 4 frames, 5.5 units is whole 5, which is frame 1 of the second loop.
        index = int(std::fmod(whole, double(n)));
    }
    index = std::clamp(index, 0, n - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite->setSpriteFrame(frames[size_t(index)].get());
}

void Animate::stop() {
    // Comes before the base stop(), since restoring the frame still needs target_.
    if (animation_->getRestoreOriginalFrame() && original_)
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(original_.get());
    original_.reset();
    ActionInterval::stop();
}

}  // namespace engine

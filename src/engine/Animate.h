// Plays an Animation on a Sprite: frame i is shown from i × delay to (i + 1) × delay.
#pragma once

#include "engine/Action.h"
#include "engine/Animation.h"

namespace engine {

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    RefPtr<Animate> clone() const { return refStaticCast<Animate>(cloneAction()); }
    RefPtr<Animate> reverse() const { return refStaticCast<Animate>(reverseAction()); }
    Animation* getAnimation() const { return animation_.get(); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    void stop() override;

protected:
    void showUnit(double units);   // negative: the last frame
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;
};

}  // namespace engine

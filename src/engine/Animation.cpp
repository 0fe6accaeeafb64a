/*
 * Builds animations from frame lists and copies them, sharing the frames themselves.
 */
#include "engine/Animation.h"

namespace engine {

RefPtr<Animation> Animation::create(const std::vector<RefPtr<SpriteFrame>>& frames, float delayPerUnit,
                                    unsigned loops) {
    RefPtr<Animation> a = makeRef<Animation>();
    // Null frames are skipped here, so the animation can be shorter than the list.
    for (auto& f : frames) a->addSpriteFrame(f.get());
    a->setDelayPerUnit(delayPerUnit);
    a->loops_ = loops;
    return a;
}

RefPtr<Animation> Animation::clone() const {
    RefPtr<Animation> a = create(frames_, delay_, loops_);
    a->restore_ = restore_;
    return a;
}

}  // namespace engine

// A list of sprite frames shown one after another, each for delayPerUnit seconds.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class Animation : public Ref {
public:
    static RefPtr<Animation> create(const std::vector<RefPtr<SpriteFrame>>& frames, float delayPerUnit,
                                    unsigned loops = 1);
    RefPtr<Animation> clone() const;

    void addSpriteFrame(SpriteFrame* frame) { if (frame) frames_.emplace_back(frame); }
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    void setDelayPerUnit(float d) { delay_ = d > 0.0f ? d : 0.0f; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    // One run through the frames.
    float getDuration() const { return delay_ * float(frames_.size()); }
    // Put the sprite's frame from before the animation back when it ends.
    void setRestoreOriginalFrame(bool on) { restore_ = on; }
    bool getRestoreOriginalFrame() const { return restore_; }

private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0.0f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

}  // namespace engine

// The keyframe animation of a layout, run on the layout's root node like any
// action: node->runAction(timeline), then gotoFrameAndPlay(0, loop) (either
// order works). Frames run at 60 a second; values between keys are
// interpolated linearly, visibility holds until the next key. Played once it
// stops on its last frame; looped, frame `duration` is frame 0 again. It stays
// on its node after the end (isDone() is false), so it can be played again.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/layout/TimelineData.h"

namespace engine {

class ActionTimeline : public Action {
public:
    static constexpr float kFramesPerSecond = 60.0f;

    static RefPtr<ActionTimeline> create(TimelineData data);

    // Plays from startFrame to the end; without `loop` the file's loop flag decides.
    void gotoFrameAndPlay(int startFrame);
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Shows a frame and stays there.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume() { if (positioned_) playing_ = true; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }

    float getCurrentFrame() const { return frame_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    int getDuration() const { return data_->duration; }
    const TimelineData& getData() const { return *data_; }
    void setTimeSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    float getTimeSpeed() const { return speed_; }
    // Called each time a pass reaches its last frame.
    void setLastFrameCallFunc(std::function<void()> fn) { lastFrame_ = std::move(fn); }

    // Value of a track at a (fractional) frame.
    static Vec2f valueAt(const TimelineTrack& track, float frame);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

protected:
    RefPtr<Action> cloneAction() const override;

private:
    void resolveTargets();
    void apply(float frame);

    std::shared_ptr<const TimelineData> data_;
    std::vector<RefPtr<Node>> targets_;   // one per track, null when the layout has no such node
    float frame_ = 0;
    int start_ = 0, end_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    bool positioned_ = false;
    float speed_ = 1.0f;
    std::function<void()> lastFrame_;
};

}  // namespace engine

// Plays the movements of one armature: keyframe sampling, blending from the
// previous pose, looping, speed scale and movement events. Time is counted
// in frames of 1/60 s; the armature advances it from its update.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/armature/ArmatureData.h"

namespace engine {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation : public Ref {
public:
    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;

    static RefPtr<ArmatureAnimation> create(Armature* armature);

    // durationTo: frames of blending from the current pose; -1 takes the
    // movement's "blend" value. loop: -1 the movement's flag, 0 once, 1 looped.
    // Shows the movement's first frame at once. Unknown name: false, nothing changes.
    bool play(const std::string& movementName, int durationTo = -1, int loop = -1);
    // Shows one frame of the movement and holds it (paused).
    bool gotoAndPause(const std::string& movementName, float frame);
    void pause();
    void resume();
    // Ends the movement where it stands; the pose and the movement id stay.
    void stop();

    // Frames advanced per 1/60 s; negative values count as 0, non-finite ones are ignored.
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // The last movement played ("" before any), also after it completed or stopped.
    const std::string& getCurrentMovementID() const;
    float getCurrentFrame() const { return float(time_); }
    bool hasMovement(const std::string& movementName) const;

    // START comes with the first advance after play(); COMPLETE when a movement
    // played once reaches its end; LOOP_COMPLETE each time a looped one wraps.
    // The callback may play, stop or remove the armature.
    void setMovementEventCallFunc(MovementEventCallback callback) { callback_ = std::move(callback); }

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }

    // Engine use: the armature calls these.
    void advance(double frames);
    void detach() { armature_ = nullptr; }
    // Poses the bones if a frozen armature skipped a pose since.
    void refreshPose();

    // The pose of a track at a (fractional) frame.
    static BonePose sampleTrack(const TrackData& track, double frame);

private:
    explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}
    // Poses the bones for the current state, or, while the armature's pose is
    // frozen, notes that they are behind. The pose is a function of the state
    // alone, so working it out later gives the very same bones.
    void applyPose();
    void poseBones();
    void emit(MovementEventType type);

    Armature* armature_;              // owns this animation
    const MovementData* movement_ = nullptr;
    double time_ = 0.0;               // frames into the movement, 0..duration
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool startPending_ = false;
    float speedScale_ = 1.0f;
    double blendFrames_ = 0.0;        // 0: not blending
    double blendElapsed_ = 0.0;
    std::vector<BonePose> blendFrom_;
    uint64_t generation_ = 0;         // bumped by every play/stop, so callbacks can take over
    bool poseBehind_ = false;         // a frozen armature skipped a pose
    MovementEventCallback callback_;
};

}  // namespace engine

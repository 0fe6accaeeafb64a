/*
 * Runs a clock, counted in frames, over one movement and writes the resulting pose to the
 * armature's bones. play chooses the movement and resets the clock; advance moves it, poses the
 * bones and then reports events. Posing samples each bone's track at the clock and, during a
 * blend, mixes the result with the poses saved by play. Callbacks may change this object in the
 * middle of an advance, so state is settled before an event goes out.
 */
#include "engine/armature/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"

namespace engine {
namespace {

constexpr float kMaxSpeedScale = 1000.0f;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rotation is mixed as a plain number, not by the shortest way: halfway from 350 to 10 is 180.
// That lets keys at 0 and 360 make a full turn.
BonePose mix(const BonePose& a, const BonePose& b, float t) {
    BonePose p;
    p.x = lerp(a.x, b.x, t);
    p.y = lerp(a.y, b.y, t);
    p.rotation = lerp(a.rotation, b.rotation, t);
    p.scaleX = lerp(a.scaleX, b.scaleX, t);
    p.scaleY = lerp(a.scaleY, b.scaleY, t);
    p.opacity = lerp(a.opacity, b.opacity, t);
    p.displayIndex = a.displayIndex;   // a display index never tweens
    return p;
}

}  // namespace

RefPtr<ArmatureAnimation> ArmatureAnimation::create(Armature* armature) {
    return RefPtr<ArmatureAnimation>(new ArmatureAnimation(armature));
}

// Needs at least one key; poseBones checks that. Outside the keys the first or last pose holds.
// With tweened keys at frames 0 and 10 and x of 0 and 20, frame 4 gives t = 0.4 and x = 8.
// Distinct key frames keep the divisor above zero.
BonePose ArmatureAnimation::sampleTrack(const TrackData& track, double frame) {
    const auto& keys = track.keys;
    if (frame <= keys.front().frame) return keys.front().pose;
    // The last key at or before the frame.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const KeyFrameData& k) { return f < double(k.frame); });
    const KeyFrameData& key = *(next - 1);
    if (next == keys.end() || !key.tween) return key.pose;
    float t = float((frame - key.frame) / double(next->frame - key.frame));
    return mix(key.pose, next->pose, t);
}

bool ArmatureAnimation::hasMovement(const std::string& movementName) const {
    return armature_ && armature_->getArmatureData().findMovement(movementName) != nullptr;
}

const std::string& ArmatureAnimation::getCurrentMovementID() const {
    static const std::string none;
    return movement_ ? movement_->name : none;
}

bool ArmatureAnimation::play(const std::string& movementName, int durationTo, int loop) {
    if (!armature_) return false;
    const MovementData* mov = armature_->getArmatureData().findMovement(movementName);
    if (!mov) {
        logMessage(LogLevel::Warning, "armature \"%s\": no movement \"%s\"", armature_->getArmatureName().c_str(),
                   movementName.c_str());
        return false;
    }
    int blend = durationTo < 0 ? mov->blend : durationTo;
    // Blend only from a pose some movement produced, not from the bare setup.
    if (blend > 0 && movement_) {
        // Must run before movement_ and time_ change, because a skipped pose is worked out from
        // them.
        refreshPose();   // the pose blended from is the one the clock stands at
        const auto& bones = armature_->getBones();
        blendFrom_.resize(bones.size());
        // During a running blend this saves the mixed pose, so an interrupted blend goes on from
        // what the bones show.
        for (size_t i = 0; i < bones.size(); ++i) blendFrom_[i] = bones[i]->getPose();
        blendFrames_ = blend;
    } else {
        blendFrames_ = 0.0;
    }
    blendElapsed_ = 0.0;
    movement_ = mov;
    loop_ = loop < 0 ? mov->loop : loop > 0;
    time_ = 0.0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    startPending_ = true;
    ++generation_;
    // With a blend the weight is 0 here, so the bones keep their old placement while display
    // indexes switch to the new movement at once.
    applyPose();
    return true;
}

bool ArmatureAnimation::gotoAndPause(const std::string& movementName, float frame) {
    if (!play(movementName, 0, 0)) return false;
    // For a duration of 30, frame 45 becomes 30 and a negative frame 0. START stays pending while
    // paused and comes with the first advance after resume, which plays on from this frame.
    time_ = std::isfinite(frame) ? std::clamp(double(frame), 0.0, double(movement_->duration)) : 0.0;
    paused_ = true;
    applyPose();
    return true;
}

void ArmatureAnimation::pause() { paused_ = true; }

void ArmatureAnimation::resume() { paused_ = false; }

void ArmatureAnimation::stop() {
    // Must come before the blend is cleared, or a skipped pose would be worked out without it.
    refreshPose();   // the pose stays where it stands, blended or not
    playing_ = false;
    paused_ = false;
    startPending_ = false;
    blendFrames_ = 0.0;
    ++generation_;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    if (!std::isfinite(scale)) return;
    speedScale_ = std::clamp(scale, 0.0f, kMaxSpeedScale);
}

void ArmatureAnimation::emit(MovementEventType type) {
    if (callback_ && armature_) {
        // A copy: the callback may replace itself.
        MovementEventCallback cb = callback_;
        cb(armature_, type, movement_->name);
    }
}

void ArmatureAnimation::advance(double frames) {
    if (!armature_ || !movement_ || !playing_ || paused_) return;
    RefPtr<ArmatureAnimation> keepAlive(this);
    RefPtr<Armature> keepArmature(armature_);
    // play and stop change generation_, so a START callback that calls either ends this advance;
    // otherwise the new movement would also take this step.
    uint64_t gen = generation_;
    if (startPending_) {
        startPending_ = false;
        emit(MovementEventType::START);
        if (gen != generation_ || !armature_) return;
    }
    double step = std::max(0.0, frames) * double(speedScale_);
    if (blendFrames_ > 0.0) {
        // The blend runs on the scaled clock: at speed 2 a blend of 10 frames is over after 5
        // frames of real time.
        blendElapsed_ += step;
        if (blendElapsed_ >= blendFrames_) blendFrames_ = 0.0;
    }
    time_ += step;
    double duration = movement_->duration;
    if (time_ < duration) {
        applyPose();
        return;
    }
    // With a duration of 30, time 95 wraps to 5. Reaching 30 exactly wraps to 0, while a movement
    // played once is held at 30.
    if (loop_) {
        // However far a large speed jumps, one wrap is reported per advance.
        time_ = std::fmod(time_, duration);
        applyPose();
        emit(MovementEventType::LOOP_COMPLETE);
    } else {
        time_ = duration;
        playing_ = false;
        complete_ = true;
        // A blend longer than the movement is cut off here, so the final pose is the last frame
        // unmixed. All of this is set before COMPLETE, because the callback may start another
        // movement.
        blendFrames_ = 0.0;
        applyPose();
        emit(MovementEventType::COMPLETE);
    }
}

void ArmatureAnimation::applyPose() {
    if (!armature_ || !movement_) return;
    if (armature_->isPoseFrozen()) {
        poseBehind_ = true;
        return;
    }
    poseBones();
}

// Does not look at the frozen flag, so play and stop can bring the bones up to date while the
// armature stays frozen.
void ArmatureAnimation::refreshPose() {
    if (poseBehind_ && armature_ && movement_) poseBones();
}

void ArmatureAnimation::poseBones() {
    poseBehind_ = false;
    const auto& bones = armature_->getBones();
    bool blending = blendFrames_ > 0.0 && blendFrom_.size() == bones.size();
    // The share of the new movement: 3 of 12 blend frames gives 0.25. The target keeps moving
    // during the blend, as it is sampled at time_.
    float w = blending ? float(blendElapsed_ / blendFrames_) : 1.0f;
    for (size_t i = 0; i < bones.size(); ++i) {
        int track = i < movement_->trackOfBone.size() ? movement_->trackOfBone[i] : -1;
        bool keyed = track >= 0 && size_t(track) < movement_->tracks.size() &&
                     !movement_->tracks[size_t(track)].keys.empty();
        // A bone without keys in this movement returns to its setup pose, so nothing lingers from
        // the movement before.
        BonePose target = keyed ? sampleTrack(movement_->tracks[size_t(track)], time_) : bones[i]->getBoneData().setup;
        if (blending) {
            BonePose p = mix(blendFrom_[i], target, w);
            p.displayIndex = target.displayIndex;
            target = p;
        }
        bones[i]->setPose(target);
    }
    // Runs after the whole loop, since a child's transform depends on its parent's new pose.
    armature_->updateBones();
}

}  // namespace engine

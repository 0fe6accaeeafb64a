/*
 * Plays keyframe tracks on the target node and its named descendants. The goto methods set the
 * range and position, step advances the frame, and both end in apply, which evaluates each track
 * and sets the matching node property. Targets are looked up when the action starts; positioned_
 * remembers an earlier goto, so its frame is shown at that moment.
 */
#include "engine/layout/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

RefPtr<ActionTimeline> ActionTimeline::create(TimelineData data) {
    RefPtr<ActionTimeline> t(new ActionTimeline());
    t->data_ = std::make_shared<const TimelineData>(std::move(data));
    t->end_ = t->data_->duration;
    t->loop_ = t->data_->loop;
    return t;
}

// The copy shares the immutable key data and takes over the speed and the last-frame callback, but
// not the position, range or playing state: it stands still until a goto call.
RefPtr<Action> ActionTimeline::cloneAction() const {
    RefPtr<ActionTimeline> t(new ActionTimeline());
    t->data_ = data_;
    t->end_ = data_->duration;
    t->loop_ = data_->loop;
    t->speed_ = speed_;
    t->lastFrame_ = lastFrame_;
    return t;
}

// --- playing -------------------------------------------------------------

void ActionTimeline::gotoFrameAndPlay(int startFrame) { gotoFrameAndPlay(startFrame, data_->loop); }

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    gotoFrameAndPlay(startFrame, data_->duration, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    // The end is clamped first because it limits the start. With a duration of 60, a request for
    // 50 to 90 plays 50 to 60, and 70 to 40 becomes 40 to 40.
    end_ = std::clamp(endFrame, 0, data_->duration);
    start_ = std::clamp(startFrame, 0, end_);
    frame_ = float(start_);
    loop_ = loop;
    playing_ = true;
    positioned_ = true;
    apply(frame_);
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    // The range goes back to the whole timeline, so a later resume() runs to its end and not to
    // the end of an earlier range.
    start_ = 0;
    end_ = data_->duration;
    frame_ = float(std::clamp(frame, 0, end_));
    playing_ = false;
    positioned_ = true;
    apply(frame_);
}

void ActionTimeline::step(float dt) {
    if (!playing_ || !target_) return;
    frame_ += dt * kFramesPerSecond * speed_;
    // Steps of 1/60 s add up with rounding; keep whole frames whole.
    float whole = std::round(frame_);
    // For example 59.9995 becomes 60 and so reaches an end of 60 in this step, not the next.
    if (std::fabs(frame_ - whole) < 1e-3f) frame_ = whole;
    if (frame_ >= float(end_)) {
        int length = end_ - start_;
        // The overshoot carries into the next pass: in the range 10 to 40, frame 43 becomes 10 + 3
        // = 13. An empty range must take the other branch, since fmod by zero gives no number.
        if (loop_ && length > 0) {
            frame_ = float(start_) + std::fmod(frame_ - float(start_), float(length));
        } else {
            frame_ = float(end_);
            playing_ = false;
        }
        apply(frame_);
        if (lastFrame_) {
            // Called through a copy because the callback may replace lastFrame_, which would
            // destroy the function while it runs. It comes last, so a goto made inside it is not
            // overwritten.
            std::function<void()> fn = lastFrame_;
            fn();
        }
        return;
    }
    apply(frame_);
}

// --- targets -------------------------------------------------------------

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    resolveTargets();
    if (positioned_) apply(frame_);
}

void ActionTimeline::stop() {
    targets_.clear();
    Action::stop();
}

void ActionTimeline::resolveTargets() {
    targets_.clear();
    if (!target_) return;
    for (const TimelineTrack& track : data_->tracks) {
        Node* node = target_->getName() == track.node ? target_ : target_->findDescendantByName(track.node);
        if (!node)
            logMessage(LogLevel::Warning, "ActionTimeline: no node named '%s' under '%s'; its track is skipped",
                       track.node.c_str(), target_->getName().c_str());
        // A null entry is stored too, because apply pairs targets_ with the tracks by index.
        targets_.emplace_back(node);
    }
}

Vec2f ActionTimeline::valueAt(const TimelineTrack& track, float frame) {
    const std::vector<TimelineKey>& keys = track.keys;
    if (keys.empty()) return {};
    if (frame <= float(keys.front().frame)) return keys.front().value;
    if (frame >= float(keys.back().frame)) return keys.back().value;
    // The last key at or before the frame.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const TimelineKey& k) { return f < float(k.frame); });
    // The early returns leave a key on both sides of the frame, so neither iterator leaves the
    // vector and b.frame is above a.frame; this relies on keys sorted by frame. With keys 0 at
    // frame 10 and 100 at frame 20, frame 15 gives t = 0.5 and the value 50.
    const TimelineKey& b = *next;
    const TimelineKey& a = *(next - 1);
    if (track.property == TimelineProperty::Visible) return a.value;
    float t = (frame - float(a.frame)) / float(b.frame - a.frame);
    return a.value + (b.value - a.value) * t;
}

void ActionTimeline::apply(float frame) {
    if (!target_) return;
    const std::vector<TimelineTrack>& tracks = data_->tracks;
    for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
        Node* node = targets_[i].get();
        if (!node) continue;
        Vec2f v = valueAt(tracks[i], frame);
        switch (tracks[i].property) {
            case TimelineProperty::Position: node->setPosition(v); break;
            case TimelineProperty::Scale: node->setScale(v.x, v.y); break;
            case TimelineProperty::Rotation: node->setRotation(v.x); break;
            case TimelineProperty::Opacity:
                // Clamped before the cast, since a value outside 0..255 does not fit uint8_t;
                // 127.6 becomes 128.
                node->setOpacity(uint8_t(std::lround(std::clamp(v.x, 0.0f, 255.0f))));
                break;
            case TimelineProperty::Visible: node->setVisible(v.x != 0.0f); break;
        }
    }
}

}  // namespace engine

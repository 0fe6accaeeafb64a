/*
 * Each action here notes the target's state when it starts and computes every later state from
 * that note and the progress t, not from the previous step. startWithTarget() must therefore run
 * before update(), with a target that is not null. The noted state lives in the action, so one
 * object can drive only one node at a time; use clone() for another. Clones and reverses are built
 * from the settings alone and note their own start. Progress comes from outside and may jump or go
 * back when an easing drives it.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

namespace {
float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Clamps before narrowing: 260 becomes 255, where a plain conversion to 8 bits would wrap to 4.
uint8_t clamp8(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }
}  // namespace

// --- MoveBy / MoveTo -------------------------------------------------------

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2f& delta) {
    RefPtr<MoveBy> a = makeRef<MoveBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    return a;
}
RefPtr<Action> MoveBy::cloneAction() const { return MoveBy::create(duration_, delta_); }
RefPtr<Action> MoveBy::reverseAction() const { return MoveBy::create(duration_, -delta_); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the same point, so the first update sees no outside movement.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever else moved the node since our last step is kept, so moves add up.
    Vec2f now = target_->getPosition();
    // With delta 100 from 0, t = 0.5 puts the node at 50. If something else then moves it to 60,
    // start_ becomes 10, and t = 0.6 gives 10 + 60 = 70.
    start_ += now - previous_;
    Vec2f p = start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2f& position) {
    RefPtr<MoveTo> a = makeRef<MoveTo>();
    a->initWithDuration(duration);
    a->end_ = position;
    return a;
}
// Copies the end point and not delta_, which depends on where the target stood.
RefPtr<Action> MoveTo::cloneAction() const { return MoveTo::create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // The distance is known only now, so a MoveTo in a sequence sets out from where the part
    // before it ended. MoveBy::update() still keeps outside movement: a push of 10 on the way ends
    // 10 beyond end_.
    delta_ = end_ - target->getPosition();
}

// --- ScaleBy / ScaleTo -----------------------------------------------------

RefPtr<ScaleBy> ScaleBy::create(float duration, float s) { return create(duration, s, s); }
RefPtr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    RefPtr<ScaleBy> a = makeRef<ScaleBy>();
    a->initWithDuration(duration);
    a->byX_ = sx;
    a->byY_ = sy;
    return a;
}
RefPtr<Action> ScaleBy::cloneAction() const { return ScaleBy::create(duration_, byX_, byY_); }
RefPtr<Action> ScaleBy::reverseAction() const {
    // Factor 2 reverses to 0.5. A factor of 0 has no inverse and stays 0.
    return ScaleBy::create(duration_, byX_ != 0 ? 1.0f / byX_ : 0.0f, byY_ != 0 ? 1.0f / byY_ : 0.0f);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // Fixed at the start, so a change of scale from elsewhere during the run is overwritten.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

void ScaleBy::update(float t) {
    if (!target_) return;
    // Sets the stored end itself, because lerp() at 1 can miss it by a rounding error. It also
    // holds the end scale if t goes above 1.
    if (t >= 1.0f)
        target_->setScale(endX_, endY_);
    else
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float s) { return create(duration, s, s); }
RefPtr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    RefPtr<ScaleTo> a = makeRef<ScaleTo>();
    a->initWithDuration(duration);
    a->byX_ = sx;   // here: the end scale
    a->byY_ = sy;
    return a;
}
RefPtr<Action> ScaleTo::cloneAction() const { return ScaleTo::create(duration_, byX_, byY_); }

void ScaleTo::startWithTarget(Node* target) {
    // Passes over ScaleBy::startWithTarget(), which would treat byX_ and byY_ as factors.
    // ScaleBy::update() then works unchanged on the start and end values set here.
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    endX_ = byX_;
    endY_ = byY_;
}

// --- RotateBy --------------------------------------------------------------

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    RefPtr<RotateBy> a = makeRef<RotateBy>();
    a->initWithDuration(duration);
    a->angle_ = degrees;
    return a;
}
RefPtr<Action> RotateBy::cloneAction() const { return RotateBy::create(duration_, angle_); }
RefPtr<Action> RotateBy::reverseAction() const { return RotateBy::create(duration_, -angle_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Sets an absolute angle, so rotations running together on a node do not add up as moves do:
    // the last one to update wins.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

// --- JumpBy ----------------------------------------------------------------

RefPtr<JumpBy> JumpBy::create(float duration, const Vec2f& delta, float height, int jumps) {
    RefPtr<JumpBy> a = makeRef<JumpBy>();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    // At least one hop, which also makes a zero or negative count usable.
    a->jumps_ = std::max(1, jumps);
    return a;
}
RefPtr<Action> JumpBy::cloneAction() const { return JumpBy::create(duration_, delta_, height_, jumps_); }
// Only the path is turned round. The height keeps its sign, so the node still hops upwards on the
// way back.
RefPtr<Action> JumpBy::reverseAction() const { return JumpBy::create(duration_, -delta_, height_, jumps_); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Position within the current hop. With 2 jumps, t = 0.25 gives 0.5, the top of the first; at
    // the end it is 0, so no hop height is left.
    float frac = t >= 1.0f ? 0.0f : std::fmod(t * float(jumps_), 1.0f);
    // 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in the middle, so height_ is the peak
    // above the straight line to delta_.
    float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    Vec2f now = target_->getPosition();
    // Takes in outside movement as MoveBy::update() does, so a jump and a move can run together.
    start_ += now - previous_;
    Vec2f p = start_ + Vec2f(delta_.x * t, y);
    target_->setPosition(p);
    previous_ = p;
}

// --- fades and tint ----------------------------------------------------------

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    RefPtr<FadeTo> a = makeRef<FadeTo>();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return a;
}
RefPtr<Action> FadeTo::cloneAction() const { return FadeTo::create(duration_, to_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // Rounded to the nearest step: from 0 to 255, t = 0.5 gives 127.5 and so 128.
    if (target_) target_->setOpacity(clamp8(lerp(float(from_), float(to_), t)));
}

RefPtr<FadeIn> FadeIn::create(float duration) {
    RefPtr<FadeIn> a = makeRef<FadeIn>();
    a->initWithDuration(duration);
    a->to_ = 255;
    return a;
}
RefPtr<Action> FadeIn::cloneAction() const { return FadeIn::create(duration_); }
RefPtr<Action> FadeIn::reverseAction() const { return FadeOut::create(duration_); }

RefPtr<FadeOut> FadeOut::create(float duration) {
    RefPtr<FadeOut> a = makeRef<FadeOut>();
    a->initWithDuration(duration);
    a->to_ = 0;
    return a;
}
RefPtr<Action> FadeOut::cloneAction() const { return FadeOut::create(duration_); }
RefPtr<Action> FadeOut::reverseAction() const { return FadeIn::create(duration_); }

RefPtr<TintBy> TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    RefPtr<TintBy> a = makeRef<TintBy>();
    a->initWithDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return a;
}
RefPtr<Action> TintBy::cloneAction() const { return TintBy::create(duration_, dr_, dg_, db_); }
RefPtr<Action> TintBy::reverseAction() const {
    // Negating an int16_t gives an int, hence the casts back.
    return TintBy::create(duration_, int16_t(-dr_), int16_t(-dg_), int16_t(-db_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    // Computed from the start colour each time, so clamping on one step does not affect the next.
    // Red 200 with dr 100 is 250 at half time and 255 at the end; the reverse then leads to 155,
    // not back to 200.
    target_->setColor({clamp8(float(from_.r) + float(dr_) * t), clamp8(float(from_.g) + float(dg_) * t),
                       clamp8(float(from_.b) + float(db_) * t)});
}

// --- Blink and DelayTime -----------------------------------------------------

RefPtr<Blink> Blink::create(float duration, int blinks) {
    RefPtr<Blink> a = makeRef<Blink>();
    a->initWithDuration(duration);
    // With 0 blinks the phase would stay at 0 and hide the node for the whole run.
    a->blinks_ = std::max(1, blinks);
    return a;
}
RefPtr<Action> Blink::cloneAction() const { return Blink::create(duration_, blinks_); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // With 2 blinks, t = 0.3 gives phase 0.6, so the node is shown; t = 0.6 gives 0.2, so it is
    // hidden.
    float phase = std::fmod(t * float(blinks_), 1.0f);
    target_->setVisible(phase >= 0.5f);
}

void Blink::stop() {
    // Covers a stop in the hidden half of a blink, which would leave the node invisible. It has to
    // come before the base stop(), after which target_ is null.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

RefPtr<DelayTime> DelayTime::create(float duration) {
    RefPtr<DelayTime> a = makeRef<DelayTime>();
    a->initWithDuration(duration);
    return a;
}
// Has no update() of its own: the duration alone holds back what follows in a sequence.
RefPtr<Action> DelayTime::cloneAction() const { return DelayTime::create(duration_); }

}  // namespace engine

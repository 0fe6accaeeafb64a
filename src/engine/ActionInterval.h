// Actions that run over a duration. Sequence, Spawn, Repeat and RepeatForever
// are in ActionGroup.h, included here.
#pragma once

#include "engine/Action.h"
#include "engine/Math.h"

namespace engine {

// Moves by delta. Several moves on one node add up.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2f& delta);
    // RefPtr<MoveBy> cannot be a covariant return type, so the virtual work is done in
    // cloneAction() and this wrapper only restores the type. The cast relies on cloneAction()
    // returning this very class, so a subclass with its own clone() must override cloneAction()
    // too.
    RefPtr<MoveBy> clone() const { return refStaticCast<MoveBy>(cloneAction()); }
    RefPtr<MoveBy> reverse() const { return refStaticCast<MoveBy>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    // start_ is where the move would have begun given all outside movement so far; previous_ is
    // the position we set last, used to detect such movement.
    Vec2f delta_, start_, previous_;
};

// Moves to a fixed position. The start turns that position into a delta, and the inherited
// update() does the rest.
class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2f& position);
    RefPtr<MoveTo> clone() const { return refStaticCast<MoveTo>(cloneAction()); }
    void startWithTarget(Node* target) override;

protected:
    RefPtr<Action> cloneAction() const override;
    // The starting point is not known before the action runs, so there is no reverse. Null here
    // also makes the reverse of a Sequence, Spawn or Repeat around it null.
    RefPtr<Action> reverseAction() const override { return nullptr; }
    // In the same coordinates as the target's getPosition().
    Vec2f end_;
};

// Multiplies the scale: ends at start scale × factor.
class ScaleBy : public ActionInterval {
public:
    // The same factor for both axes.
    static RefPtr<ScaleBy> create(float duration, float s);
    static RefPtr<ScaleBy> create(float duration, float sx, float sy);
    RefPtr<ScaleBy> clone() const { return refStaticCast<ScaleBy>(cloneAction()); }
    RefPtr<ScaleBy> reverse() const { return refStaticCast<ScaleBy>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    // Factors here, but end scales in ScaleTo; code that reads them must know which class it is
    // in.
    float byX_ = 1, byY_ = 1;
    // Scales noted at the start of a run; the initial values have no effect after that.
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Scales to fixed values, whatever the scale at the start. It shares the fields and update() of
// ScaleBy and differs in how the end is found.
class ScaleTo : public ScaleBy {
public:
    static RefPtr<ScaleTo> create(float duration, float s);
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    RefPtr<ScaleTo> clone() const { return refStaticCast<ScaleTo>(cloneAction()); }
    void startWithTarget(Node* target) override;

protected:
    RefPtr<Action> cloneAction() const override;
    // Blocks the inherited reverse, which would read the end scales as factors and invert them.
    RefPtr<Action> reverseAction() const override { return nullptr; }
};

// Rotates by degrees clockwise.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    RefPtr<RotateBy> clone() const { return refStaticCast<RotateBy>(cloneAction()); }
    RefPtr<RotateBy> reverse() const { return refStaticCast<RotateBy>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    // angle_ is the turn to make and may be negative or more than a full circle; start_ is the
    // rotation when the run began.
    float angle_ = 0, start_ = 0;
};

// Moves by delta in `jumps` parabolic hops of the given height.
class JumpBy : public ActionInterval {
public:
    // The height is measured from the straight line between start and end, not from the ground. A
    // jumps value below 1 counts as 1.
    static RefPtr<JumpBy> create(float duration, const Vec2f& delta, float height, int jumps);
    RefPtr<JumpBy> clone() const { return refStaticCast<JumpBy>(cloneAction()); }
    RefPtr<JumpBy> reverse() const { return refStaticCast<JumpBy>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    // start_ and previous_ follow outside movement as in MoveBy.
    Vec2f delta_, start_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};

// Opacity from its value at start to `opacity`.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    RefPtr<FadeTo> clone() const { return refStaticCast<FadeTo>(cloneAction()); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    // to_ is the setting and from_ is read at each start, so a second run fades from the opacity
    // found then.
    uint8_t to_ = 255, from_ = 255;
};

// Fades to full opacity from the current one, not from 0: on a node that is already opaque nothing
// changes, so set the opacity to 0 first.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    RefPtr<FadeIn> clone() const { return refStaticCast<FadeIn>(cloneAction()); }
    // FadeOut is a sibling and not a FadeIn, hence the common base as return type.
    RefPtr<FiniteTimeAction> reverse() const { return refStaticCast<FiniteTimeAction>(reverseAction()); }

protected:
    // Needed although FadeTo has one: a plain FadeTo copy would not be a FadeIn, and the cast in
    // clone() would be wrong.
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
};

// Fades to opacity 0 from the current one. The node's visible flag is not changed.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<FadeOut> clone() const { return refStaticCast<FadeOut>(cloneAction()); }
    RefPtr<FiniteTimeAction> reverse() const { return refStaticCast<FiniteTimeAction>(reverseAction()); }

protected:
    RefPtr<Action> cloneAction() const override;
    // Gives a FadeIn, which ends at 255 even if the fade out began from a lower opacity.
    RefPtr<Action> reverseAction() const override;
};

// Adds (dr, dg, db) to the colour, clamped to 0..255.
class TintBy : public ActionInterval {
public:
    static RefPtr<TintBy> create(float duration, int16_t dr, int16_t dg, int16_t db);
    RefPtr<TintBy> clone() const { return refStaticCast<TintBy>(cloneAction()); }
    RefPtr<TintBy> reverse() const { return refStaticCast<TintBy>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override;
    // Signed and wider than a colour channel, because a change can run from -255 to 255.
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    // Colour at the start of the run; changes made to the node's colour by others meanwhile are
    // overwritten.
    Color3B from_;
};

// Hides and shows the node `blinks` times; the first half of each blink is
// hidden. The visibility at start comes back at the end.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int blinks);
    RefPtr<Blink> clone() const { return refStaticCast<Blink>(cloneAction()); }
    RefPtr<Blink> reverse() const { return refStaticCast<Blink>(reverseAction()); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Overridden to bring back the visibility when the action is cut short.
    void stop() override;

protected:
    RefPtr<Action> cloneAction() const override;
    // Blinking backwards is treated as blinking again, so the hidden half still comes first.
    RefPtr<Action> reverseAction() const override { return cloneAction(); }
    int blinks_ = 1;
    // Read at each start. A node that was hidden before still shows in the second half of each
    // blink and is hidden again at the end.
    bool originalVisible_ = true;
};

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    RefPtr<DelayTime> clone() const { return refStaticCast<DelayTime>(cloneAction()); }
    // Waiting is the same in both directions, so a copy will do.
    RefPtr<DelayTime> reverse() const { return clone(); }

protected:
    RefPtr<Action> cloneAction() const override;
    RefPtr<Action> reverseAction() const override { return cloneAction(); }
};

}  // namespace engine

#include "engine/ActionGroup.h"

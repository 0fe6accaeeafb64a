// A small velocity integrator shared by every moving thing of a level:
// acceleration, velocity, speed limits and the ground flags.
#pragma once

#include "engine/Math.h"

class Acceleratable {
public:
    Acceleratable();
    virtual ~Acceleratable() = default;

    // One frame of acceleration. At or above the horizontal limit acceleration
    // may only slow the body down; a body on something solid gains no
    // downward speed; the fall is clamped at velocityLimit.y.
    virtual void accelerate();

    bool onSolid() const { return onGroundFlag || onLiftFlag; }
    bool onGround() const { return onGroundFlag; }
    void readyFallSolid() { onGroundFlag = false; onLiftFlag = false; }

    engine::Vec2f acceleration;
    engine::Vec2f velocity;
    // What the last accelerate() computed; its x is kept when the horizontal
    // limit refuses a change, and then becomes the velocity again.
    engine::Vec2f pendingVelocity;
    // x: the speed up to which acceleration may raise |velocity.x|;
    // y: the fastest fall (negative).
    engine::Vec2f velocityLimit;
    bool onGroundFlag = false;
    bool onLiftFlag = false;
};

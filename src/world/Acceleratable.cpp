#include "world/Acceleratable.h"

#include <algorithm>
#include <cmath>

#include "data/Constants.h"

Acceleratable::Acceleratable()
    : acceleration(kGravity), velocity(kInitialVelocity), pendingVelocity(0, 0), velocityLimit(kMaxSpeed) {}

void Acceleratable::accelerate() {
    // Horizontal: below the limit anything goes; at or above it only a change
    // that does not raise the speed. A refused change keeps the previous
    // pendingVelocity.x, which then overwrites velocity.x below.
    const float nextX = velocity.x + acceleration.x;
    if (std::fabs(velocity.x) < velocityLimit.x) {
        pendingVelocity.x = nextX;
    } else if (std::fabs(nextX) <= std::fabs(velocity.x)) {
        pendingVelocity.x = nextX;
    }

    // Vertical: nothing standing on something solid gains downward speed.
    const float nextY = velocity.y + acceleration.y;
    if (!(onSolid() && nextY < 0.0f)) {
        pendingVelocity.y = nextY;
        velocity.y = std::max(pendingVelocity.y, velocityLimit.y);
    }

    velocity.x = pendingVelocity.x;
}

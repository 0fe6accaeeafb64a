#include "platform/StepClock.h"

namespace platform {

int StepClock::dueSteps(double now, double stepMs) {
    if (next_ < 0) next_ = now;
    // Half a step of slack: a display at the game's rate, whose callbacks
    // come a little early or late, runs exactly one step per callback.
    if (now + stepMs * 0.5 < next_) return 0;
    if (now > next_ + stepMs * kMaxCatchUp) next_ = now;
    int steps = 0;
    while (next_ <= now + stepMs * 0.5 && steps < kMaxCatchUp) {
        next_ += stepMs;
        ++steps;
    }
    return steps;
}

}  // namespace platform

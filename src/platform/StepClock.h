// How many fixed steps a frame loop driven from outside (the browser's
// animation frames) owes at a given time: the steps that fell due since the
// last call, so a slow caller catches up in whole steps, never skipping or
// doubling one. A caller far behind (a hidden page, a stall) starts afresh
// rather than rush frames, as the desktop's pacing does.
#pragma once

namespace platform {

class StepClock {
public:
    static constexpr int kMaxCatchUp = 4;

    // now and stepMs in milliseconds; the first call owes one step.
    int dueSteps(double now, double stepMs);

private:
    double next_ = -1;   // when the next step falls due
};

}  // namespace platform

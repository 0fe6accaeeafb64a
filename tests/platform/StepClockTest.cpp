/*
 * Checks how many fixed steps of kStep (a sixtieth of a second) a platform::StepClock reports as
 * due at made-up callback times. One test compares exact counts per call, with jitter and long
 * gaps; the other sums a minute of calls at several display rates. A clock keeps state between
 * calls, so stepsAt starts each row with a new one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/StepClock.h"

namespace {

constexpr double kStep = 1000.0 / 60.0;

// Callbacks at the given times (ms): how many steps each one runs.
std::vector<int> stepsAt(const std::vector<double>& times) {
    platform::StepClock clock;
    std::vector<int> steps;
    for (double t : times) steps.push_back(clock.dueSteps(t, kStep));
    return steps;
}

TEST(StepClock, RunsTheStepsThatFellDueNeverSkippingOrDoublingOne) {
    struct Case {
        const char* what;
        std::vector<double> times;
        std::vector<int> steps;
    };
    const double s = kStep;
    const Case cases[] = {
        {"a display at the game's rate, with jitter", {1000, 1000 + s + 3, 1000 + 2 * s - 4, 1000 + 3 * s + 5},
         {1, 1, 1, 1}},
        {"a display at twice the rate", {0, s / 2 - 1, s - 1, 1.5 * s - 1, 2 * s - 1}, {1, 0, 1, 0, 1}},
        {"a slow page catches up in whole steps", {0, 3 * s, 4 * s}, {1, 3, 1}},
        {"behind by more than the catch-up starts afresh", {0, 20 * s, 21 * s}, {1, 1, 1}},
        {"at most kMaxCatchUp steps in one call, the rest in the next", {0, 4.9 * s, 5 * s}, {1, 4, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(stepsAt(c.times), c.steps) << c.what;
}

TEST(StepClock, OverAMinuteAtAnyDisplayRateRunsAMinuteOfSteps) {
    for (double hz : {30.0, 59.94, 60.0, 75.0, 120.0, 144.0}) {
        platform::StepClock clock;
        int steps = 0;
        // Both ends of the minute are called, so 60 Hz makes 3601 calls; hence the margin of 2.
        for (int i = 0; i <= int(60 * hz); ++i) steps += clock.dueSteps(i * 1000.0 / hz, kStep);
        EXPECT_NEAR(steps, 3600, 2) << hz << " Hz";
    }
}

}  // namespace

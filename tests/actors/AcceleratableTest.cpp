#include <gtest/gtest.h>

#include "data/Constants.h"
#include "world/Acceleratable.h"

namespace {

using engine::Vec2f;

struct AccelCase {
    const char* name;
    Vec2f velocity;
    Vec2f acceleration;
    Vec2f pendingBefore;
    bool onGround;
    bool onLift;
    Vec2f expectVelocity;
    Vec2f expectPending;
};

// All sums are written as the 32-bit float sums the integrator makes.
const AccelCase kCases[] = {
    {"below the limit anything goes", {3, 0}, {0.25f, -0.8f}, {0, 0}, false, false, {3.25f, -0.8f}, {3.25f, -0.8f}},
    {"at the limit pushing on is refused", {5, 0}, {0.25f, 0}, {5, 0}, false, false, {5, 0}, {5, 0}},
    {"at the limit pushing back slows", {5, 0}, {-0.125f, 0}, {5, 0}, false, false, {4.875f, 0}, {4.875f, 0}},
    {"at the negative limit pushing on is refused", {-5, 0}, {-0.25f, 0}, {-5, 0}, false, false, {-5, 0}, {-5, 0}},
    // A speed set from outside above the limit falls back to the stale pending x.
    {"outside speed pushed further takes the stale x", {10, 0}, {0.25f, 0}, {1.5f, 0}, false, false, {1.5f, 0},
     {1.5f, 0}},
    {"outside speed without push stays", {10, 10}, {0, -0.8f}, {1.5f, 0}, false, false, {10, 10.0f - 0.8f},
     {10, 10.0f - 0.8f}},
    {"on ground no downward speed", {0, 0}, {0, -0.8f}, {0, 7}, true, false, {0, 0}, {0, 7}},
    {"on a lift no downward speed", {2, 0}, {0, -0.8f}, {0, 7}, false, true, {2, 0}, {2, 7}},
    {"a jump from the ground still decays", {0, 12}, {0, -0.8f}, {0, 0}, true, false, {0, 12.0f - 0.8f},
     {0, 12.0f - 0.8f}},
    {"the fall is clamped", {0, -15.5f}, {0, -0.8f}, {0, 0}, false, false, {0, -16}, {0, -15.5f - 0.8f}},
};

TEST(AcceleratableTest, OneAccelerateStep) {
    for (const AccelCase& c : kCases) {
        Acceleratable a;
        a.velocity = c.velocity;
        a.acceleration = c.acceleration;
        a.pendingVelocity = c.pendingBefore;
        a.onGroundFlag = c.onGround;
        a.onLiftFlag = c.onLift;
        a.accelerate();
        EXPECT_EQ(a.velocity, c.expectVelocity) << c.name << ": " << a.velocity.x << ", " << a.velocity.y;
        EXPECT_EQ(a.pendingVelocity, c.expectPending) << c.name;
    }
}

TEST(AcceleratableTest, DefaultsWalkLeftAndFall) {
    Acceleratable a;
    EXPECT_EQ(a.acceleration, kGravity);
    EXPECT_EQ(a.velocity, kInitialVelocity);
    EXPECT_EQ(a.pendingVelocity, Vec2f(0, 0));
    EXPECT_EQ(a.velocityLimit, kMaxSpeed);
    EXPECT_FALSE(a.onSolid());
    a.onLiftFlag = true;
    EXPECT_TRUE(a.onSolid());
    EXPECT_FALSE(a.onGround());
    a.onGroundFlag = true;
    a.readyFallSolid();
    EXPECT_FALSE(a.onGroundFlag);
    EXPECT_FALSE(a.onLiftFlag);
}

TEST(AcceleratableTest, ReleasedWalkerKeepsItsSpeedUntilItLands) {
    // A walker released at (10, 10) with no horizontal push: x stays 10 while it
    // flies, y decays by 0.8 per frame down to the -16 fall limit.
    Acceleratable a;
    a.velocity = {10, 10};
    float y = 10;
    for (int i = 0; i < 40; ++i) {
        a.accelerate();
        y = std::max(y + -0.8f, -16.0f);
        ASSERT_EQ(a.velocity.x, 10.0f) << "frame " << i;
        ASSERT_EQ(a.velocity.y, y) << "frame " << i;
    }
    EXPECT_EQ(a.velocity.y, -16.0f);
}

TEST(AcceleratableTest, StalePendingXSurvivesSeveralRefusals) {
    Acceleratable a;
    a.acceleration = {0.5f, 0};
    a.velocity = {4, 0};
    a.accelerate();   // 4.5, under the limit
    EXPECT_EQ(a.velocity.x, 4.5f);
    a.velocity.x = 8;   // knocked from outside
    a.accelerate();     // 8.5 is refused: the stale 4.5 comes back
    EXPECT_EQ(a.velocity.x, 4.5f);
    a.accelerate();     // under the limit again
    EXPECT_EQ(a.velocity.x, 5.0f);
    a.accelerate();     // at the limit: refused, stays 5
    EXPECT_EQ(a.velocity.x, 5.0f);
}

}  // namespace

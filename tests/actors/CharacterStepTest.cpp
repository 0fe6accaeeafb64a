// The character step against hand-made tiles: the ten-key contact order and
// the default contact handlers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ActorsTestKit.h"
#include "engine/armature/Armature.h"
#include "world/Character.h"

namespace {

using namespace actortest;

// A 40 x 40 character standing on its bottom-centre point that meets a fixed
// table of tiles and records its contact calls.
class TileFedCharacter : public Character {
public:
    // The anchor is a parameter because the collision box is worked out from it; the box test also
    // uses a middle anchor.
    static RefPtr<TileFedCharacter> make(Vec2f anchor = {0.5f, 0}) {
        RefPtr<TileFedCharacter> c(new TileFedCharacter());
        EXPECT_TRUE(c->initWithSpriteFrame(addSolidFrame("test/box40.png", 40, 40)));
        c->setAnchorPoint(anchor);
        return c;
    }
    using Character::meetBottom;
    using Character::meetLeft;
    using Character::meetRight;
    using Character::meetTop;
    // Each override notes its name and then runs the default handler, so the log gives the order
    // of contacts while speed and position still change as they do in play.
    void meetTop(TileInfo* t) override { calls += "top "; Character::meetTop(t); }
    void meetBottom(TileInfo* t) override { calls += "bottom "; Character::meetBottom(t); }
    void touchBottom(TileInfo* t) override { calls += "touch "; Character::touchBottom(t); }
    void meetLeft(TileInfo* t) override { calls += "left "; Character::meetLeft(t); }
    void meetRight(TileInfo* t) override { calls += "right "; Character::meetRight(t); }
    // Returns a copy of the same table wherever the character stands, so a tile stays under its
    // key until the test changes it.
    SurroundingTiles getSurroundingTiles() override { return tiles; }

    SurroundingTiles tiles;
    std::string calls;
};

// x and y are the lower left corner: tile(52, 0) covers 52 to 104 across and its top is at 52, the
// height at which a character lands on it.
TileInfo tile(float x, float y, SpriteType type = kSpSolid) { return {RectF(x, y, 52, 52), {0, 0}, type}; }

struct StepCase {
    const char* name;
    Vec2f position;
    Vec2f velocity;
    bool onGround;
    // The key tells which neighbour the tile stands for, and the rectangle decides whether it is
    // touched. The two need not agree, which lets a case put a tile under a key but far from the
    // box.
    std::vector<std::pair<int, TileInfo>> tiles;
    const char* calls;
    bool ground;
    Vec2f expectVelocity;
    Vec2f expectPosition;
};

// One frame of gravity from the start speeds below, as the integrator sums them.
constexpr float kFall = -10.0f + -0.8f;
// 60 - 10.8 = 49.2, which is 2.8 below a tile top at 52. The sums are kept in float and in this
// order because the test compares for exact equality.
constexpr float kFallY = 60.0f + kFall;
constexpr float kRise = 10.0f + -0.8f;
// 10 + 9.2 = 19.2, so the head reaches 59.2. A tile bottom at 56 is overlapped by 3.2 and stops
// the rise at 56 - 40 = 16, while one at 58.5 is overlapped by 0.7 and is ignored.
constexpr float kRiseY = 10.0f + kRise;
constexpr float kSink = -1.0f + -0.8f;
constexpr float kSinkY = 20.0f + kSink;

// The character's box at next position n is (n.x - 20, n.y, 40, 40).
const StepCase kStepCases[] = {
    {"standing on flat ground", {100, 52}, {-1, 0}, true,
     {{8, tile(52, 0)}, {9, tile(52, 0)}, {10, tile(104, 0)}}, "touch ", true, {-1, 0}, {99, 52}},
    {"falling onto the middle tile lands", {100, 60}, {0, -10}, false,
     {{9, tile(52, 0)}}, "bottom touch ", true, {0, 0}, {100, 52}},
    {"a middle tile off the box makes no ground, the corner is not asked", {100, 60}, {0, -10}, false,
     {{9, tile(300, 0)}, {8, tile(52, 0)}}, "", false, {0, kFall}, {100, kFallY}},
    {"a hidden brick below is never a floor", {100, 60}, {0, -10}, false,
     {{9, tile(52, 0, kSpHiddenBrick)}, {10, tile(104, 0)}}, "", false, {0, kFall}, {100, kFallY}},
    {"a corner tile touching by one unit is no floor and hides the other corner", {100, 60}, {0, -10}, false,
     {{8, tile(29, 0)}, {10, tile(104, 0)}}, "", false, {0, kFall}, {100, kFallY}},
    {"the right corner lands when the left is absent", {100, 60}, {0, -10}, false,
     {{10, tile(118, 0)}}, "bottom touch ", true, {0, 0}, {100, 52}},
    {"a hidden left corner is no floor", {100, 60}, {0, -10}, false,
     {{8, tile(52, 0, kSpHiddenBrick)}}, "", false, {0, kFall}, {100, kFallY}},
    {"rising into a tile stops under it", {100, 10}, {0, 10}, false,
     {{2, tile(78, 56)}}, "top ", false, {0, 0}, {100, 16}},
    {"a hidden brick above stops the rise too", {100, 10}, {0, 10}, false,
     {{2, tile(78, 56, kSpHiddenBrick)}}, "top ", false, {0, 0}, {100, 16}},
    {"a ceiling overlap of one unit is not met", {100, 10}, {0, 10}, false,
     {{2, tile(78, 58.5f)}}, "", false, {0, kRise}, {100, kRiseY}},
    {"the right corner above stands in for the middle", {100, 10}, {0, 10}, false,
     {{3, tile(78, 56)}, {1, tile(300, 300)}}, "top ", false, {0, 0}, {100, 16}},
    {"the middle above wins over the corners", {100, 10}, {0, 10}, false,
     {{2, tile(300, 300)}, {3, tile(78, 56)}, {1, tile(78, 56)}}, "", false, {0, kRise}, {100, kRiseY}},
    {"a falling body ignores the ceiling", {100, 20}, {0, -1}, false,
     {{2, tile(78, 50)}}, "", false, {0, kSink}, {100, kSinkY}},
    {"walking left into a wall turns back", {100, 52}, {-1, 0}, true,
     {{4, tile(30, 60)}}, "left ", false, {1, 0}, {99, 52}},
    {"the lower left tile stands in for the upper", {100, 52}, {-1, 0}, true,
     {{6, tile(30, 40)}}, "left ", false, {1, 0}, {99, 52}},
    {"a hidden brick beside is walked through", {100, 52}, {-1, 0}, true,
     {{4, tile(30, 60, kSpHiddenBrick)}}, "", false, {-1, 0}, {99, 52}},
    {"a wall behind the walker is not met", {100, 52}, {1, 0}, true,
     {{4, tile(30, 60)}}, "", false, {1, 0}, {101, 52}},
    {"walls on both sides reverse twice", {100, 52}, {-1, 0}, true,
     {{4, tile(30, 60)}, {7, tile(118, 40)}}, "left right ", false, {-1, 0}, {99, 52}},
    {"walking right into a wall turns back", {100, 52}, {1, 0}, true,
     {{5, tile(120, 60)}}, "right ", false, {-1, 0}, {101, 52}},
};

class CharacterStepTest : public ActorsTest {};

// Below, key 9 is asked first, then 8, then 10; above, 2, then 3, then 1. The first tile present
// settles the matter even if it is hidden or out of reach. With tile(29, 0) under key 8, the box
// from 80 overlaps it by one unit, so there is no floor, and key 10 is not tried. At the sides, 6
// stands in for 4 on the left, and 7 is used on the right when 5 is absent.
TEST_F(CharacterStepTest, TenKeyContactOrder) {
    for (const StepCase& c : kStepCases) {
        auto ch = TileFedCharacter::make();
        ch->setPosition(c.position);
        ch->velocity = c.velocity;
        // The flag left from the previous frame decides whether gravity counts in this step. That
        // is why the wall cases stay at y = 52 although they have no floor tile.
        ch->onGroundFlag = c.onGround;
        for (auto& [key, t] : c.tiles) ch->tiles.put(key, t);
        ch->step();
        // A landing logs "bottom touch ", but standing logs just "touch ", since the box then
        // rests on the tile's top without sinking in. With walls on both sides, the left one turns
        // -1 into 1, and the right check sees that new speed and turns it back.
        EXPECT_EQ(ch->calls, c.calls) << c.name;
        // The flag is worked out anew during the step, so a character that began on the ground
        // loses it when no floor is found.
        EXPECT_EQ(ch->onGroundFlag, c.ground) << c.name;
        EXPECT_EQ(ch->velocity, c.expectVelocity)
            << c.name << ": velocity " << ch->velocity.x << ", " << ch->velocity.y;
        // A wall reverses the walk but does not push the character back: from 100 with speed -1 it
        // ends at 99, overlapping the tile by 3, and leaves on the next frames.
        EXPECT_EQ(ch->getPosition(), c.expectPosition)
            << c.name << ": position " << ch->getPositionX() << ", " << ch->getPositionY();
    }
}

TEST_F(CharacterStepTest, CarryOffsetMovesAndStopOnLandingStopsTheWalk) {
    auto ch = TileFedCharacter::make();
    ch->setPosition({100, 60});
    ch->velocity = {2, -10};
    ch->carryOffset = {3, 0};
    ch->stopOnLanding = true;
    ch->tiles.put(9, tile(52, 0));
    ch->step();
    // x is 100 + 2 + 3 = 105: the walk and the carry both count for this frame, and the landing
    // clears the walking speed afterwards. y would be 49.2 and is set to the tile's top.
    EXPECT_EQ(ch->getPosition(), Vec2f(105, 52));
    EXPECT_EQ(ch->velocity, Vec2f(0, 0));
    EXPECT_TRUE(ch->onGroundFlag);
}

TEST_F(CharacterStepTest, GroundStopsGravityFromAccumulating) {
    auto ch = TileFedCharacter::make();
    ch->setPosition({100, 52});
    ch->velocity = {0, 0};
    ch->tiles.put(9, tile(52, 0));
    // The first step starts with the ground flag clear, so it sinks by 0.8 to 51.2 and is put back
    // on 52. The later steps find the flag set and add no downward speed.
    for (int i = 0; i < 5; ++i) ch->step();
    EXPECT_EQ(ch->velocity, Vec2f(0, 0));
    EXPECT_EQ(ch->getPosition(), Vec2f(100, 52));
    // The first frame in the air has no ground yet, so it only starts falling there.
    ch->tiles.clear();
    // Speed is worked out before the ground is looked for, so this step still uses the old flag
    // and clears it at the end. The fall of -0.8 shows one step later.
    ch->step();
    EXPECT_FALSE(ch->onGroundFlag);
    ch->step();
    EXPECT_EQ(ch->velocity.y, -0.8f);
}

TEST_F(CharacterStepTest, CollisionBoxFollowsAnchorAndArmature) {
    auto middle = TileFedCharacter::make({0.5f, 0.5f});
    middle->setPosition({100, 100});
    // With no speed and no gravity the step leaves the position alone, so the box can be checked
    // against round numbers.
    middle->velocity = {0, 0};
    middle->acceleration = {0, 0};
    middle->step();
    EXPECT_EQ(middle->collisionRect, RectF(80, 80, 40, 40));

    auto feet = TileFedCharacter::make({0.5f, 0});
    feet->setPosition({100, 100});
    feet->velocity = {0, 0};
    feet->acceleration = {0, 0};
    feet->step();
    EXPECT_EQ(feet->collisionRect, RectF(80, 100, 40, 40));

    // With an armature: x from the armature's box, y from the position, height
    // up to the top of the armature's box.
    auto arm = Armature::create("test_walker");
    ASSERT_TRUE(arm);
    auto withArm = TileFedCharacter::make({0.5f, 0});
    // Replaces the 40 x 40 of the sprite frame, so half the width, which is taken off x, becomes
    // 30.
    withArm->setContentSize({60, 40});
    // The 5 of height tells the two rules apart: the box still starts at y = 100 and not 105, but
    // its height grows to 5 + 40 = 45.
    arm->setPosition({30, 5});
    withArm->addChild(arm.get());
    withArm->armature = arm.get();
    withArm->setPosition({100, 100});
    withArm->velocity = {0, 0};
    withArm->acceleration = {0, 0};
    withArm->step();
    // Armature box in the character: (30 - 10, 5, 60, 40); minus half the width 60.
    EXPECT_EQ(withArm->collisionRect, RectF(100 + 20 - 30, 100, 60, 45));
}

TEST_F(CharacterStepTest, RectVariantsReachTheOverriddenTileHandlers) {
    auto ch = TileFedCharacter::make();
    ch->setPosition({100, 70});
    // No step runs in this test, so the position that the handlers correct has to be set by hand.
    ch->nextPosition = {100, 70};
    ch->velocity = {-2, -3};
    // The calls go through the base type to show that the rectangle forms pass on to the virtual
    // tile handlers; otherwise the log would stay empty.
    Character* base = ch.get();
    base->meetBottom(RectF(50, 20, 208, 48));
    EXPECT_EQ(ch->calls, "bottom ");
    // The top of the rectangle, 20 + 48 = 68, becomes the new foot height. The log has no "touch "
    // because that call comes from the step and not from meetBottom.
    EXPECT_EQ(ch->nextPosition.y, 68.0f);
    EXPECT_EQ(ch->velocity.y, 0.0f);
    base->meetTop(RectF(50, 200, 208, 20));
    EXPECT_EQ(ch->nextPosition.y, 160.0f);   // tile bottom minus the 40 of the box
    // An empty rectangle is enough, since the side handlers turn the speed round without using the
    // tile's place: -2 becomes 2 and then -2 again.
    base->meetLeft(RectF());
    base->meetRight(RectF());
    EXPECT_EQ(ch->calls, "bottom top left right ");
    EXPECT_EQ(ch->velocity.x, -2.0f);   // turned twice
}

}  // namespace

/*
 * Repeats one fixed leap: init loads the starting velocity, then each step applies gravity, moves
 * and counts a frame until the count sends it back to leapOrigin.
 */
#include "actors/JumpFire.h"

#include "actors/Player.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{80, 60};
constexpr int kTag = kSpJumpFire;
const Vec2f kArmatureOffset{40, 0};
const char* const kArmatureName = "jump_fire";
const char* const kInitAction = "run";

constexpr float kGravityY = -0.4f;
// A new leap starts once the count passes this: every 180 frames.
constexpr int kLastLeapFrame = 179;
}  // namespace

RefPtr<JumpFire> JumpFire::create() {
    RefPtr<JumpFire> j(new JumpFire());
    if (!j->init()) return nullptr;
    return j;
}

bool JumpFire::init() {
    if (!ArmatureCharacter::init()) return false;
    acceleration.y = kGravityY;
    // Starts the first leap at once; leapOrigin is not read until the first restart, so the
    // spawner can set it after create.
    velocity = leapVelocity;
    return true;
}

void JumpFire::hit(Vec2f) {}
bool JumpFire::canOnLift() { return false; }

// No tiles and no turning of the picture.
void JumpFire::step() {
    // Gravity acts before the move, so a leap's first frame rises 15.6, not 16.
    accelerate();
    setPosition(getPosition() + velocity);
    if (++leapFrames > kLastLeapFrame) {
        leapFrames = 0;
        // Replaces the move just made, so falls never add up from leap to leap.
        setPosition(leapOrigin);
        velocity = leapVelocity;
    }
}

void JumpFire::meet() {
    if (Player* hero = LevelLists::get().player) hero->hurt();
}

engine::SizeF JumpFire::getContentSizeMy() { return kContentSize; }
int JumpFire::getTagMy() { return kTag; }
Vec2f JumpFire::getArmatureOffsetMy() { return kArmatureOffset; }
std::string JumpFire::getArmatureNameMy() { return kArmatureName; }
std::string JumpFire::getInitActionMy() { return kInitAction; }

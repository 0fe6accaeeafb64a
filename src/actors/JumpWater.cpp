#include "actors/JumpWater.h"

#include "actors/Player.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{100, 45};
constexpr int kTag = kSpJumpWater;
const Vec2f kArmatureOffset{48, 0};
const char* const kArmatureName = "jump_water";
const char* const kInitAction = "run";

constexpr float kGravityY = -0.5f;
// How far under its home a falling creature must be before it swims back
// there: two tiles, out of sight under its pool.
constexpr float kHomeDepth = 104;
}  // namespace

RefPtr<JumpWater> JumpWater::create() {
    RefPtr<JumpWater> j(new JumpWater());
    if (!j->init()) return nullptr;
    return j;
}

bool JumpWater::init() {
    if (!ArmatureCharacter::init()) return false;
    acceleration.y = kGravityY;
    velocity = leapVelocity;
    return true;
}

void JumpWater::hit(Vec2f v) { Character::hit(v); }
bool JumpWater::canOnLift() { return false; }
// The tile handlers do nothing: it leaps and falls through the level.

// Its horizontal speed is above the limit; with no horizontal acceleration
// the integrator leaves it there for the whole leap. Once it has fallen back
// under its pool it waits below its home instead of drifting on: the frame
// update wakes characters by where they are, so one left far behind the view
// would sleep for good and never leap again.
void JumpWater::step() {
    Character::step();
    if (velocity.y < 0 && getPositionY() < leapOrigin.y - kHomeDepth) {
        setPositionX(leapOrigin.x);
        velocity.x = 0;
    }
    if (++leapFrames >= leapPeriod) {
        leapFrames = 0;
        setPosition(leapOrigin);
        velocity = leapVelocity;
    }
}

void JumpWater::meet() {
    Player* hero = LevelLists::get().player;
    if (stepOnTopWithSound()) {
        letDying(kStageFailed);
        if (hero) hero->bounce();
        hit(heroVelocity);
        riseCoin(1);
        return;
    }
    if (hero) hero->hurt();
}

engine::SizeF JumpWater::getContentSizeMy() { return kContentSize; }
int JumpWater::getTagMy() { return kTag; }
Vec2f JumpWater::getArmatureOffsetMy() { return kArmatureOffset; }
std::string JumpWater::getArmatureNameMy() { return kArmatureName; }
std::string JumpWater::getInitActionMy() { return kInitAction; }

/*
 * Moves the ghost by angle alone: step advances circleAngle and writes the position outright, so
 * velocity and acceleration play no part. The spawner must set circleCentre, since step measures
 * every position from it.
 */
#include "actors/Ghost.h"

#include <cmath>

#include "actors/Player.h"
#include "engine/armature/Armature.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{56, 75};
constexpr int kTag = kSpGhost;
const Vec2f kArmatureOffset{28, 0};
const char* const kArmatureName = "ghost";
const char* const kInitAction = "run";
}  // namespace

RefPtr<Ghost> Ghost::create() {
    RefPtr<Ghost> g(new Ghost());
    if (!g->init()) return nullptr;
    return g;
}

bool Ghost::init() { return ArmatureCharacter::init(); }

void Ghost::hit(Vec2f) {}
bool Ghost::canOnLift() { return false; }

void Ghost::step() {
    circleAngle += circleStep;
    // Restarting at 0 instead of subtracting a turn shifts the ghost by about one step at most,
    // roughly 2.2 units at radius 156 (156 × 0.014).
    if (circleAngle > circleLimit) circleAngle = 0;
    const float r = float(circleRadius);
    setPosition(circleCentre + Vec2f(r * std::cos(circleAngle), r * std::sin(circleAngle)));
    // The picture faces left; heroPosition is the one recorded last frame.
    if (armature) armature->setScaleX(heroPosition.x > getPositionX() ? -1.0f : 1.0f);
}

void Ghost::meet() {
    // The level may have no player, hence the null test.
    if (Player* hero = LevelLists::get().player) hero->hurt();
}

engine::SizeF Ghost::getContentSizeMy() { return kContentSize; }
int Ghost::getTagMy() { return kTag; }
Vec2f Ghost::getArmatureOffsetMy() { return kArmatureOffset; }
std::string Ghost::getArmatureNameMy() { return kArmatureName; }
std::string Ghost::getInitActionMy() { return kInitAction; }

/*
 * Counts steps and, when the count passes firePeriod, plays the firing movement and asks
 * LevelLists for a shot at the muzzle.
 */
#include "actors/BatteryAttack.h"

#include "engine/armature/Armature.h"
#include "world/LevelLists.h"

namespace {
// The five constant answers.
const engine::SizeF kContentSize{56, 40};
constexpr int kTag = kSpBatteryAttack;
const Vec2f kArmatureOffset{28, 0};
const char* const kArmatureName = "battery_attack";
const char* const kInitAction = "fire";
}  // namespace

RefPtr<BatteryAttack> BatteryAttack::create() {
    RefPtr<BatteryAttack> b(new BatteryAttack());
    if (!b->init()) return nullptr;
    return b;
}

bool BatteryAttack::init() {
    // The base init starts the firing movement looping, so the stop must come after it.
    if (!ArmatureCharacter::init()) return false;
    // It rests on the first picture of its firing movement until it fires.
    armature->getAnimation()->stop();
    active();
    return true;
}

void BatteryAttack::hit(Vec2f) {}
bool BatteryAttack::canOnLift() { return false; }

void BatteryAttack::step() {
    ++fireFrames;
    // With both fields at 300, the first step counts to 301 and fires; from 0, the next shot takes
    // 301 steps.
    if (fireFrames > firePeriod) {
        fireFrames = 0;
        fire();
    }
}

void BatteryAttack::fire() {
    playOnce(getInitActionMy());
    // A turret at (500, 100) asks for its shot at (370, 178).
    LevelLists::get().addSp(kSpBatteryAttackBullet, getPosition() + muzzleOffset, Vec2f(0, 0));
}

engine::SizeF BatteryAttack::getContentSizeMy() { return kContentSize; }
int BatteryAttack::getTagMy() { return kTag; }
Vec2f BatteryAttack::getArmatureOffsetMy() { return kArmatureOffset; }
std::string BatteryAttack::getArmatureNameMy() { return kArmatureName; }
std::string BatteryAttack::getInitActionMy() { return kInitAction; }

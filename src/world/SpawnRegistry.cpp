/*
 * Keeps one spawn function per kind in a fixed table indexed by the kind's number. Each access to
 * the table first passes the class-backed check, which also keeps the index in range.
 */
#include "world/SpawnRegistry.h"

#include <array>

namespace {
// kSpBg is 43, so the table has 44 slots, 0 to 43.
constexpr int kSlots = kSpBg + 1;

std::array<SpawnRegistry::SpawnFunction, kSlots>& slots() {
    static std::array<SpawnRegistry::SpawnFunction, kSlots> table;
    return table;
}
}  // namespace

bool SpawnRegistry::isClassBackedKind(SpriteType kind) {
    switch (kind) {
    case kSpBridge: case kSpBatteryAttack: case kSpBatteryAttackBullet: case kSpBoss: case kSpNormal1:
    case kSpGhost: case kSpNormalAttack: case kSpNormalAttack2: case kSpFly2: case kSpPrick: case kSpFly:
    case kSpJumpWater: case kSpMather: case kSpSewer: case kSpJumpFire: case kSpSword: case kSpBullet:
    case kSpUnlimitedBulletPowerup: case kSpLift: case kSpSideLift: case kSpDropLift:
        return true;
    default:
        return false;
    }
}

bool SpawnRegistry::registerSpawner(SpriteType kind, SpawnFunction fn) {
    if (!isClassBackedKind(kind)) return false;
    slots()[size_t(kind)] = std::move(fn);
    return true;
}

void SpawnRegistry::unregisterSpawner(SpriteType kind) {
    if (isClassBackedKind(kind)) slots()[size_t(kind)] = nullptr;
}

// The pointer leads into the table itself, so registering or unregistering that kind later changes
// what the caller holds.
const SpawnRegistry::SpawnFunction* SpawnRegistry::find(SpriteType kind) {
    if (!isClassBackedKind(kind)) return nullptr;
    const SpawnFunction& fn = slots()[size_t(kind)];
    return fn ? &fn : nullptr;
}

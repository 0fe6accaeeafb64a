/*
 * Moves the shot by a growing offset from its starting point and settles contact with the hero as
 * a stomp or a hurt.
 */
#include "actors/BatteryAttackBullet.h"

#include "actors/Player.h"
#include "world/LevelLists.h"

namespace {
const char* const kFrameName = "battery_attack_bullet.png";
}  // namespace

RefPtr<BatteryAttackBullet> BatteryAttackBullet::create() {
    RefPtr<BatteryAttackBullet> b(new BatteryAttackBullet());
    if (!b->init()) return nullptr;
    return b;
}

bool BatteryAttackBullet::init() {
    if (!initWithFrameAndTag(kFrameName, kSpBatteryAttackBullet)) return false;
    active();
    return true;
}

bool BatteryAttackBullet::canOnLift() { return false; }

void BatteryAttackBullet::step() {
    // The x position is rebuilt from shotOrigin, so whoever places the shot must set that too:
    // from 400, ten steps give 380.
    shotOffset += shotSpeed;
    setPositionX(shotOrigin.x + float(shotOffset));
}

// A stomped shot is only knocked away, and still yields its coin.
void BatteryAttackBullet::meet() {
    Player* hero = LevelLists::get().player;
    if (stepOnTopWithSound()) {
        if (hero) hero->bounce();
        hit(hero ? hero->velocity : heroVelocity);
        riseCoin(1);
        // Leaving here keeps a stomp from also hurting the hero.
        return;
    }
    if (hero) hero->hurt();
}

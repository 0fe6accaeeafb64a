/*
 * A shot that moves by its own arithmetic instead of the shared integrator: step() places it from
 * a fixed origin and a growing offset, and meet() decides between being stomped and hurting the
 * hero. Whoever places a shot must also set shotOrigin, because the first step takes x from there
 * and not from the current position.
 */
#include "actors/BatteryAttackBullet.h"

#include <cstdio>

#include "actors/Player.h"
#include "engine/SpriteFrameCache.h"

namespace {
const char* const kFrameName = "battery_attack_bullet.png";
}  // namespace

RefPtr<BatteryAttackBullet> BatteryAttackBullet::create() {
    RefPtr<BatteryAttackBullet> b(new BatteryAttackBullet());
    if (!b->init()) return nullptr;
    return b;
}

bool BatteryAttackBullet::init() {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrameName);
    if (!frame) {
        std::fprintf(stderr, "brolt: sprite frame \"%s\" is not loaded; kind %d not made\n", kFrameName,
                     int(kSpBatteryAttackBullet));
        return false;
    }
    // Not initWithSpriteFrame: it calls init() again.
    if (!engine::Sprite::init()) return false;
    setSpriteFrame(frame);
    setTag(kSpBatteryAttackBullet);
    DataStub::getInstance()->cachedCharacters.push_back(this);
    active();
    return true;
}

bool BatteryAttackBullet::canOnLift() { return false; }
void BatteryAttackBullet::meetTop(TileInfo*) {}
void BatteryAttackBullet::meetBottom(TileInfo*) {}
void BatteryAttackBullet::meetLeft(TileInfo*) {}
void BatteryAttackBullet::meetRight(TileInfo*) {}

void BatteryAttackBullet::step() {
    shotOffset += shotSpeed;
    // With shotOrigin.x at 400, three steps bring the offset to -6 and x to 394; y is left as it
    // was placed.
    setPositionX(shotOrigin.x + float(shotOffset));
}

// A stomped shot is only knocked away, and still yields its coin.
void BatteryAttackBullet::meet() {
    Player* hero = DataStub::getInstance()->player;
    if (stepOnTopWithSound()) {
        if (hero) hero->bounce();
        hit(hero ? hero->velocity : heroVelocity);
        riseCoin(1);
        return;
    }
    if (hero) hero->hurt();
}

// The one number that names a kind of level object: the meaning of a map tile,
// the kind asked of the spawner, the tag of the spawned node, the contact key.
#pragma once

#include <cstdint>

using SpriteType = int32_t;

enum : SpriteType {
    kSpNone = 0,
    kSpInert = 1,
    kSpHero = 2,
    kSpEnd = 3,
    kSpBrick = 4,
    kSpCoinBrick = 5,
    kSpHiddenBrick = 6,
    kSpBrick2 = 7,
    kSpHurtTile = 11,
    kSpBridge = 12,
    kSpBatteryAttack = 13,
    kSpBatteryAttackBullet = 14,
    kSpBoss = 15,
    kSpNormal1 = 16,
    kSpGhost = 17,
    kSpNormalAttack = 18,
    kSpNormalAttack2 = 19,
    kSpFly2 = 20,
    kSpPrick = 21,
    kSpFly = 22,
    kSpJumpWater = 23,
    kSpMather = 24,
    kSpSewer = 25,
    kSpJumpFire = 26,
    kSpSword = 27,
    kSpBullet = 28,
    kSpBulletPowerup = 29,
    kSpUnlimitedBulletPowerup = 30,
    kSpGold = 31,
    kSpCoin = 33,
    kSpHeart = 34,
    kSpLifeHeart = 35,
    kSpGem = 36,
    kSpStar = 37,
    kSpClock = 38,
    kSpLift = 39,
    kSpSideLift = 40,
    kSpDropLift = 41,
    kSpSolid = 42,
    kSpBg = 43,
};

// Node tags of the derived enemy kinds (never asked of the spawner).
inline constexpr int kTagNormalAttack = 44;
inline constexpr int kTagNormalAttack2 = 45;
inline constexpr int kTagFly2 = 46;

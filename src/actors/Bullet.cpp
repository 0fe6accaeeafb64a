#include "actors/Bullet.h"

#include "actors/Player.h"
#include "world/LevelLists.h"

namespace {
const char* const kFrameName = "bullet.png";
constexpr int kTag = kSpBullet;
}  // namespace

RefPtr<Bullet> Bullet::create() {
    RefPtr<Bullet> b(new Bullet());
    if (!b->init()) return nullptr;
    return b;
}

bool Bullet::init() {
    if (!initWithFrameAndTag(kFrameName, kTag)) return false;

    // No gravity, and a vertical limit of 0 keeps it level.
    acceleration = Vec2f(0, 0);
    velocityLimit = Vec2f(float(bulletSpeed), 0);
    const Player* hero = LevelLists::get().player;
    if (!hero || hero->getDirection() == 1) {
        velocity = Vec2f(float(bulletSpeed), 0);
    } else {
        velocity = Vec2f(-float(bulletSpeed), 0);
        setScaleX(-1);   // the picture points right
    }
    return true;
}

void Bullet::hit(Vec2f v) {
    if (isSpent) return;
    Character::hit(v);
    isSpent = true;
}

// Floors and ceilings swallow it; walls knock it back.
void Bullet::meetTop(TileInfo*) { isRemovable = true; }
void Bullet::meetBottom(TileInfo*) { isRemovable = true; }
// The reversed velocity picks the side of the tumble: a bullet flying left at -13 passes +13 and
// is thrown right.
void Bullet::meetLeft(TileInfo*) { hit(Vec2f(-velocity.x, -velocity.y)); }
void Bullet::meetRight(TileInfo*) { hit(Vec2f(-velocity.x, -velocity.y)); }

void Bullet::step() { Character::step(); }
void Bullet::meet() {}

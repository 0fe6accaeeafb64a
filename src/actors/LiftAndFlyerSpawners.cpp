// Where each kind goes, from the spawn position p (for a map cell its
// bottom-left corner; P = p + (26, 0) the middle of its bottom edge): the
// lifts hang from the cell's top-left corner (the spawner then clears the
// three cells they cover to the right), the bridge and the enemies stand on
// P, the ghost starts at the top of its circle round P, the bullet source
// floats 30 above P, the bullet is centred on P.
#include "actors/LiftAndFlyerSpawners.h"

#include "actors/Bridge.h"
#include "actors/Bullet.h"
#include "actors/DropLift.h"
#include "actors/Fly.h"
#include "actors/Fly2.h"
#include "actors/Ghost.h"
#include "actors/JumpFire.h"
#include "actors/JumpWater.h"
#include "actors/Lift.h"
#include "actors/Mather.h"
#include "actors/SideLift.h"
#include "actors/UnlimitedBulletPowerup.h"
#include "data/Constants.h"
#include "engine/ActionInterval.h"
#include "world/SpawnRegistry.h"
#include "world/TileMapLayer.h"

namespace {

constexpr float kTile = kTileSide;
constexpr float kSourceLift = 30;       // the bullet source floats above its cell's floor
constexpr float kSpinSeconds = 4;       // one turn of the bullet source

// Adds a built character to the layer at a place; false when it was not built.
template <class T>
bool place(TileMapLayer& layer, const RefPtr<T>& c, Vec2f at) {
    if (!c) return false;
    c->setPosition(at);
    layer.addChild(c.get());
    return true;
}

// The lifts' top-left corner is the top-left corner of their cell.
template <class T>
bool placeLift(TileMapLayer& layer, const RefPtr<T>& lift, Vec2f p) {
    if (!lift) return false;
    const Vec2f corner = p + Vec2f(0, kTile);
    lift->setAnchorPoint({0, 1});
    lift->liftHome = corner;
    return place(layer, lift, corner);
}

bool spawnLift(TileMapLayer& layer, Vec2f p, Vec2f) { return placeLift(layer, Lift::create(), p); }
bool spawnSideLift(TileMapLayer& layer, Vec2f p, Vec2f) { return placeLift(layer, SideLift::create(), p); }

bool spawnDropLift(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<DropLift> lift = DropLift::create();
    if (lift) {
        lift->dropSpeed = 6;
        lift->dropDelay = 30;
    }
    return placeLift(layer, lift, p);
}

bool spawnBridge(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<Bridge> bridge = Bridge::create();
    if (bridge) bridge->setAnchorPoint({0.5f, 0});
    return place(layer, bridge, TileMapLayer::cellFoot(p));
}

// Drawn above what it was added beside (the hero, the enemies).
bool spawnBullet(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<Bullet> bullet = Bullet::create();
    if (!bullet) return false;
    const Vec2f at = TileMapLayer::cellFoot(p);
    bullet->setAnchorPoint({0.5f, 0.5f});
    bullet->bulletOrigin = at;
    place(layer, bullet, at);
    bullet->setLocalZOrder(bullet->getLocalZOrder() + 1);
    return true;
}

bool spawnBulletSource(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<UnlimitedBulletPowerup> source = UnlimitedBulletPowerup::create();
    if (!source) return false;
    source->respawnDelay = 180;
    source->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, 360)));
    return place(layer, source, TileMapLayer::cellFoot(p) + Vec2f(0, kSourceLift));
}

bool spawnFly(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<Fly> fly = Fly::create();
    if (fly) fly->flyState = Fly::kFlying;
    return place(layer, fly, TileMapLayer::cellFoot(p));
}

bool spawnFly2(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<Fly2> fly = Fly2::create();
    const Vec2f at = TileMapLayer::cellFoot(p);
    if (fly) fly->hoverOrigin = at;
    return place(layer, fly, at);
}

bool spawnGhost(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<Ghost> ghost = Ghost::create();
    if (!ghost) return false;
    ghost->circleCentre = TileMapLayer::cellFoot(p);
    return place(layer, ghost, ghost->circleCentre + Vec2f(0, float(ghost->circleRadius)));
}

bool spawnMather(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<Mather> mather = Mather::create();
    if (mather) {
        mather->spawnPeriod = 180;
        mather->spawnFrames = 0;
    }
    return place(layer, mather, TileMapLayer::cellFoot(p));
}

template <class T>
bool spawnLeaper(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<T> leaper = T::create();
    const Vec2f at = TileMapLayer::cellFoot(p);
    if (leaper) leaper->leapOrigin = at;
    return place(layer, leaper, at);
}

}  // namespace

void registerLiftAndFlyerSpawners() {
    SpawnRegistry::registerSpawner(kSpLift, spawnLift);
    SpawnRegistry::registerSpawner(kSpSideLift, spawnSideLift);
    SpawnRegistry::registerSpawner(kSpDropLift, spawnDropLift);
    SpawnRegistry::registerSpawner(kSpBridge, spawnBridge);
    SpawnRegistry::registerSpawner(kSpBullet, spawnBullet);
    SpawnRegistry::registerSpawner(kSpUnlimitedBulletPowerup, spawnBulletSource);
    SpawnRegistry::registerSpawner(kSpFly, spawnFly);
    SpawnRegistry::registerSpawner(kSpFly2, spawnFly2);
    SpawnRegistry::registerSpawner(kSpGhost, spawnGhost);
    SpawnRegistry::registerSpawner(kSpMather, spawnMather);
    SpawnRegistry::registerSpawner(kSpJumpFire, spawnLeaper<JumpFire>);
    SpawnRegistry::registerSpawner(kSpJumpWater, spawnLeaper<JumpWater>);
}

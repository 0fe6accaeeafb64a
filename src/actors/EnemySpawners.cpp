// Where each kind stands, from the spawn position p (for a map cell its
// bottom-left corner): armature characters on P, the middle of the cell's
// bottom edge; the sword half a cell higher; the sewer on p itself, so that
// its clip window starts at the cell's corner.
#include "actors/EnemySpawners.h"

#include "actors/BatteryAttack.h"
#include "actors/BatteryAttackBullet.h"
#include "actors/Boss.h"
#include "actors/Normal1.h"
#include "actors/NormalAttack.h"
#include "actors/NormalAttack2.h"
#include "actors/Prick.h"
#include "actors/Sewer.h"
#include "actors/Sword.h"
#include "world/SpawnRegistry.h"
#include "world/TileMapLayer.h"

namespace {

// Places a built character and adds it to the layer; false when it was not built.
template <class T>
bool place(TileMapLayer& layer, const RefPtr<T>& c, Vec2f at) {
    if (!c) return false;
    c->setPosition(at);
    layer.addChild(c.get());
    return true;
}

template <class T>
void registerAtFoot(SpriteType kind) {
    SpawnRegistry::registerSpawner(kind, [](TileMapLayer& layer, Vec2f p, Vec2f) {
        return place(layer, T::create(), TileMapLayer::cellFoot(p));
    });
}

bool spawnNormal1(TileMapLayer& layer, Vec2f p, Vec2f velocity) {
    RefPtr<Normal1> n = Normal1::create();
    // A walker released by a Mather flies off with its velocity; (0, 0) keeps the default.
    if (n && velocity != Vec2f(0, 0)) n->velocity = velocity;
    return place(layer, n, TileMapLayer::cellFoot(p));
}

bool spawnBatteryAttack(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<BatteryAttack> b = BatteryAttack::create();
    if (b) {
        b->firePeriod = 300;
        b->fireFrames = 300;
        b->muzzleOffset = Vec2f(-130, 78);
    }
    return place(layer, b, TileMapLayer::cellFoot(p));
}

bool spawnBatteryAttackBullet(TileMapLayer& layer, Vec2f p, Vec2f) {
    RefPtr<BatteryAttackBullet> b = BatteryAttackBullet::create();
    if (b) {
        b->shotSpeed = -2;
        b->shotOffset = 0;
    }
    const Vec2f at = TileMapLayer::cellFoot(p);
    if (!place(layer, b, at)) return false;
    b->shotOrigin = at;
    return true;
}

bool spawnSword(TileMapLayer& layer, Vec2f p, Vec2f) {
    return place(layer, Sword::create(), TileMapLayer::cellFoot(p) + Vec2f(0, 26));
}

bool spawnSewer(TileMapLayer& layer, Vec2f p, Vec2f) { return place(layer, Sewer::create(), p); }

}  // namespace

void registerEnemySpawners() {
    SpawnRegistry::registerSpawner(kSpNormal1, spawnNormal1);
    registerAtFoot<NormalAttack>(kSpNormalAttack);
    registerAtFoot<NormalAttack2>(kSpNormalAttack2);
    registerAtFoot<Prick>(kSpPrick);
    SpawnRegistry::registerSpawner(kSpSword, spawnSword);
    SpawnRegistry::registerSpawner(kSpSewer, spawnSewer);
    registerAtFoot<Boss>(kSpBoss);
    SpawnRegistry::registerSpawner(kSpBatteryAttack, spawnBatteryAttack);
    SpawnRegistry::registerSpawner(kSpBatteryAttackBullet, spawnBatteryAttackBullet);
}

// The spawner: what each kind of level object becomes when a map cell or a
// spawn request asks for it. Pick-ups, the goal and the hero's start are made
// here; the kinds with classes of their own come from SpawnRegistry.
#include <algorithm>
#include <string>

#include "data/Constants.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"
#include "engine/ActionGroup.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "world/Character.h"
#include "world/SpawnRegistry.h"
#include "world/TileMapLayer.h"

namespace {
constexpr float kPickupFrameDelay = 0.1f;
constexpr float kCoinFrameDelay = 0.05f;
constexpr float kSpinSeconds = 4.0f;      // one turn of the bullet pick-up
constexpr float kGoalSpeedScale = 0.4f;
const Vec2f kReleasedVelocity{2, 5};      // a power-up leaving its brick
}  // namespace

bool TileMapLayer::createSpAtPos(SpriteType kind, Vec2f position, Vec2f velocity, Vec2f /*tileCoord*/) {
    switch (kind) {
    case kSpHero:
        heroStartPos = cellFoot(position);
        return true;
    case kSpEnd:
        return spawnGoal(position);
    case kSpBulletPowerup: {
        if (!frameAvailable("bullet_powerup.png", kind)) return false;
        RefPtr<Character> pickup = Character::createWithCache(kSpBulletPowerup, "bullet_powerup.png",
                                                              cellMiddle(position), Vec2f(0.5f, 0.5f), Vec2f(0, 0));
        if (!pickup) return false;
        pickup->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, 360)));
        addChild(pickup.get());
        return true;
    }
    case kSpGold:
        return spawnAnimatedPickup(kSpGold, "gold/gold", 6, cellMiddle(position), Vec2f(0.5f, 0.5f),
                                   kPickupFrameDelay) != nullptr;
    case kSpCoin:
        return spawnCoin(position);
    case kSpHeart:
    case kSpLifeHeart:
    case kSpStar:
    case kSpClock:
        return spawnReleasedPowerup(kind, position);
    case kSpGem:
        return spawnGem(position);
    default:
        if (SpawnRegistry::isClassBackedKind(kind)) return spawnRegistered(kind, position, velocity);
        return false;   // kSpNone, kSpInert, kSpSolid, kSpBg and unknown kinds spawn nothing
    }
}

Character* TileMapLayer::spawnAnimatedPickup(SpriteType kind, const std::string& prefix, int frames, Vec2f position,
                                             Vec2f anchor, float frameDelay) {
    // Every frame is checked first, so that a missing one is named once and
    // no half-animated object is left behind.
    if (!animationAvailable(prefix, frames, kind)) return nullptr;
    RefPtr<Character> pickup = Character::createWithCache(kind, prefix + "0001.png", position, anchor, Vec2f(0, 0));
    if (!pickup) return nullptr;
    pickup->addActionWithCache("live", prefix, frames, frameDelay);
    pickup->play("live");
    addChild(pickup.get());
    return pickup.get();
}

bool TileMapLayer::spawnGoal(Vec2f p) {
    const Vec2f foot = cellFoot(p);
    // The goal counts even without its picture: the map tile then stays to mark it.
    goalPos = foot;
    RefPtr<engine::Armature> goal = engine::Armature::create("end");
    if (!goal) {
        reportMissing("armature \"end\"", kSpEnd);
        return false;
    }
    goal->getAnimation()->play("run", -1, 1);
    goal->getAnimation()->setSpeedScale(kGoalSpeedScale);
    goal->setPosition(foot);
    addChild(goal.get());
    return true;
}

bool TileMapLayer::spawnCoin(Vec2f p) {
    // Counted the moment it appears; lives for 100 coins come only from gold coins.
    DataStub* data = DataStub::getInstance();
    data->initCoinNum();
    data->setCoinNum(std::min(data->coinNum + 1, GameTuning::get().maxCoinNum));
    data->playSound("Coin");
    Character* coin = spawnAnimatedPickup(kSpCoin, "gold/gold", 6, cellMiddle(p), Vec2f(0.5f, 0.5f), kCoinFrameDelay);
    if (!coin) return false;
    coin->runAction(engine::Sequence::create(engine::JumpBy::create(0.5f, Vec2f(0, 80), 80, 1),
                                             engine::CallFunc::create([coin] { coin->isRemovable = true; })));
    return true;
}

bool TileMapLayer::spawnReleasedPowerup(SpriteType kind, Vec2f p) {
    const char* prefix = kind == kSpHeart       ? "heart/heart"
                         : kind == kSpLifeHeart ? "life_heart/life_heart"
                         : kind == kSpStar      ? "star/star"
                                                : "clock/clock";
    const int frames = kind == kSpLifeHeart ? 1 : 6;
    // p is the top-right corner of the brick's cell: stand on the middle of its top edge.
    Character* powerup = spawnAnimatedPickup(kind, prefix, frames, p - Vec2f(26, 0), Vec2f(0.5f, 0),
                                             kPickupFrameDelay);
    if (!powerup) return false;
    powerup->velocity = kReleasedVelocity;
    // A star keeps sliding after it lands; the others stop where they fall.
    powerup->stopOnLanding = kind != kSpStar;
    return true;
}

bool TileMapLayer::spawnGem(Vec2f p) {
    const int g = gemIndex;
    // Numbers follow the map position, placed or not, so the next gem keeps its own.
    gemIndex = g + 1;
    DataStub* data = DataStub::getInstance();
    if (g >= 1 && g <= 3 && data->levelGemFound[size_t(g - 1)]) return true;   // found before a retry
    Character* gem = spawnAnimatedPickup(kSpGem, "gem/gem", 7, cellFoot(p), Vec2f(0.5f, 0), kPickupFrameDelay);
    if (!gem) return false;
    gem->setName("gem" + std::to_string(g));
    gem->velocity = Vec2f(0, 0);
    return true;
}

bool TileMapLayer::spawnRegistered(SpriteType kind, Vec2f p, Vec2f velocity) {
    const SpawnRegistry::SpawnFunction* spawn = SpawnRegistry::find(kind);
    if (!spawn) {
        reportMissing("the spawner of kind " + std::to_string(kind), kind);
        return false;
    }
    if (!(*spawn)(*this, p, velocity)) return false;
    if (kind == kSpLift || kind == kSpSideLift || kind == kSpDropLift) {
        // A lift is four cells wide: its own cell goes with the true answer,
        // the three to its right are cleared here, whatever they held.
        const float tile = kTileSide;
        const Vec2f top = p + Vec2f(0, tile);
        for (float dx : {1.5f * tile, 2.5f * tile, 3.5f * tile}) removeTileAtPostion(top + Vec2f(dx, -tile / 2), kSpNone);
    }
    return true;
}

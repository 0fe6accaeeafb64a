/*
 * Runs a pickup that is never used up: meet() hides it and adds a bullet, and step() counts frames
 * until it shows again. The two share isTaken and takenFrames, and the node stays in the scene
 * throughout.
 */
#include "actors/UnlimitedBulletPowerup.h"

#include <algorithm>
#include <cstdio>

#include "engine/SpriteFrameCache.h"

namespace {
const char* const kFrameName = "bullet.png";
constexpr int kTag = kSpUnlimitedBulletPowerup;
}  // namespace

RefPtr<UnlimitedBulletPowerup> UnlimitedBulletPowerup::create() {
    RefPtr<UnlimitedBulletPowerup> u(new UnlimitedBulletPowerup());
    if (!u->init()) return nullptr;
    return u;
}

bool UnlimitedBulletPowerup::init() {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrameName);
    if (!frame) {
        std::fprintf(stderr, "brolt: sprite frame \"%s\" is not loaded; kind %d not made\n", kFrameName, kTag);
        return false;
    }
    // Sprite::initWithSpriteFrame would run this init again.
    if (!engine::Sprite::init()) return false;
    setTag(kTag);
    setSpriteFrame(frame);
    DataStub::getInstance()->cachedCharacters.push_back(this);
    return true;
}

void UnlimitedBulletPowerup::hit(Vec2f) {}
bool UnlimitedBulletPowerup::canOnLift() { return false; }
void UnlimitedBulletPowerup::meetTop(TileInfo*) {}
void UnlimitedBulletPowerup::meetBottom(TileInfo*) {}
void UnlimitedBulletPowerup::meetLeft(TileInfo*) {}
void UnlimitedBulletPowerup::meetRight(TileInfo*) {}

void UnlimitedBulletPowerup::step() {
    if (!isTaken) return;
    // The test comes before the count: with a delay of 180, the first 180 steps count and the
    // 181st shows it again.
    if (takenFrames >= respawnDelay) {
        isTaken = false;
        setVisible(true);
    } else {
        ++takenFrames;
    }
}

// At the cap the count stays, but the source still hides and sounds.
void UnlimitedBulletPowerup::meet() {
    // While the hero keeps overlapping the hidden source, further touches give nothing and do not
    // restart the wait.
    if (isTaken) return;
    isTaken = true;
    takenFrames = 0;
    setVisible(false);
    DataStub* data = DataStub::getInstance();
    data->initBulletNum();
    // With a cap of 10, a count of 9 becomes 10, and 10 stays min(11, 10) = 10.
    data->setBulletNum(std::min(data->bulletNum + 1, data->maxBulletNum));
    data->playSound("Gain Powerup");
}

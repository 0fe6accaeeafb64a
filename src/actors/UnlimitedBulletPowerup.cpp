/*
 * Hands out bullets one at a time. meet() gives the bullet, hides the source and starts the count;
 * step() counts and brings it back. The two share isTaken, which makes touches in between do
 * nothing.
 */
#include "actors/UnlimitedBulletPowerup.h"
#include "data/DataStub.h"
#include "data/GameTuning.h"

#include <algorithm>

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
    return initWithFrameAndTag(kFrameName, kTag);
}

void UnlimitedBulletPowerup::hit(Vec2f) {}
bool UnlimitedBulletPowerup::canOnLift() { return false; }

void UnlimitedBulletPowerup::step() {
    if (!isTaken) return;
    // Tested before counting: with a delay of 180, the first 180 steps count and the next one
    // shows it again.
    if (takenFrames >= respawnDelay) {
        isTaken = false;
        setVisible(true);
    } else {
        ++takenFrames;
    }
}

// At the cap the count stays, but the source still hides and sounds.
void UnlimitedBulletPowerup::meet() {
    if (isTaken) return;
    isTaken = true;
    takenFrames = 0;
    setVisible(false);
    DataStub* data = DataStub::getInstance();
    data->initBulletNum();
    data->setBulletNum(std::min(data->bulletNum + 1, GameTuning::get().maxBulletNum));
    data->playSound("Gain Powerup");
}

#include "actors/Lift.h"

#include <cmath>

#include "actors/Player.h"
#include "world/LevelLists.h"

namespace {
const char* const kFrameName = "lift.png";
constexpr int kTag = kSpLift;
// Riders' feet may be this far from the top edge and still stand on it.
constexpr float kStandTolerance = 1;
}  // namespace

RefPtr<Lift> Lift::create() {
    RefPtr<Lift> l(new Lift());
    if (!l->init()) return nullptr;
    return l;
}

bool Lift::init() { return initWithFrameAndTag(kFrameName, kTag); }

void Lift::hit(Vec2f) {}
bool Lift::isLift() { return true; }
bool Lift::canOnLift() { return false; }

void Lift::swing() {
    // Turn only once past the range, and only when still heading outwards,
    // so it swings between about +131 and -131.
    if ((liftOffset > liftRange && liftSpeed > 0) || (liftOffset < -liftRange && liftSpeed < 0)) liftSpeed = -liftSpeed;
    liftOffset += liftSpeed;
}

void Lift::step() {
    swing();
    setPositionY(liftHome.y + liftOffset);
}

void Lift::meet() {
    Player* hero = LevelLists::get().player;
    if (!hero || hero->onGroundFlag || !landsRider(hero) || !stepOnTop(hero)) return;
    hero->meetBottom(getBoundingBox());
    hero->setPosition(hero->nextPosition);
}

bool Lift::landsRider(Character*) { return true; }

bool Lift::spOnLift(Character* c) {
    if (!c || !c->canOnLift()) return false;
    const RectF rider = c->getBoundingBox();
    const RectF own = getBoundingBox();
    return rider.intersectsRect(own) && std::fabs(rider.getMinY() - own.getMaxY()) < kStandTolerance;
}

/*
 * Each query downcasts with dynamic_cast and, when the cast fails or the pointer is null, returns
 * a fixed answer instead of dereferencing it.
 */
#include "play/ActorQueries.h"

#include "actors/Boss.h"
#include "actors/Bullet.h"
#include "actors/Lift.h"

bool ActorQueries::spOnLift(Character* lift, Character* rider) {
    auto* l = dynamic_cast<Lift*>(lift);
    return l && l->spOnLift(rider);
}

bool ActorQueries::landsRider(Character* lift, Character* rider) {
    auto* l = dynamic_cast<Lift*>(lift);
    // A character that is no Lift answers true, so in GameScene::liftsUnder the landing is left to
    // canOnLift and stepOnTop.
    return !l || l->landsRider(rider);
}

float ActorQueries::liftSpeed(Character* lift) {
    auto* l = dynamic_cast<Lift*>(lift);
    return l ? l->liftSpeed : 0;
}

bool ActorQueries::isSpent(Character* bullet) {
    auto* b = dynamic_cast<Bullet*>(bullet);
    return b && b->isSpent;
}

float ActorQueries::bossHp(Character* boss) {
    auto* b = dynamic_cast<Boss*>(boss);
    return b ? b->hp : 100;
}

bool ActorQueries::bossIsDefeated(Character* boss) {
    auto* b = dynamic_cast<Boss*>(boss);
    return b && b->isDefeated;
}

#include "play/ActorQueries.h"

#include "actors/Boss.h"

// Neutral answers until the lift, bullet and boss classes exist (see the header).

bool ActorQueries::spOnLift(Character* lift, Character* rider) {
    (void)lift;
    (void)rider;
    return false;
}

float ActorQueries::liftSpeed(Character* lift) {
    (void)lift;
    return 0;
}

bool ActorQueries::isSpent(Character* bullet) {
    (void)bullet;
    return false;
}

float ActorQueries::bossHp(Character* boss) {
    auto* b = dynamic_cast<Boss*>(boss);
    return b ? b->hp : 100;
}

bool ActorQueries::bossIsDefeated(Character* boss) {
    auto* b = dynamic_cast<Boss*>(boss);
    return b && b->isDefeated;
}

/*
 * Answers questions about a character through its concrete class, with a fixed answer when the
 * class does not match.
 */
#include "play/ActorQueries.h"

#include "actors/Boss.h"
#include "actors/Bullet.h"
#include "actors/Lift.h"

Lift* ActorQueries::asLift(Character* c) { return c && c->isLift() ? static_cast<Lift*>(c) : nullptr; }

bool ActorQueries::isSpent(Character* bullet) {
    auto* b = dynamic_cast<Bullet*>(bullet);
    return b && b->isSpent;
}

float ActorQueries::bossHp(Character* boss) {
    // A null boss gives a null cast, so it answers 100 too.
    auto* b = dynamic_cast<Boss*>(boss);
    return b ? b->hp : 100;
}

bool ActorQueries::bossIsDefeated(Character* boss) {
    auto* b = dynamic_cast<Boss*>(boss);
    return b && b->isDefeated;
}

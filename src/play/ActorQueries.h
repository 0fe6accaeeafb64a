// What the frame update asks of the lifts, the hero's bullets and the bosses.
// Those are classes of their own (Lift, SideLift, Bullet, Boss); the frame
// update reaches them only through here, by a character it has already sorted
// by kind (isLift(), tag kSpBullet, tag kSpBoss).
// A character without the class (a plain character carrying the tag) answers
// what it would: not spent, alive. Only a Lift answers isLift() true.
#pragma once

class Character;
class Lift;

class ActorQueries {
public:
    // The lift a character is, or nullptr; without a type lookup.
    static Lift* asLift(Character* c);
    // Bullet::isSpent: the bullet has hit something and cannot hit again.
    static bool isSpent(Character* bullet);
    // Boss::hp: hit points, 0 when dead.
    static float bossHp(Character* boss);
    // Boss::isDefeated: the boss's death sequence is over.
    static bool bossIsDefeated(Character* boss);
};

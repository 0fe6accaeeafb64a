// What the frame update asks of the lifts, the hero's bullets and the bosses.
// Those are classes of their own (Lift, SideLift, Bullet, Boss); the frame
// update reaches them only through here, by a character it has already sorted
// by kind (isLift(), tag kSpBullet, tag kSpBoss).
// A character without the class (a plain character carrying the tag) answers
// what it would: nobody stands on it, no speed, not spent, alive.
#pragma once

class Character;

class ActorQueries {
public:
    // Lift::spOnLift: whether rider stands on lift.
    static bool spOnLift(Character* lift, Character* rider);
    // Lift::landsRider: whether the lift contact may land rider on lift now.
    static bool landsRider(Character* lift, Character* rider);
    // Lift::liftSpeed: units per frame along the lift's axis.
    static float liftSpeed(Character* lift);
    // Bullet::isSpent: the bullet has hit something and cannot hit again.
    static bool isSpent(Character* bullet);
    // Boss::hp: hit points, 0 when dead.
    static float bossHp(Character* boss);
    // Boss::isDefeated: the boss's death sequence is over.
    static bool bossIsDefeated(Character* boss);
};

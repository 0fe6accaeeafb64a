// The hero's shot: flies straight the way the hero faces at 13 units per
// frame, without gravity. A floor or ceiling swallows it; a wall or a target
// spends it and knocks it tumbling back. A spent bullet cannot hit again.
#pragma once

#include "world/Character.h"

class Bullet : public Character {
public:
    static RefPtr<Bullet> create();

    bool init() override;
    // The first hit only: after that the bullet is spent.
    void hit(Vec2f v) override;
    using Character::meetBottom;
    using Character::meetLeft;
    using Character::meetRight;
    using Character::meetTop;
    void meetTop(TileInfo* t) override;
    void meetBottom(TileInfo* t) override;
    void meetLeft(TileInfo* t) override;
    void meetRight(TileInfo* t) override;
    void step() override;
    void meet() override;

    // --- fields, in declaration order -------------------------------------
    bool isSpent = false;   // it has hit something; it cannot hit again
    Vec2f bulletOrigin;     // where it was placed; set by the spawner
    int bulletSpeed = 13;   // horizontal speed magnitude

protected:
    Bullet() = default;
};
